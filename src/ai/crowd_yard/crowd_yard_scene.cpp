/*
 * Builds the crowd yard in one pass from CrowdYardOptions: project settings and the navigation
 * mesh come first, then the static boxes and a ring path for each block, then the player or a
 * plain camera, and last the characters. The node and pitch functions hold the geometry, and the
 * builder calls them so that the path and the block spacing come from one place. Each block's
 * PoolPlacement receives its characters here and spreads them round the ring later, on its first
 * update. The scene entry points reset the population statics, then call the builder with their
 * own options.
 */
#include "ai/crowd_yard/crowd_yard_scene.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ai/ai_animator.h"
#include "ai/crowd_yard/pool_placement.h"
#include "ai/crowd_yard/timed_alarm.h"
#include "ai/crowd_yard/timed_shot.h"
#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "content/project_settings.h"
#include "platform/core/camera.h"
#include "platform/log/log.h"
#include "platform/math/rotation.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_object.h"
#include "platform/scene_file/scene_file.h"
#include "player/player_spawn.h"
#include "traffic/ai_manager.h"
#include "traffic/path_builder.h"

namespace ai {
namespace {

using platform::Vec3;
using platform::Vec4;

constexpr float k_node_spacing = 4.0f;  // m between ring nodes
constexpr float k_node_lift = 0.3f;     // m, walk nodes float above the sidewalk
constexpr float k_road_width = 16.0f;   // m of road beyond the sidewalk
constexpr float k_building_height = 9.0f;
constexpr const char* k_kinds[] = {"pedestrian", "police_man", "army_man", "gangster", "thug"};

// `centre` is the middle of the box, so callers raise it by half the height to stand the box on a
// surface. A null `tag` leaves the object's tag as created.
void solid_box(platform::Scene& scene, const char* name, Vec3 centre, Vec3 size, Vec4 colour, int layer,
               const char* tag = nullptr) {
    platform::GameObject& box = platform::create_primitive_object(
        scene, name, nullptr, platform::PrimitiveMesh::box, centre, size, colour);
    box.set_layer(layer);
    if (tag) box.set_tag(tag);
    box.add_component<platform::BoxCollider>();
}

// A square frame between half sizes `inner` and `outer` as four rectangles (min, max corners in x/z).
std::array<std::pair<Vec3, Vec3>, 4> frame(float inner, float outer, float y) {
    // The first two strips take the full width and so own the corners; the last two fill only the
    // gap between them, so nothing overlaps. With inner 10 and outer 14, the south strip is 28 by
    // 4 m and the west strip 4 by 20 m.
    return {{{Vec3(-outer, y, -outer), Vec3(outer, y, -inner)},
             {Vec3(-outer, y, inner), Vec3(outer, y, outer)},
             {Vec3(-outer, y, -inner), Vec3(-inner, y, inner)},
             {Vec3(inner, y, -inner), Vec3(outer, y, inner)}}};
}

}  // namespace

// The cast drops a partial step, so a side holds only whole spacings. A half size of 12 gives 24 /
// 4 = 6 nodes a side and 24 in all; 13 also gives 6 a side, and the last gap before each corner
// grows to 6 m.
int crowd_yard_node_count(const CrowdYardOptions& options) {
    return 4 * static_cast<int>(2.0f * options.ring_half_size / k_node_spacing);
}

// Splits the index into a side and a step along it. Each side begins on its own corner and leaves
// the next corner to the next side, so no node is doubled. With the default half size, index 7 is
// side 1, step 1: x = 12, z = -12 + 4 = -8. `index` must lie between 0 and the node count minus 1.
Vec3 crowd_yard_node(const CrowdYardOptions& options, int index) {
    const float r = options.ring_half_size;
    const int per_side = crowd_yard_node_count(options) / 4;
    const int side = index / per_side;
    const float t = static_cast<float>(index % per_side) * k_node_spacing;
    const float y = k_sidewalk_height + k_node_lift;
    switch (side) {
        case 0:
            return Vec3(-r + t, y, -r);  // south side, going east
        case 1:
            return Vec3(r, y, -r + t);  // east side, going north
        case 2:
            return Vec3(r - t, y, r);  // north side, going west
        default:
            return Vec3(-r, y, r - t);  // west side, going south
    }
}

// Twice the distance from a block's centre to its road edge, so neighbouring roads meet without
// gap or overlap: 2 x (12 + 2 + 16) = 60 m by default.
float crowd_yard_block_pitch(const CrowdYardOptions& options) {
    return 2.0f * (options.ring_half_size + k_sidewalk_half_width + k_road_width);
}

void build_crowd_yard(platform::Scene& scene, const CrowdYardOptions& options) {
    platform::Engine& engine = scene.engine();
    content::apply_project_settings(engine);
    ai_animator_controller();
    const int scenery = content::project_layer("Scenery");
    // Zero or negative input still builds one block, which also keeps `n % blocks` below from
    // dividing by zero.
    const int blocks = std::max(1, options.blocks);
    const float r = options.ring_half_size;
    const float inner = r - k_sidewalk_half_width;
    const float outer = r + k_sidewalk_half_width;
    const float road = outer + k_road_width;
    const float pitch = crowd_yard_block_pitch(options);
    const auto block_centre = [pitch](int b) { return Vec3(pitch * static_cast<float>(b), 0.0f, 0.0f); };

    // The walkable mesh first, so agents attach the moment they are switched on: each sidewalk ring
    // (area 0) and the road round it (area 1); nothing under the buildings.
    if (auto* navigation = engine.find_system<platform::NavigationWorld>()) {
        platform::NavMeshInput input;
        for (int b = 0; b < blocks; ++b) {
            for (const auto& [lo, hi] : frame(inner, outer, k_sidewalk_height))
                input.add_floor(lo + block_centre(b), hi + block_centre(b), 0);
            // The road floor lies at height 0, level with the top of the ground box and 0.15 m
            // below the sidewalk.
            for (const auto& [lo, hi] : frame(outer, road, 0.0f))
                input.add_floor(lo + block_centre(b), hi + block_centre(b), 1);
        }
        // A failed build is only reported; the rest of the yard is still set up.
        if (!navigation->build(input)) platform::log_warning("crowd_yard: the navigation mesh did not build");
    }

    scene.begin_build();
    // Distance from the first block centre to the last: 0 for one block, 120 m for three at the
    // default pitch. The ground box is centred on that span, reaches 10 m past the outer roads and
    // has its top at height 0.
    const float length = pitch * static_cast<float>(blocks - 1);
    solid_box(scene, "Ground", Vec3(length * 0.5f, -0.5f, 0.0f),
              Vec3(length + 2.0f * road + 20.0f, 1.0f, 2.0f * road + 20.0f), Vec4(0.22f, 0.23f, 0.25f, 1.0f),
              scenery);
    // Filled in block order, so the character loop can find the placement of block b by index.
    std::vector<PoolPlacement*> placements;
    for (int b = 0; b < blocks; ++b) {
        const Vec3 centre = block_centre(b);
        const std::string block = std::to_string(b);
        solid_box(scene, ("Building" + block).c_str(), centre + Vec3(0.0f, k_building_height * 0.5f, 0.0f),
                  Vec3(2.0f * inner, k_building_height, 2.0f * inner), Vec4(0.62f, 0.52f, 0.42f, 1.0f), 0,
                  "Buildings");
        int slab = 0;
        // Half the slab height is the slab's centre, so each slab runs from 0 up to
        // k_sidewalk_height.
        for (const auto& [lo, hi] : frame(inner, outer, k_sidewalk_height * 0.5f)) {
            const std::string name = "Sidewalk" + block + "_" + std::to_string(slab++);
            solid_box(scene, name.c_str(), centre + (lo + hi) * 0.5f,
                      Vec3(hi.x - lo.x, k_sidewalk_height, hi.z - lo.z), Vec4(0.55f, 0.55f, 0.52f, 1.0f),
                      scenery);
        }
        std::vector<Vec3> nodes;
        // The nodes go in ring order, because PoolPlacement spaces its characters by node index.
        for (int i = 0; i < crowd_yard_node_count(options); ++i)
            nodes.push_back(centre + crowd_yard_node(options, i));
        traffic::PathNodeLayout layout;
        layout.layer = content::project_layer("HumanPath");
        layout.line_color = Vec4(0.2f, 0.9f, 0.3f, 1.0f);
        traffic::Path_maker& ring = traffic::build_path(scene, "crowd_ring" + block, nodes, layout);
        platform::GameObject& population = scene.create_object("Population" + block);
        auto& placement = population.add_component<PoolPlacement>();
        placement.ring = &ring;
        placement.ground_height = k_sidewalk_height;
        // Only the first block, where the player starts, gets an alarm, so a row of blocks still
        // raises just one. A negative delay leaves it out.
        if (b == 0 && options.alarm_after_seconds >= 0.0f)
            population.add_component<TimedAlarm>().delay = options.alarm_after_seconds;
        placements.push_back(&placement);
    }
    platform::GameObject& sun = scene.create_object("Sun");
    sun.transform().set_euler_angles(Vec3(50.0f, 30.0f, 0.0f));
    sun.add_component<platform::Light>().kind = platform::Light::Kind::directional;

    // The player (and with it the main camera) first: characters take the camera when they wake.
    const Vec3 start(0.0f, 0.0f, -(outer + 6.0f));
    if (options.with_player) {
        player::spawn_player(scene, start, platform::k_identity);
    } else {
        platform::GameObject& camera = scene.create_object("MainCamera");
        camera.set_tag("MainCamera");
        // With the default ring, the start is at z = -20 and this camera at z = -23.2, 1.6 m up.
        camera.transform().set_position(start + Vec3(0.0f, 1.6f, -3.2f));
        camera.add_component<platform::Camera>();
    }

    platform::SceneFileLoader loader(player::player_prefab_components());
    // The money the dead drop: a switched-off template each death copies.
    platform::GameObject* money = nullptr;
    // If the prefab fails to load, `money` stays null, and that null is what the characters are
    // given below.
    if (const platform::SceneFileLoad load = loader.load_prefab(scene, "pickup_money"); load) {
        money = load.roots.front();
        money->set_active(false);
    } else {
        platform::log_warning("crowd_yard: " + load.error);
    }
    // Kind and block both go round by n: ten characters in one block are two of each kind, and
    // with two blocks the even n go to block 0 and the odd n to block 1.
    for (int n = 0; n < options.characters; ++n) {
        const platform::SceneFileLoad load = loader.load_prefab(scene, k_kinds[n % std::size(k_kinds)]);
        if (!load) {
            platform::log_warning("crowd_yard: " + load.error);
            // Leaves the loop only, so the strike set-up and end_build below still run.
            break;
        }
        const int b = n % blocks;
        platform::GameObject& body = *load.roots.front();
        // Everyone in a block starts on the same spot, the middle of the south sidewalk, until
        // PoolPlacement moves them to ring nodes.
        body.transform().set_position(block_centre(b) + Vec3(0.0f, k_sidewalk_height, -r));
        // Only a character with a brain is queued for placement, since the placement writes the
        // path and node into it.
        if (auto* brain = body.get_component<EnemySubscribe>())
            placements[static_cast<std::size_t>(b)]->characters.emplace_back(brain);
        if (auto* health = body.get_component<Generic_Health_System>()) health->money_pay_off = money;
    }
    if (options.shot_and_strike) {
        // Out of everyone's way: only its tag and collider are read.
        platform::GameObject& car = scene.create_object("StrikingCar");
        car.set_tag("AI_Cars");
        car.transform().set_position(Vec3(0.0f, -50.0f, 0.0f));
        // Kinematic, so gravity does not pull the car away from where it was put.
        car.add_component<platform::RigidBody>().set_is_kinematic(true);
        auto& shot = scene.create_object("TimedShot").add_component<TimedShot>();
        shot.car_body = &car.add_component<platform::BoxCollider>();
    }
    scene.end_build();
}

namespace {

// What the population manager does at start: its scan radius becomes the despawn distance, and
// spawning starts forwards.
void fresh_population() {
    // Both values are statics that outlive a scene, so what an earlier scene left in them would
    // otherwise carry over into this one.
    EnemySubscribe::radius_to_destroy_human = 80;
    traffic::AI_Manager::count = 0;
}

}  // namespace

void build_crowd_yard_scene(platform::Scene& scene) {
    fresh_population();
    build_crowd_yard(scene, CrowdYardOptions{});
}

void build_crowd_yard_alarm_scene(platform::Scene& scene) {
    fresh_population();
    CrowdYardOptions options;
    options.alarm_after_seconds = 2.0f;
    build_crowd_yard(scene, options);
}

// The options only switch the events on; their times, 2 s and 3 s, are TimedShot's own defaults.
void build_ragdoll_yard_scene(platform::Scene& scene) {
    fresh_population();
    CrowdYardOptions options;
    options.shot_and_strike = true;
    build_crowd_yard(scene, options);
}

}  // namespace ai
