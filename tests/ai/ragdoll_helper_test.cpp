// A character's ragdoll: falling when struck or killed, lying without flying off or sinking, and
// blending back into a get-up under the hips, turned the way the body lies.

#include <gtest/gtest.h>

#include <cmath>

#include "ai/ragdoll_fixture.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/physics/joint.h"

namespace {

using ai::RagdollState;
using ai_test::CharacterSetup;
using ai_test::Vec3;
using platform::HumanBone;

// Takes whole characters through falls and recoveries in a running world and reads back their
// state, bones and components. A ragdoll starts from lethal damage, a vehicle strike or
// set_ragdolled(true); time then runs until it gets up, dies or returns from the pool. A get-up
// goes from ragdolled through blendToAnim to animated, and needs stepped time to finish. A check
// placed straight after a call, with no step between, shows what that call does at once.
class RagdollHelperTest : public ai_test::RagdollTest {
protected:
    // An empty list gives false, so a ragdoll that found no bodies cannot pass as a falling one.
    // bone_colliders_on treats an empty collider list the same way.
    bool bones_dynamic(ai::RagdollHelper& r) {
        for (const auto& body : r.components)
            if (body->is_kinematic()) return false;
        return !r.components.empty();
    }
    bool bone_colliders_on(ai::RagdollHelper& r) {
        for (const auto& collider : r.colliders)
            if (!collider->enabled()) return false;
        return !r.colliders.empty();
    }
    // Bend of a knee in degrees about the thigh's +X: positive swings the shin backwards.
    float knee_bend(ai::RagdollHelper& r, HumanBone upper, HumanBone lower) {
        // The inverse takes out the thigh's own rotation, so the angle stays the same however the
        // whole body is tumbling.
        const platform::Quat relative =
            platform::inverse(bone(r, upper).rotation()) * bone(r, lower).rotation();
        const Vec3 shin = relative * Vec3(0.0f, -1.0f, 0.0f);
        // A straight leg leaves the shin at (0, -1, 0), giving atan2(0, 1) = 0. A shin swung back
        // to (0, 0, -1) gives atan2(1, 0), or 90 degrees once multiplied by 57.29578.
        return std::atan2(-shin.z, -shin.y) * 57.29578f;
    }
};

TEST_F(RagdollHelperTest, StartUpLeavesTheRagdollAsleepUnderTheAnimatedBody) {
    ai::RagdollHelper& r = ragdoll_character({});
    EXPECT_TRUE(r.not_first_time);
    EXPECT_EQ(r.state, RagdollState::animated);
    EXPECT_FALSE(r.ragdolled());
    EXPECT_GE(r.components.size(), 10u);
    for (const auto& body : r.components)
        EXPECT_TRUE(body->is_kinematic());
    for (const auto& collider : r.colliders)
        EXPECT_FALSE(collider->enabled());
    // Root and bones hold opposite roles: while animated, the root body is dynamic and its capsule
    // is on, with the bones kinematic and their colliders off. A fall swaps all four.
    EXPECT_FALSE(r.m_rigidbody->is_kinematic());
    EXPECT_TRUE(r.enemy_collider->enabled());
    // The root itself is the first entry, so a count above 21 means at least 21 transforms besides
    // it.
    EXPECT_EQ(r.bodyParts.front().transform.get(), &r.transform());
    EXPECT_GT(r.bodyParts.size(), 21u);
}

TEST_F(RagdollHelperTest, AShotThatKillsDropsARagdollThatNeitherFliesOffNorSinksAndPoolsIt) {
    ai::RagdollHelper& r = ragdoll_character({.position = Vec3(2.0f, 0.0f, 0.0f)}, 60);
    world.step(30);  // walking, not standing still at the rest pose
    // 60 health survives the first 40 with 20 left, and the second 40 is more than remains. The
    // same call thus shows both outcomes on one character.
    r.health_system->health_system_ai_ragdoll(40);
    EXPECT_FALSE(r.ragdolled()) << "a shot survived only plays its hit reaction";
    EXPECT_TRUE(r.enemy_script->enabled());
    EXPECT_TRUE(r.enemy_collider->enabled());

    r.health_system->health_system_ai_ragdoll(40);
    EXPECT_EQ(r.state, RagdollState::ragdolled);
    EXPECT_TRUE(bones_dynamic(r));
    EXPECT_TRUE(bone_colliders_on(r));
    EXPECT_FALSE(r.enemy_script->enabled());
    EXPECT_FALSE(r.enemy_collider->enabled());
    EXPECT_FALSE(r.anim->enabled());
    EXPECT_EQ(r.game_object().layer(), content::project_layer("RagdollLayer"));
    EXPECT_TRUE(r.m_rigidbody->is_kinematic());

    // Bones pushed apart by overlapping colliders or strained joints would be fastest right after
    // the switch, so the speed is read after a single step, before damping or the ground can hide
    // it.
    world.step();
    EXPECT_LT(fastest_bone(r), 15.0f) << "one step after the shot";
    // With the step above this stops just short of 5 s, the last moment to inspect the body at
    // rest before the next 0.3 s takes it past the pooling time.
    world.run_for(4.8f);
    EXPECT_GT(lowest_bone(r), 0.0f) << "every bone above the ground";
    EXPECT_LT(fastest_bone(r), 0.5f) << "lying still";
    EXPECT_TRUE(r.game_object().active_self());
    world.run_for(0.3f);
    EXPECT_FALSE(r.game_object().active_self()) << "back in the pool 5 s after the death";
}

// Speeds and what each does to a character of 100 health: harm, when the fall ends, offences.
TEST_F(RagdollHelperTest, AVehicleStrikeHarmsByItsSpeedAndTheBodyGetsUpOrDiesWhereItLies) {
    struct Case {
        float speed;
        bool falls;
        int health_after;  // once the fall has ended
        float lies_for;    // seconds as a ragdoll
        int offences;
    };
    // Neighbouring speeds close in on the limits: 7.0 leaves the character standing and 7.5 fells
    // it, 29.9 costs 30 health and 30.0 kills. Between those, 10 m/s costs 15 (100 to 85) and 18
    // m/s costs 30 (100 to 70).
    const Case cases[] = {
        {5.0f, false, 100, 0.0f, 0}, {7.0f, false, 100, 0.0f, 0}, {7.5f, true, 85, 3.0f, 1},
        {10.0f, true, 85, 3.0f, 1},  {18.0f, true, 70, 3.0f, 1},  {29.9f, true, 70, 3.0f, 1},
        {30.0f, true, 0, 5.0f, 1},   {45.0f, true, 0, 5.0f, 1},
    };
    traffic::AI_Manager& manager = world.create("Manager").add_component<traffic::AI_Manager>();
    world.step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // Building the character and the car each raises made_ by one. With made_ at n the
        // character stands at x = 3n - 12 and its car at 3n - 9, so successive characters are 6 m
        // apart. The car need not touch anyone, as struck_by is called directly.
        ai::RagdollHelper& r = ragdoll_character({.position = Vec3(made_ * 3.0f - 12.0f, 0.0f, 5.0f)});
        platform::Collider& body = car(Vec3(made_ * 3.0f - 12.0f, 0.7f, 9.0f));
        // The count is static and carries over from case to case, so only the difference across
        // this one strike is compared.
        const auto before = traffic::AI_Manager::offences_reported;
        r.struck_by(body, c.speed);
        EXPECT_EQ(r.ragdolled(), c.falls);
        EXPECT_EQ(traffic::AI_Manager::offences_reported - before, c.offences);
        if (!c.falls) {
            EXPECT_TRUE(r.enemy_script->enabled());
            continue;
        }
        // Health is still 100 just before the fall ends, even for a deadly strike: the harm is
        // booked when the fall ends, not at the impact. At 10 m/s that means 100 at 2.9 s and 85
        // at 3.1 s.
        world.run_for(c.lies_for - 0.1f);
        EXPECT_EQ(r.state, RagdollState::ragdolled);
        EXPECT_EQ(r.health_system->health, 100);
        world.run_for(0.2f);
        EXPECT_EQ(r.health_system->health, c.health_after);
        if (c.health_after > 0) {
            EXPECT_EQ(r.state, RagdollState::blendToAnim) << "gets up";
            // The get-up began no more than about 0.2 s earlier, and another 0.6 s is enough for
            // the blend to finish and hand the body back to the brain.
            world.run_for(0.6f);
            EXPECT_EQ(r.state, RagdollState::animated);
            EXPECT_TRUE(r.enemy_script->enabled());
            EXPECT_EQ(r.health_system->health, c.health_after) << "the brain back on heals nothing";
            EXPECT_FALSE(r.m_rigidbody->is_kinematic());
            EXPECT_EQ(r.game_object().layer(), content::project_layer("Enemy"));
        } else {
            EXPECT_EQ(r.state, RagdollState::ragdolled) << "dies where it lies";
            EXPECT_FALSE(r.enemy_collider->enabled());
            // Death only starts when the fall ends, so the switch-off to the pool is still waiting
            // at this point.
            EXPECT_TRUE(r.health_system->is_invoking("Enemy_Off"));
        }
        r.game_object().set_active(false);
    }
    (void)manager;
}

TEST_F(RagdollHelperTest, ACarResetsTheKindByTagAndTheAlarmGoesToTheDriverOrElseThePlayer) {
    for (const bool driven : {false, true}) {
        SCOPED_TRACE(driven);
        // Kind and tag disagree on purpose: the character starts as a civilian tagged as a
        // gangster, so the kind checked below can only have come from the tag.
        ai::RagdollHelper& r = ragdoll_character({.kind = ai::AI_Types::Civilian_AI,
                                                  .tag = "Enemy_Gangster",
                                                  .position = Vec3(driven ? 4.0f : -4.0f, 0.0f, 0.0f)});
        r.enemy_script->can_fight = true;
        platform::GameObject* script = nullptr;
        platform::Collider& body = car(Vec3(driven ? 4.0f : -4.0f, 0.7f, 4.0f), &script);
        // The driver object exists in both rounds but is attached to the car only in the driven
        // one, so the other round shows that an unattached driver is not picked as the target.
        platform::GameObject& driver = world.create("Driver");
        if (driven) script->get_component<traffic::main_car_ai_script>()->Player_Driver = &driver;
        r.struck_by(body, 12.0f);
        ai::EnemySubscribe& brain = *r.enemy_script;
        EXPECT_EQ(brain.types_of_ai, ai::AI_Types::Gangster_AI) << "the kind its tag names";
        EXPECT_EQ(brain.ai_behaviour_action, ai::AI_Behaviour_Actions::Melee_Fight_and_shooting);
        EXPECT_EQ(brain.target.get(), driven ? &driver.transform() : &player->transform());
    }
}

TEST_F(RagdollHelperTest, AStrikeByARealMovingBodyKnocksTheCharacterDown) {
    ai::RagdollHelper& r = ragdoll_character({.position = Vec3(0.0f, 0.0f, 0.0f)});
    platform::Collider& body = car(Vec3(0.0f, 0.8f, 6.0f));
    platform::RigidBody& car_body = *body.attached_rigid_body();
    // The fixture's car is kinematic; as a dynamic body it travels by its velocity and reaches the
    // character through a real contact. Without gravity it keeps its height, the 1.4 m box riding
    // 0.1 m above the ground (0.8 - 0.7).
    car_body.set_is_kinematic(false);
    car_body.set_use_gravity(false);
    car_body.set_velocity(Vec3(0.0f, 0.0f, -12.0f));
    // The car's nose starts at z = 6 - 2.1 = 3.9 and the capsule's front is at 0.3. The 3.6 m gap
    // takes 0.3 s at 12 m/s, well inside these 30 steps of about half a second.
    world.step(30);
    EXPECT_TRUE(r.ragdolled());
    EXPECT_FALSE(r.enemy_script->enabled());
}

// Lying face up (hips facing the sky) or face down picks the get-up.
TEST_F(RagdollHelperTest, TheGetUpFollowsTheWayTheBodyLies) {
    struct Case {
        float hips_pitch;  // degrees about +X: -90 turns the hips' forward up
        const char* bool_set;
        const char* bool_clear;
    };
    const Case cases[] = {{-90.0f, "GetUpFromBack", "GetUpFromBelly"},
                          {90.0f, "GetUpFromBelly", "GetUpFromBack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bool_set);
        ai::RagdollHelper& r = ragdoll_character({.position = Vec3(made_ * 3.0f, 0.0f, 0.0f)});
        r.set_ragdolled(true);
        world.step(20);
        // Turned by hand right before the get-up, with no step between, so physics cannot roll the
        // hips again before the choice is made.
        bone(r, HumanBone::hips).set_rotation(platform::angle_axis(c.hips_pitch, Vec3(1.0f, 0.0f, 0.0f)));
        r.set_ragdolled(false);
        EXPECT_TRUE(r.anim->get_bool(c.bool_set));
        EXPECT_FALSE(r.anim->get_bool(c.bool_clear));
        world.run_for(0.7f);
        EXPECT_FALSE(r.anim->get_bool(c.bool_set)) << "cleared when the blend ends";
    }
}

// The root goes under where the ragdoll's hips lie, on the highest surface below, never below 0.
TEST_F(RagdollHelperTest, TheBlendPlacesTheRootUnderTheHipsOnTheSurfaceBelowNeverUnderZero) {
    platform::GameObject& slab = world.create("Slab");
    // The slab's top is at 0.3 + 0.3 = 0.6 and the pit floor's at -1.5 + 0.5 = -1.0. The character
    // in the pit therefore starts on a real surface below zero, yet its root must end at 0.
    slab.transform().set_position(Vec3(-10.0f, 0.3f, 10.0f));
    slab.transform().set_local_scale(Vec3(8.0f, 0.6f, 8.0f));
    slab.add_component<platform::BoxCollider>();
    platform::GameObject& pit = world.create("PitFloor");
    pit.transform().set_position(Vec3(50.0f, -1.5f, 0.0f));
    pit.transform().set_local_scale(Vec3(10.0f, 1.0f, 10.0f));
    pit.add_component<platform::BoxCollider>();
    struct Case {
        const char* where;
        Vec3 start;
        float ground;  // height the root must end at
    };
    const Case cases[] = {
        {"street", Vec3(8.0f, 0.0f, 8.0f), 0.0f},
        {"raised slab", Vec3(-10.0f, 0.6f, 10.0f), 0.6f},
        {"pit floor under zero", Vec3(50.0f, -1.0f, 0.0f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ai::RagdollHelper& r = ragdoll_character({.position = c.start});
        r.set_ragdolled(true);
        r.throw_body(Vec3(2.0f, 0.0f, 0.0f));  // lands away from where the root stands
        world.run_for(2.0f);
        // Read before the blend starts, because moving the root and posing the skeleton would
        // shift the hips away from where they lay.
        const Vec3 hips = bone(r, HumanBone::hips).position();
        // If the body had stayed over its root, the distance check below would pass even with a
        // root that never moved.
        ASSERT_GT(std::abs(hips.x - r.transform().position().x), 0.5f) << "the body moved off the root";
        r.set_ragdolled(false);
        world.step();
        const Vec3 root = r.transform().position();
        EXPECT_NEAR(root.y, c.ground, 0.02f);
        EXPECT_LT(platform::length(Vec3(root.x - hips.x, 0.0f, root.z - hips.z)), 0.8f);
        EXPECT_TRUE(std::isfinite(r.transform().rotation().w));
        world.run_for(0.6f);
        EXPECT_EQ(r.state, RagdollState::animated);
        r.game_object().set_active(false);
    }
}

TEST_F(RagdollHelperTest, ABodyEndingUprightGivesNoTurnAndNoNaN) {
    ai::RagdollHelper& r = ragdoll_character({});
    const platform::Quat before = r.transform().rotation();
    r.set_ragdolled(true);
    // Head straight above the toes: the lying direction has no horizontal part.
    const Vec3 at = r.transform().position();
    // Toes to head is (0, 1.7, 0), which flattens to a zero vector. Normalizing that would divide
    // by zero and spread NaN through the rotation, so the root has to keep the heading it had.
    bone(r, HumanBone::head).set_position(at + Vec3(0.0f, 1.7f, 0.0f));
    bone(r, HumanBone::left_toes).set_position(at);
    bone(r, HumanBone::right_toes).set_position(at);
    r.set_ragdolled(false);
    world.step(3);
    const platform::Quat after = r.transform().rotation();
    for (float v : {after.x, after.y, after.z, after.w})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_LT(platform::angle_between(before, after), 1.0f);
}

TEST_F(RagdollHelperTest, TheGunAndAimLayersComeBackOnlyTwoSecondsAfterTheGetUp) {
    ai::RagdollHelper& r = ragdoll_character({});
    r.set_ragdolled(true);
    EXPECT_EQ(r.anim->layer_weight(1), 0.0f);
    EXPECT_EQ(r.anim->layer_weight(2), 0.0f);
    world.run_for(1.0f);
    r.set_ragdolled(false);
    world.run_for(0.6f);
    ASSERT_EQ(r.state, RagdollState::animated);
    // Counted from the start of the get-up, the weights are still 0 at 0.6 + 1.9 = 2.5 s and back
    // at 1 by 2.8 s. A two-second wait running from the start of the blend would already have
    // ended, so it runs from the blend's end.
    world.run_for(1.9f);
    EXPECT_EQ(r.anim->layer_weight(1), 0.0f);
    world.run_for(0.3f);
    EXPECT_EQ(r.anim->layer_weight(1), 1.0f);
    EXPECT_EQ(r.anim->layer_weight(2), 1.0f);
}

TEST_F(RagdollHelperTest, SettingThePropertyOutOfTurnDoesNothing) {
    ai::RagdollHelper& r = ragdoll_character({});
    // No step runs anywhere in this test, so each state seen is the work of the calls alone.
    // Raising works only from animated and lowering only from ragdolled; while blending, both are
    // ignored.
    r.set_ragdolled(false);
    EXPECT_EQ(r.state, RagdollState::animated);
    r.set_ragdolled(true);
    r.set_ragdolled(true);
    EXPECT_EQ(r.state, RagdollState::ragdolled);
    r.set_ragdolled(false);
    ASSERT_EQ(r.state, RagdollState::blendToAnim);
    r.set_ragdolled(true);
    EXPECT_EQ(r.state, RagdollState::blendToAnim) << "a blend under way is not thrown again";
    r.set_ragdolled(false);
    EXPECT_EQ(r.state, RagdollState::blendToAnim);
}

// A character that died as a ragdoll, pooled and switched on again, is whole: full health, brain,
// animator, animated body, and joints that still bend knees the right way when it falls again.
TEST_F(RagdollHelperTest, APooledRagdollDeathComesBackWhole) {
    ai::RagdollHelper& r = ragdoll_character({.position = Vec3(3.0f, 0.0f, 3.0f)}, 50);
    r.health_system->health_system_ai_ragdoll(80);
    world.run_for(5.2f);
    ASSERT_FALSE(r.game_object().active_self());

    // Moved while switched off, as when a pooled character is reused elsewhere, so the return has
    // to work at a new place and not only where it died.
    r.transform().set_position(Vec3(-3.0f, 0.0f, -3.0f));
    r.game_object().set_active(true);
    world.step();
    EXPECT_EQ(r.health_system->health, 50);
    EXPECT_EQ(r.state, RagdollState::animated);
    EXPECT_TRUE(r.enemy_script->enabled());
    EXPECT_EQ(r.enemy_script->ai_behaviour_action, ai::AI_Behaviour_Actions::Wander);
    EXPECT_TRUE(r.anim->enabled());
    EXPECT_FALSE(r.anim->get_bool("GetUpFromBack"));
    // Coming back from the pool does not wait the two seconds a get-up does: the weights are
    // already 1 after a single step.
    EXPECT_EQ(r.anim->layer_weight(1), 1.0f) << "the gun layers aim again";
    EXPECT_EQ(r.anim->layer_weight(2), 1.0f);
    EXPECT_EQ(r.game_object().layer(), content::project_layer("Enemy"));
    EXPECT_TRUE(r.enemy_collider->enabled());
    EXPECT_FALSE(r.m_rigidbody->is_kinematic());
    for (const auto& body : r.components)
        EXPECT_TRUE(body->is_kinematic());
    for (const auto& collider : r.colliders)
        EXPECT_FALSE(collider->enabled());
    // Gives the animator half a second to pose the skeleton. Standing hips are roughly half the
    // 1.8 m height above the root, so 1.3 m allows for the walk but not for an offset left over
    // from the fall.
    world.step(30);
    EXPECT_LT(platform::length(bone(r, HumanBone::hips).position() - r.transform().position()), 1.3f)
        << "the skeleton stands on its root again";

    r.set_ragdolled(true);
    // The knees are read after every step for about 3 s, since a joint can fold the wrong way in
    // mid-fall and still come to rest looking right.
    for (int frame = 0; frame < 180; ++frame) {
        world.step();
        for (const auto& [upper, lower] :
             {std::pair{HumanBone::left_upper_leg, HumanBone::left_lower_leg},
              std::pair{HumanBone::right_upper_leg, HumanBone::right_lower_leg}}) {
            const float bend = knee_bend(r, upper, lower);
            // Straight is 0 and negative means the shin has swung forward, so 8 degrees of
            // overextension is tolerated and a knee bent the wrong way fails. The first bad frame
            // ends the test and is named in the message.
            ASSERT_GT(bend, -8.0f) << "frame " << frame;
            ASSERT_LT(bend, 148.0f) << "frame " << frame;
        }
    }
}

}  // namespace
