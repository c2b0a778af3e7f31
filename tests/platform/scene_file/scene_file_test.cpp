/*
 * Checks the scene file loader from JSON text to finished objects: fields, references, prefabs
 * with overrides, generated humanoids, component lookup and asset paths. Most tests make a
 * fixture, load a literal, assert that the load succeeded and then compare the built objects with
 * the text. References are compared by address, which shows that they reach the exact object or
 * component and not just one with the same name. The failing loads are held to a stricter rule:
 * the error must say where the problem is, and the scene must hold as many objects as before.
 */
#include "platform/scene_file/scene_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/humanoid/humanoid.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "scene_file_fixture.h"

using platform::GameObject;
using platform::Transform;
using platform::Vec3;
using scene_file_test::SceneFileFixture;
using scene_file_test::Wired;

namespace {

// Allows 1e-4 on each axis so that float rounding does not fail a comparison, and checks the axes
// separately so that a failure shows which one is off.
void expect_near(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Covers the ways of writing a reference side by side: "#car" by id, "Car/door" by path from a
// root, "./" for the holder itself, and an object with "component" where the type has to be
// chosen. Car carries two colliders so that this choice matters.
TEST(SceneFile, BuildsObjectsComponentsFieldsAndReferences) {
    SceneFileFixture f;
    const auto load = f.load(R"({"objects": [
      {"name": "Car", "id": "car", "tag": "AI_Cars", "layer": "Enemy", "position": [1, 2, 3],
       "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "RigidBody", "fields": {"mass": 1200, "center_of_mass": [0, -0.5, 0]}},
                      {"type": "BoxCollider", "fields": {"size": [2, 1, 4]}},
                      {"type": "SphereCollider", "fields": {"radius": 1.5, "is_trigger": true}}],
       "children": [{"name": "door", "position": [1, 0, 0]},
                    {"name": "seat", "id": "seat"}]},
      {"name": "Brain", "active": false,
       "components": [{"type": "Wired", "enabled": false, "fields": {
          "other": "#car", "point": "Car/door", "body": "Car",
          "collider": {"id": "car", "component": "SphereCollider"},
          "peer": "./", "points": ["#seat", "Car/door", null],
          "targets": [{"place": "#seat", "rounds": 3}, {"rounds": 4}],
          "speed": 2.5, "count": -7, "label": "hello"}}]},
      {"name": "Button", "components": [{"type": "Button", "fields": {"on_click": [
          {"target": {"path": "Brain", "component": "Wired"}, "operation": "OFF", "arg_kind": 3,
           "text_arg": "Pistol"}]}}]}
    ]})");
    // Stops here on failure, printing the loader's message, because the lines below index roots
    // and dereference find_id without checking them.
    ASSERT_TRUE(load) << load.error;
    ASSERT_EQ(load.roots.size(), 3u);

    GameObject& car = *load.find_id("car");
    EXPECT_EQ(car.name(), "Car");
    EXPECT_EQ(car.tag(), "AI_Cars");
    // An object stores its layer as a number, so the name from the file is looked up in the same
    // table instead of assuming a slot.
    EXPECT_EQ(car.layer(), f.world().engine().layers().index("Enemy"));
    expect_near(car.transform().local_position(), Vec3(1, 2, 3));
    expect_near(car.transform().local_euler_angles(), Vec3(0, 90, 0));
    expect_near(car.transform().local_scale(), Vec3(2, 2, 2));
    auto* body = car.get_component<platform::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 1200.0f);
    expect_near(body->center_of_mass(), Vec3(0, -0.5f, 0));
    auto* sphere = car.get_component<platform::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->is_trigger());
    EXPECT_EQ(sphere->radius(), 1.5f);
    // Children keep the order of the file, door at 0 and seat at 1; the reference checks below
    // rely on those indices.
    ASSERT_EQ(car.transform().child_count(), 2);
    EXPECT_EQ(car.transform().child(0)->game_object().name(), "door");

    GameObject& brain = *load.roots[1];
    // Brain is inactive and its Wired disabled, yet the fields and references below must be filled
    // in all the same.
    EXPECT_FALSE(brain.active_self());
    auto* wired = brain.get_component<Wired>();
    ASSERT_NE(wired, nullptr);
    EXPECT_FALSE(wired->enabled());
    EXPECT_EQ(wired->other.get(), &car);
    EXPECT_EQ(wired->point.get(), car.transform().child(0));
    EXPECT_EQ(wired->body.get(), body);
    EXPECT_EQ(wired->collider.get(), sphere);  // picked by type over the box before it
    EXPECT_EQ(wired->peer.get(), wired);       // "./" is the holder's own object
    // A null in a list is an entry of its own: three written values give three references, the
    // last one empty, rather than a list of two.
    ASSERT_EQ(wired->points.size(), 3u);
    EXPECT_EQ(wired->points[0].get(), car.transform().child(1));
    EXPECT_EQ(wired->points[1].get(), car.transform().child(0));
    EXPECT_EQ(wired->points[2].get(), nullptr);
    ASSERT_EQ(wired->targets.size(), 2u);
    EXPECT_EQ(wired->targets[0].place.get(), car.transform().child(1));
    EXPECT_EQ(wired->targets[0].rounds, 3);
    // The second record leaves out "place", so a record need not name all of its fields.
    EXPECT_EQ(wired->targets[1].rounds, 4);
    EXPECT_EQ(wired->speed, 2.5f);
    EXPECT_EQ(wired->count, -7);
    EXPECT_EQ(wired->label, "hello");

    auto* button = load.roots[2]->get_component<platform::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->on_click.size(), 1u);
    EXPECT_EQ(button->on_click[0].target.get(), wired);
    EXPECT_EQ(button->on_click[0].operation, "OFF");
    // The file gives arg_kind as the number 3, which must arrive as the enum's text value,
    // matching the text_arg beside it.
    EXPECT_EQ(button->on_click[0].arg_kind, platform::OperationArg::Kind::text);
    EXPECT_EQ(button->on_click[0].text_arg, "Pistol");
}

TEST(SceneFile, ObjectsWakeOnlyWhenTheOutermostBuildEnds) {
    SceneFileFixture f;
    // Opens a build around the load, as a scene builder would. The load returns with its objects
    // made, but their awake calls must stay held back until the matching end_build.
    f.scene().begin_build();
    const auto load = f.load(R"({"objects": [{"name": "A", "components": [{"type": "Wired"}]},
                                             {"name": "B", "active": false, "components": [{"type": "Wired"}]}]})");
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(Wired::awakened, 0);  // a scene builder's own objects are not in place yet
    f.scene().end_build();
    EXPECT_EQ(Wired::awakened, 1);  // the inactive template waits for its first activation
}

// Refers to its own parts in four ways: by a path from its root name, by the root name alone, by
// id and by "./". Several tests share it, and some rename the instance, so these references must
// resolve by the prefab's names and not by those the scene gives. The broken and corrupted file
// tests also depend on this text loading without error.
constexpr const char* k_guard_prefab = R"({"object": {
  "name": "guard", "tag": "Enemy_Police", "layer": "Enemy",
  "components": [{"type": "RigidBody", "fields": {"mass": 70}},
                 {"type": "CapsuleCollider", "fields": {"height": 1.8}},
                 {"type": "Wired", "fields": {"point": "guard/gun/muzzle", "body": "guard", "other": "#gun",
                                              "peer": "./"}}],
  "children": [{"name": "gun", "id": "gun", "children": [{"name": "muzzle", "position": [0, 0, 0.5]}]}]
}})";

// Two instances of one prefab differ in name, layer, fields and children, a third sits nested
// inside another prefab, and a plain object refers into them. Together they show which names and
// ids count where: the prefab's inside the prefab, the scene's outside it.
TEST(SceneFile, PrefabInstancesKeepTheirOwnReferencesAndTakeOverrides) {
    SceneFileFixture f;
    f.write_prefab("guard", k_guard_prefab);
    f.write_prefab("post", R"({"object": {"name": "post", "children": [
        {"prefab": "guard", "name": "inner_guard", "position": [0, 0, 5]}]}})");
    // On an instance, "components" changes components the prefab already has, while
    // "add_components" attaches new ones. Paths under "overrides" start below the instance's root,
    // so "gun/muzzle" has no leading "guard". The layer may be a number as well as a name, as
    // Guard B shows with 0.
    const auto load = f.load(R"({"objects": [
      {"prefab": "guard", "name": "Guard A", "id": "a", "position": [10, 0, 0],
       "components": [{"type": "CapsuleCollider", "enabled": false, "fields": {"radius": 0.25}}],
       "add_components": [{"type": "Camera"}],
       "children": [{"name": "radio"}],
       "overrides": [{"path": "gun/muzzle", "name": "barrel", "tag": "props", "position": [0, 0, 0.75]},
                     {"path": "gun", "id": "a_gun"}]},
      {"prefab": "guard", "name": "Guard B", "id": "b", "layer": 0,
       "components": [{"type": "Wired", "fields": {"other": "Guard A/gun", "label": "second"}}]},
      {"prefab": "post"},
      {"name": "Boss", "components": [{"type": "Wired", "fields": {
          "point": "Guard A/gun/barrel", "body": "#b", "peer": {"path": "Guard B", "component": "Wired"},
          "other": "#a_gun"}}]}
    ]})");
    ASSERT_TRUE(load) << load.error;
    GameObject& a = *load.find_id("a");
    GameObject& b = *load.find_id("b");
    EXPECT_EQ(load.find_id("gun"), nullptr);  // a prefab's ids stay inside it

    EXPECT_EQ(a.name(), "Guard A");
    EXPECT_EQ(a.tag(), "Enemy_Police");
    expect_near(a.transform().local_position(), Vec3(10, 0, 0));
    auto* capsule = a.get_component<platform::CapsuleCollider>();
    EXPECT_FALSE(capsule->enabled());
    EXPECT_EQ(capsule->radius(), 0.25f);
    EXPECT_EQ(capsule->height(), 1.8f);  // the prefab's value stays where the instance says nothing
    EXPECT_NE(a.get_component<platform::Camera>(), nullptr);
    // The prefab's gun stays at index 0 and the instance's own radio is appended after it, so
    // adding children does not replace the prefab's.
    ASSERT_EQ(a.transform().child_count(), 2);
    EXPECT_EQ(a.transform().child(1)->game_object().name(), "radio");
    Transform* a_barrel = a.transform().find("gun/barrel");
    ASSERT_NE(a_barrel, nullptr);
    EXPECT_EQ(a_barrel->game_object().tag(), "props");
    expect_near(a_barrel->local_position(), Vec3(0, 0, 0.75f));

    // Each instance's references point into its own copy, even after the rename.
    auto* wa = a.get_component<Wired>();
    auto* wb = b.get_component<Wired>();
    // The prefab says "guard/gun/muzzle", but in this copy the root is now Guard A and the muzzle
    // is now barrel. Reaching the barrel shows that the path was resolved by the prefab's names,
    // not by the final ones.
    EXPECT_EQ(wa->point.get(), a_barrel);
    EXPECT_EQ(wa->body.get(), a.get_component<platform::RigidBody>());
    EXPECT_EQ(wa->other.get(), &a.transform().find("gun")->game_object());
    EXPECT_EQ(wa->peer.get(), wa);
    // Guard B did not rename its muzzle, so the same prefab text must lead to a different object
    // here, one under b.
    EXPECT_EQ(wb->point.get(), b.transform().find("gun/muzzle"));
    EXPECT_EQ(wb->other.get(), &a.transform().find("gun")->game_object());  // the override's, from the scene
    EXPECT_EQ(wb->label, "second");
    EXPECT_EQ(b.layer(), 0);

    GameObject& post = *load.roots[2];
    // The guard is placed by the post prefab, not by the scene, so this checks that references
    // stay within their own copy one level further down.
    Transform* inner = post.transform().find("inner_guard");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->game_object().get_component<Wired>()->point.get(), inner->find("gun/muzzle"));

    auto* boss = load.roots[3]->get_component<Wired>();
    // From the scene the new names apply: Boss writes "Guard A/gun/barrel" and gets the object
    // that the prefab itself calls muzzle.
    EXPECT_EQ(boss->point.get(), a_barrel);
    EXPECT_EQ(boss->body.get(), b.get_component<platform::RigidBody>());
    EXPECT_EQ(boss->peer.get(), wb);
    EXPECT_EQ(boss->other.get(), &a.transform().find("gun")->game_object());  // an id given by an override

    // Loads the prefab on its own under an existing parent. The new object is still reported in
    // roots, although in the hierarchy it is a child of a.
    const auto single = f.loader().load_prefab(f.scene(), "guard", &a.transform());
    ASSERT_TRUE(single) << single.error;
    EXPECT_EQ(single.roots[0]->transform().parent(), &a.transform());
}

// The skeleton is generated from the "humanoid" settings and is not spelled out in the file, yet
// references and overrides address its bones by path like any other object. The entries for
// RigidBody and Humanoid change components that the builder made, so those must exist before the
// overrides are applied.
TEST(SceneFile, HumanoidBuilderMakesTheSkeletonThatOverridesReach) {
    SceneFileFixture f;
    f.world().physics();
    const auto load = f.load(R"({"objects": [
      {"name": "Man", "id": "man", "layer": "Enemy", "humanoid": {"height": 1.8, "ragdoll": true, "meshes": false},
       "components": [{"type": "Wired", "fields": {
           "point": "Man/skeleton/hips/spine/chest/right_shoulder/right_upper_arm/right_lower_arm/right_hand",
           "body": "Man/skeleton/hips", "peer": "./"}}],
       "children": [{"name": "near"}],
       "overrides": [
         {"path": "skeleton/hips/spine/chest/right_shoulder/right_upper_arm/right_lower_arm/right_hand",
          "children": [{"name": "pistol", "active": false}]},
         {"path": "skeleton/hips", "components": [{"type": "RigidBody", "fields": {"drag": 0.5}}]},
         {"path": ".", "components": [{"type": "Humanoid", "fields": {"pose_driven": false}}]}]}
    ]})");
    ASSERT_TRUE(load) << load.error;
    GameObject& man = *load.find_id("man");
    auto* humanoid = man.get_component<platform::Humanoid>();
    ASSERT_NE(humanoid, nullptr);
    EXPECT_FALSE(humanoid->pose_driven);
    // The skeleton comes before the children listed in the file, which puts near at index 1.
    EXPECT_EQ(man.transform().child(0)->game_object().name(), "skeleton");
    EXPECT_EQ(man.transform().child(1)->game_object().name(), "near");
    Transform* hand = humanoid->bone(platform::HumanBone::right_hand);
    ASSERT_NE(hand, nullptr);
    auto* wired = man.get_component<Wired>();
    // Compares two independent routes to the hand, the long path in the file and the humanoid's
    // bone lookup. If the skeleton's names or nesting change, the path in the JSON has to change
    // too.
    EXPECT_EQ(wired->point.get(), hand);
    Transform* hips = humanoid->bone(platform::HumanBone::hips);
    // The hips have this body because the file asks for a ragdoll. The override sets only its
    // drag, and the reference must point at that same body.
    EXPECT_EQ(wired->body.get(), hips->game_object().get_component<platform::RigidBody>());
    EXPECT_EQ(wired->body->drag(), 0.5f);
    // The pistol is attached through an override on a generated bone, and find must return it even
    // though it is inactive.
    ASSERT_NE(hand->find("pistol"), nullptr);
    EXPECT_FALSE(hand->find("pistol")->game_object().active_self());
}

// The index counts from zero among components of the named type. With radii 1 and 2 in the prefab,
// index 1 changes the second sphere to 5 and disables it, while the first keeps its radius and
// stays enabled.
TEST(SceneFile, ComponentChangesPickTheNthComponentOfTheirType) {
    SceneFileFixture f;
    f.write_prefab("twin", R"({"object": {"name": "twin", "components": [
        {"type": "SphereCollider", "fields": {"radius": 1}}, {"type": "SphereCollider", "fields": {"radius": 2}}]}})");
    const auto load = f.load(R"({"objects": [{"prefab": "twin", "components": [
        {"type": "SphereCollider", "index": 1, "enabled": false, "fields": {"radius": 5}}]}]})");
    ASSERT_TRUE(load) << load.error;
    std::vector<platform::SphereCollider*> spheres;
    load.roots[0]->get_components(spheres);
    ASSERT_EQ(spheres.size(), 2u);
    EXPECT_EQ(spheres[0]->radius(), 1.0f);
    EXPECT_TRUE(spheres[0]->enabled());
    EXPECT_EQ(spheres[1]->radius(), 5.0f);
    EXPECT_FALSE(spheres[1]->enabled());
    // Two spheres have indices 0 and 1, so 2 is just past the end. The empty "fields" shows that
    // the entry is refused even when it would change nothing.
    const auto beyond = f.load(R"({"objects": [{"prefab": "twin", "components": [
        {"type": "SphereCollider", "index": 2, "fields": {}}]}]})");
    EXPECT_NE(beyond.error.find("no SphereCollider to change"), std::string::npos) << beyond.error;
}

// The box between the spheres must not be counted: the spheres are the first and third components,
// and index 1 among spheres gives the one with radius 2. Counting all components would land on the
// box.
TEST(SceneFile, ReferencesPickTheNthComponentOfTheirType) {
    SceneFileFixture f;
    const auto load = f.load(R"({"objects": [{"name": "A", "components": [
        {"type": "SphereCollider", "fields": {"radius": 1}}, {"type": "BoxCollider"},
        {"type": "SphereCollider", "fields": {"radius": 2}},
        {"type": "Wired", "fields": {"collider": {"path": ".", "component": "SphereCollider", "index": 1}}}]}]})");
    ASSERT_TRUE(load) << load.error;
    const Wired* wired = load.roots[0]->get_component<Wired>();
    ASSERT_NE(wired->collider.get(), nullptr);
    // The field holds a plain Collider, so reading the radius needs a cast. It relies on the
    // reference having named SphereCollider as its component type.
    EXPECT_EQ(static_cast<const platform::SphereCollider*>(wired->collider.get())->radius(), 2.0f);
}

// Each broken file fails with its file, object path and field, and adds nothing to the scene.
TEST(SceneFile, BrokenFilesAreRefusedWithFileObjectAndField) {
    // Every string in expected must occur somewhere in the error, in no fixed order, so the
    // wording around them can change without touching the table.
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> expected;  // substrings of the error
    };
    // Each text has one mistake, and the expected pieces name the nearest object, as in "A/B:" for
    // a child. Some values sit on a limit: 4294967296 is 2 to the 32nd and does not fit a 32-bit
    // int, and 1e39 is above the largest float, about 3.4e38. A scene path may not use a prefab's
    // own root name once the instance is renamed, so "guard/gun" finds nothing when the instance
    // is called G. The last case fails only at its third object, after valid ones that must not
    // remain.
    const Case cases[] = {
        {"bad JSON", R"({"objects": [{"name": "A",]})", {"test.json", "not valid JSON"}},
        {"not a document", R"([1, 2])", {"test.json", "must be an object"}},
        {"unknown component type",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Rigidbody"}]}]}]})",
         {"test.json: A/B:", "unknown component type \"Rigidbody\" (did you mean \"RigidBody\"?)"}},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "RigidBody", "fields": {"mas": 3}}]}]})",
         {"test.json: A:", "RigidBody.mas", "no field named \"mas\""}},
        {"wrong value type",
         R"({"objects": [{"name": "A", "components": [{"type": "RigidBody", "fields": {"mass": "heavy"}}]}]})",
         {"test.json: A:", "RigidBody.mass", "expected a number, got a string"}},
        {"wrong type inside a list of records",
         R"({"objects": [{"name": "A", "components": [{"type": "Wired", "fields":
             {"targets": [{"rounds": 1}, {"rounds": 1.5}]}}]}]})",
         {"A:", "Wired.targets[1].rounds", "expected an integer"}},
        {"integer out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "Wired", "fields": {"count": 4294967296}}]}]})",
         {"Wired.count", "out of range"}},
        {"vector of the wrong size",
         R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": [1, 2]}}]}]})",
         {"BoxCollider.size", "expected an array of 3 numbers"}},
        {"dangling path",
         R"({"objects": [{"name": "A", "components": [{"type": "Wired", "fields": {"point": "A/nowhere"}}]}]})",
         {"test.json: A:", "Wired.point", "no object at path \"A/nowhere\""}},
        {"dangling id",
         R"({"objects": [{"name": "A", "components": [{"type": "Wired", "fields": {"other": "#ghost"}}]}]})",
         {"Wired.other", "no object with id \"ghost\""}},
        {"reference to the wrong kind of component",
         R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider"},
             {"type": "Wired", "fields": {"body": "A"}}]}]})",
         {"Wired.body", "has no RigidBody component"}},
        {"named component is not the field's type",
         R"({"objects": [{"name": "A", "components": [{"type": "RigidBody"},
             {"type": "Wired", "fields": {"collider": {"path": "A", "component": "RigidBody"}}}]}]})",
         {"Wired.collider", "RigidBody on \"A\" is not a Collider"}},
        {"reference index beyond the components of its type",
         R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider"},
             {"type": "Wired", "fields": {"collider": {"path": "A", "component": "BoxCollider", "index": 1}}}]}]})",
         {"Wired.collider", "has no BoxCollider component at index 1"}},
        {"reference index without a component type",
         R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider"},
             {"type": "Wired", "fields": {"collider": {"path": "A", "index": 1}}}]}]})",
         {"Wired.collider", "name it in \"component\""}},
        {"ambiguous path",
         R"({"objects": [{"name": "A", "children": [{"name": "n"}, {"name": "n"}],
             "components": [{"type": "Wired", "fields": {"point": "A/n"}}]}]})",
         {"Wired.point", "ambiguous"}},
        {"duplicate id",
         R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         {"test.json: B:", "duplicate id \"x\""}},
        {"missing prefab",
         R"({"objects": [{"name": "A", "children": [{"prefab": "nothing_here"}]}]})",
         {"test.json: A:", "missing prefab \"nothing_here\""}},
        {"prefab including itself",
         R"({"objects": [{"prefab": "loop"}]})",
         {"prefab \"loop\" includes itself"}},
        {"error inside a prefab names the prefab file",
         R"({"objects": [{"prefab": "broken"}]})",
         {"broken.json: broken:", "CapsuleCollider.radius", "placed by test.json"}},
        {"path through a prefab's path",
         R"({"objects": [{"prefab": "guard", "name": "G"}, {"name": "X", "components": [{"type": "Wired",
             "fields": {"point": "guard/gun"}}]}]})",
         {"test.json: X:", "no object at path \"guard/gun\""}},
        {"colour too large to be a number",
         R"({"objects": [{"name": "Man", "humanoid": {"colour": [1e39, 0, 0, 1]}}]})",
         {"test.json: Man:", "humanoid \"colour\" must be [r, g, b, a]"}},
        {"unknown key",
         R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
         {"A:", "unknown key \"postion\""}},
        {"misspelt tag",
         R"({"objects": [{"name": "A", "tag": "Enemy_police"}]})",
         {"A:", "unknown tag \"Enemy_police\""}},
        {"unknown layer",
         R"({"objects": [{"name": "A", "layer": "Enemies"}]})",
         {"A:", "unknown layer \"Enemies\""}},
        {"override of a missing component",
         R"({"objects": [{"prefab": "guard", "components": [{"type": "Camera", "fields": {}}]}]})",
         {"guard:", "no Camera to change"}},
        {"override path to nothing",
         R"({"objects": [{"prefab": "guard", "overrides": [{"path": "gun/stock"}]}]})",
         {"guard:", "no object at path"}},
        {"enabled flag on a component without one",
         R"({"objects": [{"name": "A", "components": [{"type": "RigidBody", "enabled": false}]}]})",
         {"A:", "RigidBody has no enabled flag"}},
        {"wrong shape inside a list",
         R"({"objects": [{"name": "A", "components": [{"type": "MeshCollider", "fields": {"vertices": [[0, 0]]}}]}]})",
         {"MeshCollider.vertices[0]", "expected an array of 3 numbers"}},
        {"a bad object late in the file",
         R"({"objects": [{"name": "A", "components": [{"type": "Wired"}]}, {"name": "B"},
             {"name": "C", "children": [{"name": "D", "components": [{"type": "Wired", "fields": {"speed": null}}]}]}]})",
         {"test.json: C/D:", "Wired.speed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case gives it an empty asset folder and a wake count of zero, so
        // one case cannot affect the next.
        SceneFileFixture f;
        // These prefabs are written for all cases, though only a few name them: loop contains
        // itself, broken puts a string where a number belongs, and guard is valid so that the
        // mistake lies in the scene using it.
        f.write_prefab("loop", R"({"object": {"name": "loop", "children": [{"prefab": "loop"}]}})");
        f.write_prefab("broken", R"({"object": {"name": "broken",
            "components": [{"type": "CapsuleCollider", "fields": {"radius": "wide"}}]}})");
        f.write_prefab("guard", k_guard_prefab);
        // Taken just before the load, so the comparison below does not depend on what the test
        // world puts in the scene by itself.
        const std::size_t objects_before = f.scene().object_count();
        const auto load = f.load(c.text);
        EXPECT_FALSE(load);
        // Checks go on after a mismatch, so one run reports all the missing pieces together with
        // the full error.
        for (const std::string& piece : c.expected)
            EXPECT_NE(load.error.find(piece), std::string::npos)
                << "error: " << load.error << "\nmissing: " << piece;
        EXPECT_TRUE(load.roots.empty());
        EXPECT_EQ(f.scene().object_count(), objects_before);
        // Objects built before the mistake was found must be gone without ever having woken, since
        // an awake call could have effects that removal does not undo.
        EXPECT_EQ(Wired::awakened, 0);
    }
}

// Uses a bare registry instead of the fixture's, so it holds the platform types alone and Wired is
// not yet registered when its altered copy is offered.
TEST(SceneFile, RegistryIsClosedAndRefusesAClashingName) {
    platform::ComponentRegistry registry;
    platform::register_platform_components(registry);
    for (const char* name :
         {"RigidBody",       "CapsuleCollider", "BoxCollider", "SphereCollider", "MeshCollider",
          "HingeJoint",      "ConeTwistJoint",  "Camera",      "Light",          "MeshRenderer",
          "ParticleEffect",  "AudioSource",     "Animator",    "Humanoid",       "NavMeshAgent",
          "NavMeshObstacle", "Canvas",          "UiRect",      "Image",          "Text",
          "Button",          "PointerTrigger",  "TouchButton", "TouchJoystick"})
        EXPECT_NE(registry.find(name), nullptr) << name;
    // Transform is not a component a file can list; objects set it through their own position,
    // rotation and scale keys.
    EXPECT_EQ(registry.find("Transform"), nullptr);
    EXPECT_EQ(registry.find("rigidbody"), nullptr);  // names are exact
    const std::size_t size = registry.size();
    // Adding a type that is already registered changes nothing, so the size stays the same.
    registry.add<platform::RigidBody>();
    EXPECT_EQ(registry.size(), size);
    // Works on a copy, because type_info_of gives the one shared description of Wired and renaming
    // that would affect other tests. The copy is a different type under a taken name, so add must
    // refuse it and leave the first entry in place.
    platform::TypeInfo impostor = platform::type_info_of<Wired>();
    impostor.name = "RigidBody";
    EXPECT_FALSE(registry.add(impostor));
    EXPECT_EQ(registry.find("RigidBody"), &platform::type_info_of<platform::RigidBody>());
}

// Covers lookup by bare name, where "small" stands for scenes/small.json below the loader's
// folder, and then the asset folder taken from the environment.
TEST(SceneFile, FilesAreFoundUnderTheAssetFolder) {
    SceneFileFixture f;
    f.write_scene("small", R"({"objects": [{"name": "From file"}]})");
    const auto load = f.loader().load_scene(f.scene(), "small");
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.roots[0]->name(), "From file");
    const auto missing = f.loader().load_scene(f.scene(), "absent");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("absent.json"), std::string::npos) << missing.error;

    const char* saved = std::getenv("BOROUGH_ASSET_DIR");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv. From
    // here on saved is only tested for null, which tells an unset variable from an empty one.
    const std::string restore = saved ? saved : "";
    setenv("BOROUGH_ASSET_DIR", f.assets().c_str(), 1);
    EXPECT_EQ(platform::asset_folder(), f.assets());
    EXPECT_EQ(platform::asset_path("prefabs/x.json"), f.assets() / "prefabs/x.json");
    // The folder must be worked out anew on each call: the same process saw the temporary folder a
    // moment ago and must now fall back to one named assets.
    setenv("BOROUGH_ASSET_DIR", "", 1);  // empty reads as unset
    EXPECT_EQ(platform::asset_folder().filename(), "assets");
    // The environment belongs to the whole process, so it is put back for later tests, and a
    // variable that was unset is removed rather than left empty. The checks above use EXPECT, so a
    // mismatch there still reaches this point.
    if (saved) {
        setenv("BOROUGH_ASSET_DIR", restore.c_str(), 1);
    } else {
        unsetenv("BOROUGH_ASSET_DIR");
    }
}

}  // namespace

namespace {

// Every single-byte corruption of a valid file either still loads or is refused cleanly, never
// crashes and never leaves objects behind.
TEST(SceneFile, CorruptedBytesAreRefusedCleanly) {
    SceneFileFixture f;
    f.write_prefab("guard", k_guard_prefab);
    // Mixes a prefab, an override, ids, paths and nested records, so that a changed byte can hit
    // the JSON syntax, a key, a name, a number or a reference.
    const std::string valid = R"({"objects": [
      {"prefab": "guard", "name": "G", "id": "g", "overrides": [{"path": "gun", "id": "gun"}],
       "components": [{"type": "Wired", "fields": {"count": 2}}]},
      {"name": "A", "layer": "Enemy", "position": [1, 2, 3], "components": [
        {"type": "Wired", "fields": {"other": "#g", "point": "G/gun/muzzle", "targets": [{"rounds": 1}],
                                     "body": {"id": "g", "component": "RigidBody"}, "speed": 0.5}}]}]})";
    // The unchanged text must load first; otherwise the refusals below would say nothing about the
    // altered byte.
    ASSERT_TRUE(f.load(valid));
    // Characters with a meaning in JSON or in references, an ordinary digit and letter, and a zero
    // byte. The zero byte stays inside the text, since std::string and string_view carry their
    // length and do not stop at it.
    const char replacements[] = {'"', '{', ']', '0', 'x', '/', '#', '\0'};
    int refused = 0;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        for (char c : replacements) {
            // Replacing a byte with itself would leave the valid text, so that combination is
            // skipped.
            if (valid[i] == c) continue;
            std::string broken = valid;
            broken[i] = c;
            // Counted again for each attempt, because the scene is shared by the whole loop and
            // objects from loads that succeed stay in it.
            const std::size_t before = f.scene().object_count();
            const auto load = f.load(broken);
            // Some changes leave a valid file, such as turning the count 2 into 0, so success is
            // accepted and only refusals are checked further.
            if (load) continue;
            ++refused;
            EXPECT_FALSE(load.error.empty());
            EXPECT_EQ(f.scene().object_count(), before) << broken;
        }
    }
    // Guards against a loop that proves nothing: if every altered text loaded, none of the checks
    // on refusals would have run.
    EXPECT_GT(refused, 0);
}

}  // namespace
