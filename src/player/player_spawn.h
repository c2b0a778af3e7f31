#pragma once
// Builds the player into a scene: the humanoid body with its locomotion and controller, the orbit
// camera rig with the main camera and the 3D crosshair, the touch controls ("Move", "Rotate", "Run",
// "Jump", crouch) and the bars the stamina operations fill.

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/types.h"

class Player_Tps_Controller;
class FreeLookCam;

namespace player {

struct SpawnedPlayer {
    platform::GameObject* player = nullptr;  // root, tagged "Player", on layer "Player"
    platform::GameObject* rig = nullptr;     // FreeLookCam and ProtectCameraFromWallClip
    platform::GameObject* camera = nullptr;  // tagged "MainCamera"
    platform::GameObject* touch_controls = nullptr;
    platform::GameObject* hud = nullptr;
    Player_Tps_Controller* controller = nullptr;
    FreeLookCam* free_look = nullptr;
};

// Camera distance behind the pivot at start, metres (the wall-clip guard keeps it within 4).
inline constexpr float k_camera_distance = 3.2f;

// `rotation` turns the player and the rig together (only its yaw is meant).
SpawnedPlayer spawn_player(platform::Scene& scene, platform::Vec3 position, platform::Quat rotation);

// The layer the player's body goes on, naming "Player" in a free slot when no layer has the name.
int player_layer();
// The layer called `name`, naming a free slot (from 8 up) when no layer has it; -1 when all are taken.
int layer_named(const char* name);

}  // namespace player
