/*
 * Checks which speed a body is given when its transform is moved, and how surface materials act on
 * bodies in contact. The motion tests write a position, run a step of 0.02 s and compare the
 * resulting velocity or impact with distance over time, separating ordinary moves from jumps. The
 * material tests start with the rule that combines two surfaces and then watch it at work on a
 * pushed car and a dropped ball. The last test covers a mesh collider placed below a rigid body.
 */
#include <glm/gtc/quaternion.hpp>

#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, a_kinematic_jump_no_step_could_make_pushes_nothing_and_reports_no_speed) {
    platform::GameObject& car = box("car", Vec3(20, 0, 0), Vec3(4, 1.5f, 2));
    platform::RigidBody& car_body = body(car, 1200.0f, false);
    Listener& listener = listen(car);
    platform::GameObject& pusher = box("pusher", Vec3(0, 0, 0), Vec3(1, 1, 1));
    body(pusher).set_is_kinematic(true);
    steps(2);
    // The pusher's right face lands at x = 18.2, 0.2 m inside the car's side at 18, so a contact
    // does arise. Read as motion, 17.7 m in one step would be 885 m/s.
    pusher.transform().set_position(Vec3(17.7f, 0, 0));  // 20 m in one step, into the car's side
    steps(3);
    // The bound is not zero because pushing the overlap apart may itself give the car some speed.
    EXPECT_LT(glm::length(car_body.velocity()), 5.0f) << "a teleport is not a 1000 m/s hit";
    ASSERT_FALSE(listener.other_velocities.empty());
    EXPECT_LT(glm::length(listener.other_velocities.front()), 1.0f);

    // A real push at walking pace still moves the car and reports its speed.
    for (int i = 0; i < 25; ++i) {
        // 0.04 m in a step of 0.02 s is the 2 m/s expected below. Position and step must
        // alternate, since the speed comes from the move made in each step.
        pusher.transform().set_position(pusher.transform().position() + Vec3(0.04f, 0, 0));
        steps(1);
    }
    EXPECT_NEAR(pusher.get_component<platform::RigidBody>()->velocity().x, 2.0f, 1e-3f);
    EXPECT_GT(car_body.velocity().x, 0.5f);
}

// A dynamic body stepped into another by its transform strikes with the speed of that step, unless
// the step is marked as a jump (the player's lunge at the character it fights).
TEST_F(PhysicsTest, a_dynamic_body_moved_by_a_marked_jump_strikes_with_no_speed) {
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked as a jump" : "a plain move");
        platform::GameObject& target = box("target", Vec3(0, 0.5f, 3), Vec3(1, 1, 1));
        body(target, 70.0f, false);
        Listener& listener = listen(target);
        platform::GameObject& mover = box("mover", Vec3(0, 0.5f, 1.6f), Vec3(0.6f, 0.6f, 0.6f));
        platform::RigidBody& mover_body = body(mover, 70.0f, false);
        mover_body.set_use_gravity(false);
        steps(2);
        // The mover's front face goes from z = 1.9 to 2.6, past the target's face at 2.5. As a
        // plain move that is 0.7 / 0.02 = 35 m/s, well above the 20 asked for below.
        mover.transform().set_position(Vec3(0, 0.5f, 2.3f));  // 0.7 m in one step, into the target
        // The mark is set after the position is written but before the step that carries out the
        // move.
        if (marked) mover_body.mark_next_move_as_jump();
        steps(2);
        // The listener fills both of its lists in the same callback, so this check also guards the
        // collisions.front() calls below.
        ASSERT_FALSE(listener.other_velocities.empty());
        if (marked)
            EXPECT_LT(glm::length(listener.collisions.front().impact_velocity), 1.0f);
        else
            EXPECT_GT(glm::length(listener.collisions.front().impact_velocity), 20.0f);
        platform::destroy(target);
        platform::destroy(mover);
        steps(1);
    }
}

// A bone animated kinematically is let go (turned dynamic). With its collider on it is simulated and
// keeps its own recent motion; with it off it was out of the simulation and moves on as the character
// carrying it did. A jump just before the switch gives no velocity either way.
TEST_F(PhysicsTest, a_body_turned_dynamic_starts_with_its_animated_motion_never_a_teleports) {
    struct Case {
        const char* what;
        bool collider_on;
        float last_move;  // metres along x in the last animated step
        float expected_speed;
    };
    // The usual move of 0.03 m per step is 1.5 m/s. After a jump the expected speed is 0 and not
    // 1.5, so the walk before it must not show through either.
    const Case cases[] = {
        {"walking bone, simulated", true, 0.03f, 1.5f},
        {"walking character, bone out of the simulation", false, 0.03f, 1.5f},
        {"bone jumped 2 m, simulated", true, 2.0f, 0.0f},
        {"character jumped 2 m, bone out of the simulation", false, 2.0f, 0.0f},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        // z advances inside this call, so the bone below uses the new value. Characters stand 5 m
        // apart and cannot touch those of earlier cases, which are left in place.
        platform::GameObject& character = object(c.what, Vec3(0, 10, z += 5.0f));
        body(character, 70.0f, false);
        platform::GameObject& bone = sphere("bone", Vec3(0, 11, z), 0.1f, &character.transform());
        bone.get_component<platform::Collider>()->set_enabled(c.collider_on);
        platform::RigidBody& b = body(bone, 1.0f, false);
        b.set_is_kinematic(true);
        // The animation moves the bone when simulated; the walk moves the whole character otherwise.
        platform::Transform& moved = c.collider_on ? bone.transform() : character.transform();
        // Five even steps give the body a steady motion before the last move, which either
        // continues it or breaks it.
        for (int i = 0; i < 5; ++i) {
            moved.set_position(moved.position() + Vec3(0.03f, 0, 0));
            steps(1);
        }
        moved.set_position(moved.position() + Vec3(c.last_move, 0, 0));
        steps(1);
        // The switch comes after the step that took in the last move, and the velocity is read one
        // step later.
        b.set_is_kinematic(false);
        steps(1);
        EXPECT_NEAR(b.velocity().x, c.expected_speed, 0.05f) << c.what;
    }
}

TEST(PhysicsMaterials, pair_rules_combine_by_the_stronger_rule) {
    using platform::PhysicsCombine;
    struct Case {
        PhysicsCombine a, b;
        float expected;  // for values 0.2 and 0.8
    };
    // The stronger rule applies to both values: minimum wins over average (0.2), multiply over
    // minimum (0.2 * 0.8 = 0.16) and maximum over minimum (0.8). How multiply and maximum rank
    // against each other is not covered.
    const Case cases[] = {
        {PhysicsCombine::average, PhysicsCombine::average, 0.5f},
        {PhysicsCombine::average, PhysicsCombine::minimum, 0.2f},
        {PhysicsCombine::multiply, PhysicsCombine::minimum, 0.16f},
        {PhysicsCombine::minimum, PhysicsCombine::maximum, 0.8f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(platform::combine_material(0.2f, c.a, 0.8f, c.b), c.expected, 1e-6f);
        EXPECT_NEAR(platform::combine_material(0.8f, c.b, 0.2f, c.a), c.expected, 1e-6f) << "symmetric";
    }
}

// A 1200 kg car resting on four wheel spheres, pushed by 2000 N for one second.
TEST_F(PhysicsTest, wheel_friction_decides_whether_a_driving_force_moves_a_car) {
    struct Case {
        const char* what;
        float wheel_friction;
        platform::PhysicsCombine wheel_rule;
        float ground_friction;
        platform::PhysicsCombine ground_rule;
        bool moves;
    };
    using platform::PhysicsCombine;
    // With gravity at about 9.8 the car weighs some 11,800 N, so 2000 N is held from a friction of
    // about 0.17 upwards. Averaging gives 0.25 and 0.3, and maximum gives 0.6, all of which hold.
    // The minimum of 0 and 0.6 is 0, and the car slides.
    const Case cases[] = {
        {"default surfaces grip", 0.25f, PhysicsCombine::average, 0.25f, PhysicsCombine::average, false},
        {"frictionless wheels on an averaging rule still grip a rough road at 0.3", 0.0f,
         PhysicsCombine::average, 0.6f, PhysicsCombine::average, false},
        {"frictionless minimum-rule wheels slide", 0.0f, PhysicsCombine::minimum, 0.6f,
         PhysicsCombine::average, true},
        {"a maximum-rule road grips even those", 0.0f, PhysicsCombine::minimum, 0.6f, PhysicsCombine::maximum,
         false},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        z += 20.0f;
        platform::GameObject& ground =
            box(std::string("ground ") + c.what, Vec3(0, -0.5f, z), Vec3(100, 1, 10));
        ground.get_component<platform::Collider>()->friction = c.ground_friction;
        ground.get_component<platform::Collider>()->friction_combine = c.ground_rule;
        platform::GameObject& car = object(c.what, Vec3(0, 0.4f, z));
        for (const Vec3 at : {Vec3(-1, 0, -1.5f), Vec3(1, 0, -1.5f), Vec3(-1, 0, 1.5f), Vec3(1, 0, 1.5f)}) {
            // The wheel's centre is one radius above the ground's top at y = 0, so the car starts
            // in contact instead of dropping. The wheels have no bodies of their own and are fixed
            // parts of the car's.
            platform::GameObject& wheel = sphere("wheel", Vec3(0, 0.4f, z) + at, 0.4f, &car.transform());
            wheel.get_component<platform::Collider>()->friction = c.wheel_friction;
            wheel.get_component<platform::Collider>()->friction_combine = c.wheel_rule;
        }
        platform::RigidBody& b = body(car, 1200.0f);
        // The wheels cannot turn on their own, so with rotation frozen the car can neither tip nor
        // roll and any movement is sliding.
        b.set_freeze_rotation(true);
        steps(25);  // settle
        const float start = car.transform().position().x;
        for (int i = 0; i < 50; ++i) {
            // The force acts for one step only and has to be added again in each of the 50 steps
            // that make up the second.
            b.add_force(Vec3(2000, 0, 0));
            steps(1);
        }
        const float moved = car.transform().position().x - start;
        if (c.moves) {
            // Without friction the distance is half the acceleration times one second squared: 0.5
            // * 1.67, about 0.83 m.
            EXPECT_NEAR(moved, 0.5f * 2000.0f / 1200.0f, 0.1f) << c.what;
        } else {
            EXPECT_LT(std::abs(moved), 0.01f) << c.what;
        }
    }
}

TEST_F(PhysicsTest, bounciness_sends_a_dropped_ball_back_up) {
    struct Case {
        float bounciness;
        bool bounces;
    };
    float x = 0.0f;
    for (const Case c : {Case{0.0f, false}, Case{0.9f, true}}) {
        x += 10.0f;
        platform::GameObject& floor = box("floor", Vec3(x, -0.5f, 0), Vec3(4, 1, 4));
        floor.get_component<platform::Collider>()->bounciness = c.bounciness;
        platform::GameObject& ball = sphere("ball", Vec3(x, 2.5f, 0), 0.5f);
        // Ball and floor carry the same value, so neither surface brings in a default of its own.
        ball.get_component<platform::Collider>()->bounciness = c.bounciness;
        body(ball);
        float lowest = 10.0f;
        float highest_after = 0.0f;
        for (int i = 0; i < 120; ++i) {
            steps(1);
            const float y = ball.transform().position().y;
            if (y < lowest) lowest = y;
            // Heights count only once the ball has come down near its resting height of 0.5;
            // otherwise the drop from 2.5 would pass for a bounce. It also starts at 0, so a ball
            // that never lands fails the bouncing case.
            if (lowest < 0.6f) highest_after = std::max(highest_after, y);
        }
        // The ball falls 2 m. Keeping 0.9 of its speed it would rise about 0.81 * 2 = 1.6 m, to a
        // height near 2.1, while a dead ball stays at 0.5.
        EXPECT_EQ(highest_after > 1.5f, c.bounces) << "bounciness " << c.bounciness << ": " << highest_after;
    }
}

TEST_F(PhysicsTest, a_mesh_collider_under_a_body_is_refused_with_the_objects_named) {
    platform::GameObject& car = box("car", Vec3(0, 0, 0), Vec3(1, 1, 1));
    body(car, 1.0f, false);
    // The shell has no body of its own, but as a child of the car it would have to move with the
    // car's body. The refusal is logged when the mesh is set, before any step.
    platform::GameObject& shell = object("shell", Vec3(0, 0, 3), &car.transform());
    shell.add_component<platform::MeshCollider>().set_mesh({Vec3(-2, -2, 0), Vec3(2, -2, 0), Vec3(0, 2, 0)},
                                                           {0, 1, 2});
    EXPECT_TRUE(world.log().contains(
        "mesh collider on \"shell\": a mesh cannot move with the rigid body on \"car\""));
    steps(1);
    platform::RaycastHit hit;
    ASSERT_TRUE(physics.raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), 20.0f, hit));
    EXPECT_EQ(&hit.collider->game_object(), &car) << "the body's box still counts, the mesh nothing";
    EXPECT_FALSE(physics.raycast(Vec3(1, 1, 10), Vec3(0, 0, -1), 6.5f, hit));
}

}  // namespace
}  // namespace physics_test
