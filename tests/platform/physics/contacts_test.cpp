/*
 * Checks which trigger and collision callbacks arrive, on which objects and how often. Listeners
 * write a line for each callback into a shared journal, such as "zone: enter car", with the hearer
 * first and the other collider's object second. The tests move, disable or relayer objects, step
 * the world, and compare the journal's lines and its size, the size catching callbacks nobody
 * expected. Two layer tests judge contact by the height at which a body comes to rest instead.
 */
#include <algorithm>

#include "physics_fixture.h"
#include "platform/core/world.h"

namespace physics_test {
namespace {

using platform::Collider;
using Strings = std::vector<std::string>;

// Matches whole lines only, so "enter part1" is not found inside a longer name.
int count(const Strings& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class ContactTest : public PhysicsTest {
protected:
    // A trigger box with a listener on it, so that its own enters and exits reach the journal.
    platform::GameObject& zone(const std::string& name, Vec3 position, Vec3 size) {
        platform::GameObject& o = box(name, position, size);
        o.get_component<Collider>()->set_is_trigger(true);
        listen(o);
        return o;
    }
};

TEST_F(ContactTest, a_car_with_three_colliders_entering_a_volume_gives_three_enters_once) {
    zone("theft zone", Vec3(0, 0, 0), Vec3(10));
    platform::GameObject& car = object("car", Vec3(30, 0, 0));
    body(car, 1000.0f, false).set_is_kinematic(true);
    for (int i = 0; i < 3; ++i)
        box("part" + std::to_string(i), Vec3(30.0f + i, 0, 0), Vec3(0.8f), &car.transform());
    steps(2);
    EXPECT_TRUE(journal.empty());
    // Moving the root carries the three parts to x = 0, 1 and 2, all inside the volume's half-size
    // of 5.
    car.transform().set_position(Vec3(0, 0, 0));
    steps(5);
    EXPECT_EQ(count(journal, "theft zone: enter part0"), 1);
    EXPECT_EQ(count(journal, "theft zone: enter part1"), 1);
    EXPECT_EQ(count(journal, "theft zone: enter part2"), 1);
    // Five steps inside give no repeats, and the car's root, which has no collider, adds no line
    // of its own.
    EXPECT_EQ(journal.size(), 3u);
    car.transform().set_position(Vec3(30, 0, 0));
    steps(2);
    EXPECT_EQ(count(journal, "theft zone: exit part1"), 1);
    EXPECT_EQ(journal.size(), 6u);
}

TEST_F(ContactTest, a_trigger_pair_needs_a_body_on_one_side_and_trigger_trigger_pairs_count) {
    zone("static volume", Vec3(0, 0, 0), Vec3(4));
    // The wall overlaps the volume from the start, so only the lack of a body can keep this pair
    // silent.
    platform::GameObject& wall = box("static wall", Vec3(0, 0, 0), Vec3(1));  // inside the volume, no body
    listen(wall);
    platform::GameObject& player = object("player", Vec3(0, 0, 0));
    body(player, 1.0f, false).set_is_kinematic(true);
    auto& own_volume = player.add_component<platform::SphereCollider>();
    own_volume.set_is_trigger(true);
    listen(player);
    steps(2);
    EXPECT_EQ(count(journal, "static volume: enter static wall"), 0) << "static against static never meets";
    EXPECT_EQ(count(journal, "static volume: enter player"), 1) << "trigger against a kinematic trigger";
    EXPECT_EQ(count(journal, "player: enter static volume"), 1);
    EXPECT_EQ(count(journal, "player: enter static wall"), 1) << "the moving trigger notices static geometry";
    EXPECT_EQ(count(journal, "static wall: enter player"), 1);
}

TEST_F(ContactTest, exit_fires_when_the_inside_collider_is_disabled_deactivated_or_destroyed) {
    struct Case {
        const char* behaviour;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*leave)(platform::GameObject& car);
    };
    const Case cases[] = {
        {"collider disabled",
         [](platform::GameObject& car) { car.get_component<Collider>()->set_enabled(false); }},
        {"object deactivated", [](platform::GameObject& car) { car.set_active(false); }},
        {"object destroyed", [](platform::GameObject& car) { platform::destroy(car); }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        journal.clear();
        // Zones of earlier cases stay in the world; 50 units keep the new car well clear of them.
        x += 50.0f;
        zone("zone", Vec3(x, 0, 0), Vec3(6));
        platform::GameObject& car = box("car", Vec3(x, 0, 0), Vec3(1));
        body(car, 1.0f, false);
        steps(2);
        ASSERT_EQ(journal, (Strings{"zone: enter car"})) << c.behaviour;
        c.leave(car);
        // 0.001 s is shorter than a physics step, so none runs in this frame and the exit has to
        // come from the frame itself. For the destroyed car the line must still carry its name.
        world.step(1, 0.001f);  // the exit must not wait for a physics step
        EXPECT_EQ(journal, (Strings{"zone: enter car", "zone: exit car"})) << c.behaviour;
        // The steps that follow also find the pair gone and must not report it a second time.
        steps(3);
        EXPECT_EQ(journal.size(), 2u) << c.behaviour << ": exactly one exit";
    }
}

TEST_F(ContactTest, callbacks_reach_enabled_behaviours_on_the_collider_and_body_objects_once_each) {
    zone("pickup", Vec3(0, 0, 0), Vec3(2));
    platform::GameObject& player = object("player", Vec3(0, 0, 0));
    body(player, 1.0f, false).set_is_kinematic(true);
    listen(player);
    // The only solid collider of the player is on this child, so the player's own listener can
    // hear the pickup only through the body.
    platform::GameObject& hand = sphere("hand", Vec3(0, 0, 0), 0.3f, &player.transform());
    listen(hand);
    // A second listener on the same object: if it heard the trigger, "player: enter pickup" would
    // be counted twice.
    Listener& sleeping = listen(player);
    sleeping.set_enabled(false);
    steps(2);
    EXPECT_EQ(count(journal, "player: enter pickup"), 1) << "the body's object hears its collider's trigger";
    EXPECT_EQ(count(journal, "hand: enter pickup"), 1);
    // The pickup is told of the collider's object, the hand, and not of the player that owns the
    // body.
    EXPECT_EQ(count(journal, "pickup: enter hand"), 1);
    EXPECT_EQ(journal.size(), 3u) << "the disabled listener hears nothing";
}

TEST_F(ContactTest, collision_enter_gives_the_other_collider_body_contacts_and_its_post_step_velocity) {
    platform::GameObject& ground = box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Listener& ground_ears = listen(ground);
    platform::GameObject& crate = box("crate", Vec3(0, 0.52f, 0), Vec3(1));
    platform::RigidBody& crate_body = body(crate, 50.0f);
    // The crate's underside starts 0.02 above the ground and falls 0.1 in a step, so it strikes at
    // once.
    crate_body.set_velocity(Vec3(0, -5, 0));
    Listener& crate_ears = listen(crate);
    steps(3);
    ASSERT_EQ(count(journal, "crate: hit ground"), 1);
    ASSERT_EQ(count(journal, "ground: hit crate"), 1);
    const platform::Collision& c = crate_ears.collisions.at(0);
    EXPECT_EQ(c.collider, ground.get_component<Collider>());
    // The ground has a collider but no body, so the other body is null here; seen from the ground
    // it is the crate's.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GE(c.contact_count, 1);
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "from the ground towards the crate";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    const platform::Collision& g = ground_ears.collisions.at(0);
    EXPECT_EQ(g.rigidbody, &crate_body);
    // The normal points from the other collider towards the one being told, so the two sides see
    // opposite signs.
    EXPECT_NEAR(g.contacts[0].normal.y, -1.0f, 1e-3f);
    // The crate has landed: the velocity read in the callback is after this step's contact, not -5.
    EXPECT_GT(ground_ears.other_velocities.at(0).y, -1.0f);
    // ... while the impact velocity is the speed it struck with (gravity over the fall added).
    EXPECT_LT(g.impact_velocity.y, -4.9f);
    EXPECT_EQ(c.impact_velocity, Vec3(0.0f)) << "the ground never moves";
    steps(30);
    EXPECT_EQ(count(journal, "crate: hit ground"), 1) << "resting contact does not enter again";
}

TEST_F(ContactTest, the_layer_matrix_and_a_layer_change_decide_contacts_at_once) {
    world.engine().layers().set_name(10, "RagdollLayer");
    world.engine().layers().set_name(11, "Enemy");
    // Set before the objects exist; only the pair 10 and 11 is switched off, so layer 0 still
    // meets the floor.
    physics.set_layer_collision(10, 11, false);
    platform::GameObject& floor = box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    floor.set_layer(11);
    platform::GameObject& bone = sphere("bone", Vec3(0, 1, 0), 0.25f);
    bone.set_layer(10);
    body(bone);
    steps(60);
    EXPECT_LT(bone.transform().position().y, -1.0f) << "falls through a layer it does not collide with";
    bone.transform().set_position(Vec3(0, 1, 0));
    // The bone has been falling for 60 steps; without this it would start again at that speed.
    bone.get_component<platform::RigidBody>()->set_velocity(Vec3(0));
    // The layer changes while the body is live, and the next steps must already use it: the bone
    // now rests one radius up, at 0.25.
    bone.set_layer(0);
    steps(60);
    EXPECT_NEAR(bone.transform().position().y, 0.25f, 0.05f);
}

TEST_F(ContactTest, each_child_of_a_body_collides_by_its_own_layer_also_after_a_change) {
    // A body of two spheres, the lower one (the "foot") on a child object: while the foot's layer
    // collides with the floor the body stands on it; once it does not, the body sinks onto the upper
    // sphere, and back.
    world.engine().layers().set_name(10, "RagdollLayer");
    world.engine().layers().set_name(11, "Enemy");
    physics.set_layer_collision(10, 11, false);
    platform::GameObject& floor = box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    floor.set_layer(11);
    platform::GameObject& torso = sphere("torso", Vec3(0, 1.5f, 0), 0.25f);
    platform::GameObject& foot = sphere("foot", Vec3(0, 0.9f, 0), 0.25f, &torso.transform());
    platform::RigidBody& b = body(torso);
    // Two spheres one above the other would topple; without rotation the height alone tells which
    // one carries the body.
    b.set_freeze_rotation(true);
    steps(90);
    // The foot's centre is 0.6 below the torso's and rests at 0.25, which puts the torso at 0.85.
    EXPECT_NEAR(torso.transform().position().y, 0.85f, 0.05f) << "standing on the foot";
    foot.set_layer(10);
    steps(90);
    // Now the torso's own radius holds it up, with the foot's centre at -0.35, wholly inside the
    // floor.
    EXPECT_NEAR(torso.transform().position().y, 0.25f, 0.05f) << "the foot passes into the floor";
    foot.set_layer(0);
    // The body is lifted before the next step because the foot, which collides again, would
    // otherwise start deep in the floor.
    torso.transform().set_position(Vec3(0, 1.5f, 0));
    b.set_velocity(Vec3(0));
    steps(90);
    EXPECT_NEAR(torso.transform().position().y, 0.85f, 0.05f) << "standing on the foot again";
}

TEST_F(ContactTest, a_volume_keeps_a_body_that_falls_asleep_inside_it) {
    zone("zone", Vec3(0, 1, 0), Vec3(6, 2, 6));
    box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    platform::GameObject& crate = box("crate", Vec3(0, 0.5f, 0), Vec3(1));
    platform::RigidBody& b = body(crate, 1.0f);
    // The crate is inside the volume from the start, and 200 steps give it 4 s to settle and
    // sleep.
    steps(200);
    EXPECT_TRUE(b.is_sleeping());
    // Falling asleep must not read as leaving, so there is no exit and no second enter. The ground
    // touches the volume too but gives no line, as neither has a body.
    EXPECT_EQ(journal, (Strings{"zone: enter crate"}));
}

}  // namespace
}  // namespace physics_test
