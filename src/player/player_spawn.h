#pragma once
// Places the player in a scene from assets/prefabs/spawned_player.json: the humanoid body with its
// locomotion and controller (player.json), the orbit camera rig with the main camera and the 3D
// crosshair (camera_rig.json), the touch controls ("Move", "Rotate", "Run", "Jump", crouch;
// touch_controls.json) and the HUD (player_hud.json), then the weapons from the shared weapons table.

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/types.h"

class Player_Tps_Controller;
class FreeLookCam;

namespace platform {
class ComponentRegistry;
}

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

// Camera distance behind the pivot at start, metres (the wall-clip guard keeps it within 4). What the
// rig prefab is expected to hold; the prefab is the source, a test holds the two together.
inline constexpr float k_camera_distance = 3.2f;

// `rotation` turns the player and the rig together (only its yaw is meant). A missing or broken
// prefab is logged once with the loader's message (file, object path, field) and returns all nulls,
// leaving nothing of the player in the scene.
SpawnedPlayer spawn_player(platform::Scene& scene, platform::Vec3 position, platform::Quat rotation);
// The same for an instance of the prefab already in the scene (a scene file's): its pieces lifted to
// the top and placed at `position` and `rotation`, the holder destroyed, the guns equipped. An
// incomplete instance is logged, switched off and destroyed, and all nulls come back.
SpawnedPlayer place_spawned_player(platform::Scene& scene, platform::GameObject& holder,
                                   platform::Vec3 position, platform::Quat rotation);

// The components the game's prefabs may name: the engine's, the player's, the missions', the AI's and the
// scene utilities'. Built once, on first use.
const platform::ComponentRegistry& player_prefab_components();

// The layer the player's body goes on, naming "Player" in a free slot when no layer has the name.
int player_layer();
// The layer called `name`, naming a free slot (from 8 up) when no layer has it; -1 when all are taken.
int layer_named(const char* name);

}  // namespace player
