/*
 * Loads the cities and the menu through the engine and inspects what each load leaves behind: path
 * rings, colliders, lamps, the navigation mesh, layers and log lines. The fixture sets up physics,
 * navigation and the scene table before any load, because a load looks its scene up by name and
 * the checks query both worlds straight after it. A load swaps the current scene, so the tests
 * fetch objects again through world.scene() instead of keeping pointers across loads. Several
 * tests walk the object list directly, which also reaches objects that have no known name.
 */
#include "content/city_scenes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/city_builder.h"
#include "content/city_navigation.h"
#include "content/project_settings.h"
#include "platform/core/camera.h"
#include "platform/core/transform.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "scene_utils/lightflicker.h"
#include "temp_dir.h"
#include "test_world.h"
#include "traffic/path_maker.h"

namespace {

using platform::Vec3;

// GoogleTest builds a new fixture for each test, so registered scenes, log lines and physics
// settings changed in one test do not reach the next.
class CityScene : public ::testing::Test {
protected:
    // Both members exist before this body runs, so the navigation world is already attached to the
    // engine when the first scene is loaded.
    CityScene() {
        world.physics();
        content::register_scenes(world.engine());
    }
    // Gives the layer's index, not its mask. Queries need a bit, so callers shift: index 3 becomes
    // 1 << 3 = 8.
    int layer(const char* name) { return world.engine().layers().index(name); }

    // The order of these two matters: navigation takes the engine from world, so it has to be
    // built after it and destroyed before it.
    test_support::TestWorld world;
    platform::NavigationWorld navigation{world.engine()};
};

// Counts components rather than objects, and the cast also accepts types derived from C. An object
// with two matching components adds 2, where a get_component check would add 1.
template <class C>
int count_components(const platform::Scene& scene) {
    int n = 0;
    for (const auto& object : scene.objects()) {
        for (const auto& component : object->components())
            n += dynamic_cast<const C*>(component.get()) != nullptr;
    }
    return n;
}

// Walks each ring node by node, then sorts the rings by the layer of their nodes to compare the
// totals.
TEST_F(CityScene, PathsAreRingsOfBareTriggerNodesOnTheirLayers) {
    ASSERT_TRUE(world.engine().load_scene_now("first"));
    std::vector<traffic::Path_maker*> paths;
    for (const auto& object : world.scene().objects()) {
        if (auto* path = object->get_component<traffic::Path_maker>()) paths.push_back(path);
    }
    ASSERT_FALSE(paths.empty());
    // The slots follow the order of the layers array below: forward car lanes, backward car lanes,
    // then footpaths.
    int per_layer[3] = {0, 0, 0};
    const int layers[3] = {layer("CarPathFwd"), layer("CarPathBwd"), layer("HumanPath")};
    for (traffic::Path_maker* path : paths) {
        const platform::Transform& t = path->transform();
        // Has to stop the test on failure, since child(0) is read right after it.
        ASSERT_GE(t.child_count(), 4) << path->name();
        EXPECT_EQ(path->node_count(), t.child_count()) << path->name();
        // The first node speaks for the whole ring; the loop then holds the other nodes to the
        // same layer.
        const int node_layer = t.child(0)->game_object().layer();
        for (int i = 0; i < t.child_count(); ++i) {
            const platform::Transform& node = *t.child(i);
            EXPECT_EQ(path->node(i), &node) << path->name() << ": the list index is the sibling index";
            EXPECT_EQ(node.child_count(), 0) << path->name();
            EXPECT_EQ(node.game_object().layer(), node_layer) << path->name();
            const auto* trigger = node.game_object().get_component<platform::SphereCollider>();
            ASSERT_NE(trigger, nullptr) << path->name();
            EXPECT_TRUE(trigger->is_trigger());
            EXPECT_LE(trigger->radius(), 1.0f);
            // The modulo closes the ring: with four nodes, i = 3 measures from node 3 back to node
            // 0. Height is left out of the distance. Neighbours more than 3 apart with unscaled
            // trigger radii of at most 1 cannot overlap, since 1 + 1 is less than 3.
            const Vec3 step = t.child((i + 1) % t.child_count())->position() - node.position();
            EXPECT_GT(std::sqrt(step.x * step.x + step.z * step.z), 3.0f) << path->name() << " node " << i;
        }
        // A ring on none of the three layers adds nothing here, and the sum at the end then falls
        // short of the number of paths.
        for (int k = 0; k < 3; ++k)
            per_layer[k] += node_layer == layers[k];
    }
    // Forward and backward lanes must come in equal numbers, and the check above zero keeps 0 == 0
    // from passing.
    EXPECT_GT(per_layer[0], 0);
    EXPECT_EQ(per_layer[0], per_layer[1]);
    EXPECT_GT(per_layer[2], 0);
    EXPECT_EQ(per_layer[0] + per_layer[1] + per_layer[2], static_cast<int>(paths.size()));
}

// What the population manager does with the nodes: an overlap on the node layer finds them, and a
// clearance check that leaves out the node and scenery layers finds nothing on an open lane.
TEST_F(CityScene, NodesAreFoundByTheirLayerAndLeaveClearanceChecksAlone) {
    ASSERT_TRUE(world.engine().load_scene_now("first"));
    const platform::GameObject* paths = world.scene().find("Paths");
    ASSERT_NE(paths, nullptr);
    const platform::Transform* ring = paths->transform().find("cars_fwd_ns_0");
    ASSERT_NE(ring, nullptr);
    // Index 3 is within range because a ring has at least four nodes, as the ring test demands.
    const Vec3 node = ring->child(3)->position();
    std::vector<platform::Collider*> found(64);
    platform::PhysicsWorld& physics = world.physics();
    // The mask keeps a single bit, so the sphere can report only colliders on the forward lane
    // layer.
    const int n = physics.overlap_sphere(node, 30.0f, found, platform::LayerMask{1} << layer("CarPathFwd"));
    EXPECT_GT(n, 2);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(found[static_cast<std::size_t>(i)]->game_object().layer(), layer("CarPathFwd"));
    // The first call passes no mask and so uses the default one. Its count has to match a query
    // with every layer except the three node layers and Volumes, which shows that those four are
    // what the default leaves out here.
    EXPECT_EQ(physics.overlap_sphere(node, 30.0f, found),
              physics.overlap_sphere(node, 30.0f, found,
                                     ~((1u << layer("CarPathFwd")) | (1u << layer("CarPathBwd")) |
                                       (1u << layer("HumanPath")) | (1u << layer("Volumes")))))
        << "node layers are out of the default query mask";
    // Scenery is missing from this mask on purpose: the road lies within 4 units of the node and
    // would otherwise count as an obstacle.
    const platform::LayerMask clearance = world.engine().layers().mask({"Default", "Player", "Enemy"});
    EXPECT_EQ(physics.overlap_sphere(node, 4.0f, found, clearance), 0);
    // A ray down from above a lane meets the road, not a node.
    platform::RaycastHit hit;
    // The ray starts 5 above the node and runs 20 down, so it passes through the node's trigger
    // position before it reaches the road at height 0.
    ASSERT_TRUE(physics.raycast(node + Vec3(0, 5, 0), Vec3(0, -1, 0), 20.0f, hit));
    EXPECT_EQ(hit.collider->game_object().layer(), layer("Scenery"));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

// Puts bounds on what a city costs: solid colliders, drawn objects and lamps are counted over the
// whole scene.
TEST_F(CityScene, StaticCityIsFewCollidersAndAFewHundredDrawnObjects) {
    for (const char* name : content::k_city_scene_names) {
        ASSERT_TRUE(world.engine().load_scene_now(name));
        const platform::Scene& scene = world.scene();
        int solid = 0;
        for (const auto& object : scene.objects()) {
            for (const auto& component : object->components()) {
                const auto* collider = dynamic_cast<const platform::Collider*>(component.get());
                // The null test comes first, so components that are not colliders add 0. Triggers
                // are left out, which keeps the path nodes from counting against the limit of six.
                solid += collider && !collider->is_trigger();
            }
        }
        EXPECT_LE(solid, 6) << name;
        const int drawn = count_components<platform::MeshRenderer>(scene);
        EXPECT_GT(drawn, 60) << name;
        EXPECT_LT(drawn, 400) << name;

        const platform::GameObject* buildings = scene.find("Buildings");
        ASSERT_NE(buildings, nullptr) << name;
        EXPECT_EQ(buildings->tag(), "Buildings");
        EXPECT_EQ(buildings->layer(), 0);
        // The tag is needed on each house as well as on the parent, since a tag is read from the
        // object itself.
        for (const platform::Transform* house : buildings->transform().children())
            EXPECT_EQ(house->game_object().tag(), "Buildings") << name;
        EXPECT_EQ(scene.find("Ground")->layer(), layer("Scenery"));
        EXPECT_EQ(scene.find("Sidewalks")->layer(), layer("Scenery"));

        // Lamps: a point light that flickers on every head; one directional sun.
        const int lamps = count_components<scene_utils::Lightflicker>(scene);
        EXPECT_GT(lamps, 10) << name;
        int point = 0, directional = 0;
        for (const auto& object : scene.objects()) {
            if (const auto* light = object->get_component<platform::Light>()) {
                point += light->kind == platform::Light::Kind::point;
                directional += light->kind == platform::Light::Kind::directional;
                // Each point light needs a flicker on its own object. Together with the equal
                // totals below, this also rules out a flicker that has no point light beside it.
                if (light->kind == platform::Light::Kind::point) {
                    EXPECT_NE(object->get_component<scene_utils::Lightflicker>(), nullptr);
                }
            }
        }
        EXPECT_EQ(point, lamps) << name;
        EXPECT_EQ(directional, 1) << name;
    }
}

// Walkers are switched on at their nodes and attach to the mesh there; the car doors are reached
// across the road. Every walk node must sit on the walkway, every lane node on the road.
TEST_F(CityScene, NavigationMeshCoversEveryNodeButNoBuilding) {
    for (const char* name : content::k_city_scene_names) {
        ASSERT_TRUE(world.engine().load_scene_now(name));
        ASSERT_TRUE(navigation.has_mesh()) << name;
        const platform::Transform& paths = world.scene().find("Paths")->transform();
        int checked = 0;
        for (const platform::Transform* ring : paths.children()) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: "walk_a" passes and "sidewalk_a" does not.
            const bool walk = ring->game_object().name().rfind("walk_", 0) == 0;
            for (const platform::Transform* node : ring->children()) {
                platform::NavMeshHit hit;
                // All areas are allowed in the search, so a node lying on the wrong surface is
                // still found and then reported by the area check.
                ASSERT_TRUE(
                    navigation.sample_position(node->position(), 1.0f, platform::k_all_nav_areas, hit))
                    << name << " " << ring->game_object().name() << " " << node->game_object().name();
                EXPECT_EQ(hit.area, walk ? content::k_walkway_area : content::k_road_area)
                    << name << " " << ring->game_object().name() << " " << node->game_object().name();
                ++checked;
            }
        }
        // Guards against a scene with empty rings, where the loops above would pass without
        // checking a node.
        EXPECT_GT(checked, 100) << name;
        // The lots under houses have no floor, so nothing near a house's middle is walkable.
        for (const platform::Transform* house : world.scene().find("Buildings")->transform().children()) {
            const Vec3 middle = house->position();
            // The search below reaches 1.5 from the middle. A house 6 wide has its walls 3 away,
            // out of reach, while one 2 wide has them 1 away and could find the ground outside.
            if (house->local_scale().x < 6.0f || house->local_scale().z < 6.0f) continue;
            platform::NavMeshHit hit;
            // The height is set to 0.2 instead of the house's own middle, which could be too far
            // above the ground for the search to prove anything.
            EXPECT_FALSE(navigation.sample_position(Vec3(middle.x, 0.2f, middle.z), 1.5f,
                                                    platform::k_all_nav_areas, hit))
                << name << " " << house->game_object().name();
        }
    }
}

TEST_F(CityScene, LoadingTwiceBuildsTheSameScene) {
    // Joins names and world positions in list order, so a changed creation order fails as well as
    // a moved object. to_string writes six decimals, which hides smaller differences.
    auto fingerprint = [&] {
        std::string s;
        for (const auto& object : world.scene().objects()) {
            const Vec3 p = object->transform().position();
            s += object->name() + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                 std::to_string(p.z) + ";";
        }
        return s;
    };
    ASSERT_TRUE(world.engine().load_scene_now("secnd"));
    const std::string once = fingerprint();
    // Loading the other city in between makes the second build start from a different scene, so
    // state left over from it would show up.
    ASSERT_TRUE(world.engine().load_scene_now("first"));
    ASSERT_TRUE(world.engine().load_scene_now("secnd"));
    EXPECT_EQ(fingerprint(), once);
}

TEST_F(CityScene, CitiesRunSixHundredFramesClean) {
    for (const char* name : content::k_city_scene_names) {
        // Cleared before the load, so messages from loading this city count and those of the
        // previous one do not.
        world.log().clear();
        ASSERT_TRUE(world.engine().load_scene_now(name));
        ASSERT_NE(world.scene().find("PlayerStart"), nullptr);
        platform::Camera* camera = world.engine().main_camera();
        ASSERT_NE(camera, nullptr) << name;
        world.step(600);
        // The streamed text is evaluated only when the check fails, and then there is at least one
        // line for front() to return.
        EXPECT_TRUE(world.log().lines().empty()) << name << ": " << world.log().lines().front();
        EXPECT_EQ(world.engine().scene().name(), name);
    }
}

TEST_F(CityScene, PopulateHookReplacesThePlainCamera) {
    int calls = 0;
    content::StartPoint seen;
    // The fixture has already registered the cities without a hook, so this second registration
    // has to take the place of the first.
    content::register_city_scenes(world.engine(),
                                  [&](platform::Scene& scene, const content::StartPoint& start) {
                                      ++calls;
                                      seen = start;
                                      scene.create_object("Player").set_tag("Player");
                                  });
    ASSERT_TRUE(world.engine().load_scene_now("first"));
    EXPECT_EQ(calls, 1);
    // The hook adds a bare object and no camera, so a null main camera shows that the loader did
    // not add its plain one.
    EXPECT_EQ(world.engine().main_camera(), nullptr);
    ASSERT_NE(world.scene().find_with_tag("Player"), nullptr);
    const platform::GameObject* start = world.scene().find("PlayerStart");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->transform().position(), seen.position);
}

TEST_F(CityScene, MenuPlaceholderHasACameraAndALightAndLeadsIntoEachCity) {
    for (const char* city : {"first", "secnd"}) {
        // Loaded again on each pass, because the click at the end of the previous pass leaves the
        // menu.
        ASSERT_TRUE(world.engine().load_scene_now("Menu"));
        EXPECT_NE(world.engine().main_camera(), nullptr);
        EXPECT_EQ(count_components<platform::Light>(world.scene()), 1);
        platform::GameObject* button_object = world.scene().find(city);
        ASSERT_NE(button_object, nullptr) << city;
        auto* button = button_object->get_component<platform::Button>();
        ASSERT_NE(button, nullptr) << city;
        // The scene is checked after one step, which leaves room for a click that only requests
        // the change and lets the next frame carry it out.
        button->click();
        world.step(1);
        EXPECT_EQ(world.scene().name(), city);
    }
}

// Checks the layer table against the engine, then the collision pairs and the default query mask
// that the other tests rely on.
TEST_F(CityScene, ProjectLayersAndTheirRules) {
    for (const content::ProjectLayer& l : content::k_project_layers)
        EXPECT_EQ(world.engine().layers().index(l.name), l.index) << l.name;
    const platform::PhysicsSettings& s = world.physics().settings();
    EXPECT_FALSE(s.layers_collide(layer("RagdollLayer"), layer("Player")));
    EXPECT_FALSE(s.layers_collide(layer("RagdollLayer"), layer("Enemy")));
    EXPECT_TRUE(s.layers_collide(layer("RagdollLayer"), layer("Default")));
    for (const char* node : {"CarPathFwd", "CarPathBwd", "HumanPath"}) {
        // Runs over every layer index, the node layer's own included, so nodes do not collide with
        // each other either.
        for (int other = 0; other < platform::k_layer_count; ++other)
            EXPECT_FALSE(s.layers_collide(layer(node), other)) << node << " with " << other;
        EXPECT_EQ(s.default_query_mask() & (1u << layer(node)), 0u) << node;
    }
    // Volumes must be asked for by an explicit mask, while Scenery stays in the default so that
    // plain rays meet the road.
    EXPECT_EQ(s.default_query_mask() & (1u << layer("Volumes")), 0u);
    EXPECT_NE(s.default_query_mask() & (1u << layer("Scenery")), 0u);
}

// A broken layout leaves a scene that still runs (a camera, the sun) and says what was wrong.
TEST_F(CityScene, BrokenLayoutLogsFileAndFieldAndLeavesAnEmptyCity) {
    test_support::TempDir assets;
    std::filesystem::create_directories(assets.path() / "cities");
    {
        std::ifstream in(std::string(BOROUGH_TEST_ASSET_DIR) + "/cities/first.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The quotes are part of the search, so only the whole key matches, and both strings are
        // six characters long. The JSON stays well formed and only the field name is wrong.
        text.replace(text.find("\"rows\""), 6, "\"rowz\"");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the load reads it.
        std::ofstream(assets.path() / "cities" / "first.json") << text;
    }
    ::setenv("BOROUGH_ASSET_DIR", assets.path().c_str(), 1);
    // The result is kept and asserted only after the variable is unset. A failing ASSERT returns
    // at once and would otherwise leave later tests reading from a deleted folder.
    const bool loaded = world.engine().load_scene_now("first");
    ::unsetenv("BOROUGH_ASSET_DIR");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(world.log().warnings().size(), 1u);
    // The message has to give the full path and then the dotted position of the field, grid.rowz.
    EXPECT_NE(world.log().warnings()[0].find((assets.path() / "cities" / "first.json").string() +
                                             ": grid.rowz: unknown field"),
              std::string::npos)
        << world.log().warnings()[0];
    EXPECT_EQ(world.scene().find("City"), nullptr);
    EXPECT_NE(world.engine().main_camera(), nullptr);
    world.step(10);
}

}  // namespace
