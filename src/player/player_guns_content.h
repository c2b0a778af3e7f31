#pragma once
// The player's weapons, built in code from the table the city's pick-ups share: a model per weapon in
// the right hand (hidden until drawn) and the shooting layers (which depend on the slots the layers
// got in this run). The effect templates and pools, the ammunition counter, the on-screen crosshair
// and the shaker are in the player's prefabs.

#include <memory>

#include "platform/animation/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

class Player_Tps_Controller;

namespace player {

struct WeaponDesc {
    const char* name;  // the `Gun` object's name: file name, animator bool, pick-up name
    bool rifle;        // drawn with the long-gun clip ("Equip_Rifles")
    int range;         // an Enum_Range value, metres
    int damage;
    int clip_size;
    int reserve;
    int price;
};

// The table every scene gets: a pistol named "Pistol", a rifle, a machine gun and a shotgun.
inline constexpr WeaponDesc k_weapons[] = {
    {"Pistol", false, 35, 20, 10, 50, 500},
    {"Rifle", true, 100, 40, 20, 100, 3000},
    {"MachineGun", true, 35, 15, 40, 200, 5000},
    {"Shotgun", true, 15, 60, 6, 30, 4000},
};

// The weapons and the shooting layers above, wired into `controller`. Call inside the scene build
// that creates the player, after the controller's crosshair is set (the models aim at it).
void equip_player_guns(platform::Scene& scene, platform::GameObject& player_body,
                       Player_Tps_Controller& controller);

// The on-screen crosshair's controller ("idle" and the shot's "crosshair_animation"), registered
// once under "crosshair".
std::shared_ptr<const platform::AnimatorController> crosshair_animator_controller();

}  // namespace player
