#include "player/player_spawn.h"

#include <string_view>

#include "ai/ai_components.h"
#include "missions/mission_components.h"
#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/scene_file/scene_file.h"
#include "player/free_look_cam.h"
#include "player/player_animator.h"
#include "player/player_components.h"
#include "player/player_guns_content.h"
#include "player/player_tps_controller.h"
#include "player/third_person_character.h"
#include "scene_utils/wait_and_off.h"
#include "traffic/traffic_components.h"

namespace player {
namespace {

using platform::GameObject;

// The prefab holding the rig, the body, the touch controls and the HUD, wired together.
constexpr std::string_view k_prefab = "spawned_player";

GameObject* child_named(GameObject& holder, std::string_view name) {
    for (platform::Transform* child : holder.transform().children()) {
        if (child->game_object().name() == name) return &child->game_object();
    }
    return nullptr;
}

}  // namespace

const platform::ComponentRegistry& player_prefab_components() {
    static const platform::ComponentRegistry registry = [] {
        platform::ComponentRegistry r;
        platform::register_platform_components(r);
        register_player_components(r);
        missions::register_mission_components(r);
        ai::register_ai_components(r);
        traffic::register_traffic_components(r);
        r.add<scene_utils::wait_and_off>();
        return r;
    }();
    return registry;
}

int layer_named(const char* name) {
    platform::LayerTable& layers = platform::engine().layers();
    if (const int existing = layers.index(name); existing >= 0) return existing;
    for (int layer = 8; layer < platform::k_layer_count; ++layer) {
        if (layers.name(layer).empty() && layers.set_name(layer, name)) return layer;
    }
    return -1;
}

int player_layer() {
    return layer_named("Player");
}

SpawnedPlayer spawn_player(platform::Scene& scene, platform::Vec3 position, platform::Quat rotation) {
    // The prefabs name the layers and the animator controllers, so they must be known before the read.
    player_layer();
    layer_named("NearMiss");
    player_animator_controller();
    crosshair_animator_controller();

    // Everything is wired before any callback runs: the loader's own build nests in this one.
    scene.begin_build();
    platform::SceneFileLoader loader(player_prefab_components());
    const platform::SceneFileLoad load = loader.load_prefab(scene, k_prefab);
    if (!load) {
        // The loader has already taken back everything it made.
        platform::log_warning("player: not spawned: " + load.error);
        scene.end_build();
        return {};
    }
    const SpawnedPlayer out = place_spawned_player(scene, *load.roots.front(), position, rotation);
    scene.end_build();
    return out;
}

SpawnedPlayer place_spawned_player(platform::Scene& scene, GameObject& holder, platform::Vec3 position,
                                   platform::Quat rotation) {
    scene.begin_build();
    SpawnedPlayer out;
    out.rig = child_named(holder, "FreeLookCameraRig");
    out.player = child_named(holder, "Player");
    out.touch_controls = child_named(holder, "TouchControls");
    out.hud = child_named(holder, "PlayerHud");
    if (out.rig) {
        if (platform::Transform* camera = out.rig->transform().find("Pivot/MainCamera"))
            out.camera = &camera->game_object();
    }
    if (out.player) out.controller = out.player->get_component<Player_Tps_Controller>();
    if (out.rig) out.free_look = out.rig->get_component<FreeLookCam>();
    auto* character = out.player ? out.player->get_component<ThirdPersonCharacter>() : nullptr;
    if (!out.rig || !out.player || !out.touch_controls || !out.hud || !out.camera || !out.controller ||
        !out.free_look || !character) {
        platform::log_warning(
            "player: not spawned: " + platform::asset_path("prefabs").string() + "/" + std::string(k_prefab) +
            ".json must hold FreeLookCameraRig (with MainCamera and FreeLookCam), Player (with "
            "Player_Tps_Controller and ThirdPersonCharacter), TouchControls and PlayerHud");
        holder.set_active(false);
        platform::destroy(holder);
        scene.end_build();
        return {};
    }
    // The holder only groups the pieces in the file: the rig follows the body through the world,
    // so neither may hang under the other or under a shared parent. Lifting shrinks the list.
    while (!holder.transform().children().empty())
        holder.transform().children().front()->set_parent(nullptr, false);
    platform::destroy(holder);
    out.rig->transform().set_position_and_rotation(position, rotation);
    out.player->transform().set_position_and_rotation(position, rotation);

    // Everything but the body's own layer, whichever slot that layer got in this run.
    character->ground_layer = platform::k_all_layers & ~(platform::LayerMask{1} << out.player->layer());
    equip_player_guns(scene, *out.player, *out.controller);
    scene.end_build();
    return out;
}

}  // namespace player
