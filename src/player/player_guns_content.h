#pragma once
// The player's weapons as built in code next to the spawn: the weapons table with a model per weapon
// in the right hand (hidden until drawn), the muzzle-flash, tracer, blood-impact and spark templates
// with their pools, the shooting layers, the shaker on the camera pivot, the ammunition counter and
// the on-screen crosshair.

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

struct GunHudParts {
    platform::GameObject* counter = nullptr;    // hidden until a weapon is taken up
    platform::GameObject* crosshair = nullptr;  // the on-screen crosshair with its animator
};

// Everything above, wired into `controller`. `hud_canvas` gets the counter and the crosshair;
// `pivot` gets the shaker. Call inside the scene build that creates the player, after the
// controller's crosshair is set (the models aim at it).
GunHudParts equip_player_guns(platform::Scene& scene, platform::GameObject& player_body,
                              Player_Tps_Controller& controller, platform::GameObject& pivot,
                              platform::GameObject& hud_canvas);

// The on-screen crosshair's controller ("idle" and the shot's "crosshair_animation"), registered
// once under "crosshair".
std::shared_ptr<const platform::AnimatorController> crosshair_animator_controller();

}  // namespace player
