/*
 * Builds a yard for gunfights entirely from code: a floor with one cover wall, a navigation mesh
 * with a hole round that wall, the player at the centre and armed characters on an arc facing the
 * player. The mesh is built before any character is loaded, and the objects are created between
 * begin_build and end_build. The options set the head counts, the distance, the switch-on delay
 * and the player's starting health.
 */
#include "ai/gunfire_range/gunfire_range_scene.h"

#include <cmath>
#include <string>

#include "ai/ai_animator.h"
#include "ai/enemy_subscribe.h"
#include "ai/gunfire_range/set_on_player.h"
#include "content/project_settings.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/math/rotation.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/light.h"
#include "platform/render/primitive_object.h"
#include "platform/scene_file/scene_file.h"
#include "player/player_spawn.h"
#include "player/player_tps_controller.h"

namespace ai {
namespace {

using platform::Vec3;
using platform::Vec4;

constexpr float k_half_size = 40.0f;         // m, the yard runs from -40 to 40 on x and z
constexpr float k_arc_step_degrees = 20.0f;  // between neighbours on the shooters' arc
// A chest-high wall ahead on the player's left: two steps left put it between the player and a
// shooter straight ahead.
constexpr Vec3 k_cover_centre{-4.0f, 0.75f, 1.5f};
// Half the height equals the centre's y of 0.75, so the wall stands on the ground. It covers x
// -5.5 to -2.5 and z 1.3 to 1.7; change size and centre together.
constexpr Vec3 k_cover_size{3.0f, 1.5f, 0.4f};
constexpr float k_cover_margin = 0.4f;  // m of mesh left out round the wall

void solid_box(platform::Scene& scene, const char* name, Vec3 centre, Vec3 size, Vec4 colour, int layer) {
    platform::GameObject& box = platform::create_primitive_object(
        scene, name, nullptr, platform::PrimitiveMesh::box, centre, size, colour);
    box.set_layer(layer);
    box.add_component<platform::BoxCollider>();
}

}  // namespace

void build_gunfire_range(platform::Scene& scene, const GunfireRangeOptions& options) {
    platform::Engine& engine = scene.engine();
    content::apply_project_settings(engine);
    ai_animator_controller();
    // Class-wide, so it could still hold a radius an earlier scene's population manager copied in.
    // Shooters placed farther than this from the camera go back to the pool.
    EnemySubscribe::radius_to_destroy_human = 80;

    // The walkable yard round the cover wall, so characters walk round it rather than through it.
    const Vec3 lo = k_cover_centre - k_cover_size * 0.5f - Vec3(k_cover_margin, 0.0f, k_cover_margin);
    const Vec3 hi = k_cover_centre + k_cover_size * 0.5f + Vec3(k_cover_margin, 0.0f, k_cover_margin);
    if (auto* navigation = engine.find_system<platform::NavigationWorld>()) {
        platform::NavMeshInput input;
        const float h = k_half_size;
        // Four rectangles frame the hole, which spans x -5.9 to -2.1 and z 0.9 to 2.1. Two
        // full-width strips lie before and behind it, and two shorter ones fill the sides between
        // the same z limits, so edges meet without overlap.
        input.add_floor(Vec3(-h, 0.0f, -h), Vec3(h, 0.0f, lo.z), 0);
        input.add_floor(Vec3(-h, 0.0f, hi.z), Vec3(h, 0.0f, h), 0);
        input.add_floor(Vec3(-h, 0.0f, lo.z), Vec3(lo.x, 0.0f, hi.z), 0);
        input.add_floor(Vec3(hi.x, 0.0f, lo.z), Vec3(h, 0.0f, hi.z), 0);
        if (!navigation->build(input))
            platform::log_warning("gunfire_range: the navigation mesh did not build");
    }

    scene.begin_build();
    // One metre thick and centred at y -0.5, which puts its top at y 0, level with the mesh
    // floors.
    solid_box(scene, "Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(2.0f * k_half_size, 1.0f, 2.0f * k_half_size),
              Vec4(0.3f, 0.32f, 0.3f, 1.0f), content::project_layer("Scenery"));
    solid_box(scene, "Cover", k_cover_centre, k_cover_size, Vec4(0.6f, 0.5f, 0.4f, 1.0f), 0);
    platform::GameObject& sun = scene.create_object("Sun");
    sun.transform().set_euler_angles(Vec3(50.0f, 30.0f, 0.0f));
    sun.add_component<platform::Light>().kind = platform::Light::Kind::directional;

    const player::SpawnedPlayer spawned = player::spawn_player(scene, Vec3(0.0f), platform::k_identity);
    // Health the run starts with when none is saved.
    if (spawned.controller) spawned.controller->player_health = options.player_health;

    platform::SceneFileLoader loader(player::player_prefab_components());
    const int shooters = options.officers + options.army_men;
    for (int n = 0; n < shooters; ++n) {
        const char* kind = n < options.officers ? "police_man" : "army_man";
        const platform::SceneFileLoad load = loader.load_prefab(scene, kind);
        if (!load) {
            platform::log_warning("gunfire_range: " + load.error);
            // Gives up on the remaining shooters but still reaches end_build, so the yard stays
            // usable with those already loaded.
            break;
        }
        // Neighbours alternate either side of straight ahead.
        const float side = (n % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>((n + 1) / 2);
        // Integer division pairs the indices: n = 0, 1, 2, 3, 4 gives 0, -20, 20, -40, 40 degrees.
        // Eighteen shooters fill the circle; a nineteenth would get 180 degrees, the same spot as
        // -180.
        const float yaw = side * k_arc_step_degrees;
        const float radians = yaw * 3.14159265f / 180.0f;
        platform::GameObject& body = *load.roots.front();
        body.set_name(std::string(kind) + "_" + std::to_string(n));
        body.transform().set_position(Vec3(std::sin(radians), 0.0f, std::cos(radians)) * options.distance);
        // The half turn points each shooter back at the player: one at yaw -20 stands ahead on the
        // left and faces 160.
        body.transform().set_rotation(platform::quat_from_euler(0.0f, yaw + 180.0f, 0.0f));
        if (auto* brain = body.get_component<EnemySubscribe>()) brain->mission_enemy = true;
        body.add_component<SetOnPlayer>().delay = options.set_on_after;
    }
    scene.end_build();
}

void build_gunfire_range_scene(platform::Scene& scene) {
    build_gunfire_range(scene, GunfireRangeOptions{});
}

}  // namespace ai
