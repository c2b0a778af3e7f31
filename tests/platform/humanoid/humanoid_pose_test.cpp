// The procedural pose: locomotion, blows, knockdowns, its place in the frame, and when it stays away.

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "humanoid_fixture.h"
#include "platform/animation/animator_controller.h"
#include "platform/humanoid/humanoid_pose.h"
#include "platform/math/rotation.h"
#include "platform/physics/rigid_body.h"

namespace humanoid_test {
namespace {

using platform::PoseKind;
using platform::Quat;

// Checks how a humanoid's bones follow its animator, at two levels. Plain tests call the name,
// event and pose functions directly; fixture tests set animator parameters or play a state, step
// the world, then read bone positions in the character's own frame or compare local rotations with
// a pose computed from the same input. A change made to the animator shows in the bones only after
// a step, so the order is set, step, measure. sample_state and reach_near turn a played state into
// limb reach over clip time, and SpineBender records what the bones hold at two points of the
// frame.
bool same_rotation(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value. For unit quaternions the dot is
    // the cosine of half the angle between them, so 0.99999 lets about half a degree through.
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

TEST(HumanoidPoseKinds, StatesAreReadFromTheirNamesAndTags) {
    struct Case {
        std::string_view name, tag;
        PoseKind kind;
    };
    // Some rows share a word across kinds: Down_Back_KO is a knockdown but GetUp_From_Back is a
    // get-up, and SuperKick is melee but Hit_Mid_Kick_Right_Weak is not. Matching on one such word
    // alone would break a row of each pair.
    const Case cases[] = {
        {"Grounded", "", PoseKind::locomotion},
        {"GroundedWithBigGuns", "", PoseKind::locomotion},
        {"Melee_Combo3", "", PoseKind::melee},
        {"SuperKick", "", PoseKind::melee},
        {"Strike", "Punch", PoseKind::melee},
        {"Hit_Mid_Kick_Right_Weak", "", PoseKind::reaction},  // a reaction to a kick, not a kick
        {"Hit_Front_Weak", "", PoseKind::reaction},
        {"Down_Back_KO", "", PoseKind::knockdown},
        {"UpperKO_Flip", "", PoseKind::knockdown},
        {"Death", "", PoseKind::knockdown},
        {"GetUp_From_Back", "", PoseKind::get_up},
        {"Sit_Idle_In_Car", "", PoseKind::sitting},
        {"drive_car", "", PoseKind::sitting},
        {"Fly", "", PoseKind::flying},
    };
    for (const Case& k : cases)
        EXPECT_EQ(platform::classify_state(k.name, k.tag), k.kind) << k.name;
}

TEST(HumanoidPoseKinds, BlowsComeFromTheClipsHitEvents) {
    std::vector<platform::AnimationEvent> events(5);
    events[0].name = "Left_Punch_Sound_Effect";  // a swing sound, not a blow
    events[0].time = 0.2f;
    events[1].name = "LeftPunchHitAnim";
    events[1].time = 0.3f;
    events[2].name = "RightKickMidHitAnim";
    events[2].time = 0.6f;
    // Lower-case "kick" with the side at the end, unlike the two names above, yet it must still
    // read as the left foot.
    events[3].name = "Mid_kickRound_left";
    events[3].time = 0.8f;
    events[4].name = "walksound";
    // Three of the five events are blows but there is room for two, so the one at 0.8 is dropped
    // and the earlier two keep their order.
    std::array<platform::Strike, 2> out{};
    ASSERT_EQ(platform::strikes_from_events(events, out), 2u) << "limited to the room given";
    EXPECT_EQ(out[0].limb, HumanBone::left_hand);
    EXPECT_FLOAT_EQ(out[0].time, 0.3f);
    EXPECT_EQ(out[1].limb, HumanBone::right_foot);

    std::array<platform::Strike, 8> all{};
    ASSERT_EQ(platform::strikes_from_events(events, all), 3u);
    EXPECT_EQ(all[2].limb, HumanBone::left_foot);
    EXPECT_EQ(platform::strike_from_name("Kick_Left").limb, HumanBone::left_foot);
    // A name that gives neither side nor limb falls back to the right hand.
    EXPECT_EQ(platform::strike_from_name("Melee_Combo2").limb, HumanBone::right_hand);
}

TEST(HumanoidPoseKinds, SameInputGivesTheSamePose) {
    platform::PoseInput input;
    input.forward = 0.7f;
    input.turn = -0.4f;
    // Three whole loops plus 0.37 of a fourth, so the time is not limited to the 0 to 1 range.
    input.normalized_time = 3.37f;
    input.aim = platform::AimMode::big_guns;
    platform::Pose a, b;
    platform::compute_pose(input, 1.0f, a);
    platform::compute_pose(input, 1.0f, b);
    // Exact equality is intended: state kept between calls, or a field left unset, would show up
    // as a difference that a tolerance could hide.
    for (std::size_t i = 0; i < platform::k_human_bone_count; ++i)
        EXPECT_EQ(a.rotation[i], b.rotation[i]);
    EXPECT_EQ(a.hips_offset, b.hips_offset);
}

TEST_F(HumanoidTest, WalkCycleSwingsTheFeetForwardAndBackInTurn) {
    const Character c = character();
    c.animator->set_float("Forward", 1.0f);
    // Extremes start far outside the possible range, so the first frame replaces both.
    float left_min = 1e9f, left_max = -1e9f;
    float right_when_left_max = 0.0f, right_when_left_min = 0.0f;
    float right_min = 1e9f, right_max = -1e9f;
    for (int frame = 0; frame < 60; ++frame) {  // one 1 s cycle
        world.step();
        const float left = c.local(HumanBone::left_foot).z;
        const float right = c.local(HumanBone::right_foot).z;
        // The comma keeps both assignments under the if, so the right foot is noted on the very
        // frame where the left sets a new extreme.
        if (left > left_max) left_max = left, right_when_left_max = right;
        if (left < left_min) left_min = left, right_when_left_min = right;
        right_min = std::min(right_min, right);
        right_max = std::max(right_max, right);
    }
    EXPECT_GT(left_max - left_min, 0.3f) << "a running stride";
    EXPECT_GT(right_max - right_min, 0.3f);
    EXPECT_GT(left_max, 0.1f);
    EXPECT_LT(left_min, -0.1f);
    // Feet swinging together would pass the stride checks above; only these two show that they are
    // half a cycle apart.
    EXPECT_LT(right_when_left_max, 0.0f) << "the right foot is behind while the left leads";
    EXPECT_GT(right_when_left_min, 0.0f);

    // Standing still, the feet stay put.
    c.animator->set_float("Forward", 0.0f);
    // Sampling starts on the first frame after the change, so the stride must vanish within one
    // step, with no time to settle.
    float still_min = 1e9f, still_max = -1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        world.step();
        still_min = std::min(still_min, c.local(HumanBone::left_foot).z);
        still_max = std::max(still_max, c.local(HumanBone::left_foot).z);
    }
    EXPECT_LT(still_max - still_min, 0.02f);
    EXPECT_NEAR(c.local(HumanBone::left_foot).y, 0.08f, 0.02f);
}

TEST_F(HumanoidTest, CrouchLowersTheHipsTurnsLeanAndAimRaisesTheArm) {
    const Character c = character();
    world.step();
    // Both baselines are taken in the resting pose, before a parameter is changed; the crouch and
    // aim checks are relative to them.
    const float standing_hips = c.local(HumanBone::hips).y;
    const float resting_hand = c.local(HumanBone::right_hand).y;

    c.animator->set_bool("Crouch", true);
    world.step();
    EXPECT_LT(c.local(HumanBone::hips).y, standing_hips - 0.25f);
    EXPECT_LT(c.local(HumanBone::left_foot).y, 0.2f) << "the feet stay near the ground";
    // Each parameter is put back before the next is tried, so the poses are measured one at a
    // time.
    c.animator->set_bool("Crouch", false);

    c.animator->set_float("Turn", 1.0f);
    world.step();
    EXPECT_GT(c.local(HumanBone::head).x, 0.03f) << "leans into a right turn";
    c.animator->set_float("Turn", -1.0f);
    world.step();
    EXPECT_LT(c.local(HumanBone::head).x, -0.03f);
    c.animator->set_float("Turn", 0.0f);

    c.animator->set_bool("has_gun", true);
    world.step();
    EXPECT_GT(c.local(HumanBone::right_hand).y, resting_hand + 0.4f);
    EXPECT_GT(c.local(HumanBone::right_hand).z, 0.4f) << "pointing forward";
}

TEST_F(HumanoidTest, SittingFlyingAndJumpingHoldTheirShapes) {
    {
        // Each block makes a character of its own, so a state or bool set in one cannot carry over
        // to the next.
        const Character c = character();
        c.animator->play("Sit_Idle_In_Car");
        world.step(3);
        EXPECT_NEAR(c.local(HumanBone::hips).y, 0.5f, 0.05f) << "on the seat";
        EXPECT_GT(c.local(HumanBone::left_lower_leg).z, 0.35f) << "knees forward";
        EXPECT_GT(c.local(HumanBone::right_hand).z, 0.25f) << "hands on the wheel";
    }
    {
        const Character c = character();
        c.animator->set_bool("Fly", true);
        world.step(3);
        EXPECT_GT(c.local(HumanBone::head).z, 0.5f) << "head first along the flight";
        EXPECT_LT(c.local(HumanBone::left_foot).z, -0.5f) << "legs trailing";
    }
    {
        const Character c = character();
        c.animator->set_bool("OnGround", false);
        world.step(3);
        // A standing left foot is at about 0.08, so this asks for a lift of at least 12 cm.
        EXPECT_GT(c.local(HumanBone::left_foot).y, 0.2f) << "legs tucked in the air";
    }
}

struct Sample {
    // The state's normalized time: 0 at its start, 1 at the end of one pass.
    float time;
    float reach;  // striking limb ahead of the chest, metres
};

// Plays `state` and takes one sample per step, until the animator moves on or 62 frames have
// passed. The result is empty if the state is not current after the first step.
std::vector<Sample> sample_state(HumanoidTest::Character& c, test_support::TestWorld& world,
                                 const char* state, HumanBone limb) {
    c.animator->play(state);
    std::vector<Sample> samples;
    for (int frame = 0; frame < 62; ++frame) {
        world.step();
        const auto info = c.animator->current_state();
        // A later state has its own clock and pose, so its samples would corrupt the search by
        // time.
        if (!info.is_name(state)) break;
        // Taking the chest's z away leaves the limb's own reach, without the lean or travel of the
        // whole body.
        samples.push_back({info.normalized_time, c.local(limb).z - c.local(HumanBone::chest).z});
    }
    return samples;
}

// Picks the sample closest in time; with samples at 0.48 and 0.51, asking for 0.5 returns the one
// at 0.51. An empty list gives -1e9, which would satisfy a less-than check, so the caller asserts
// that there are samples first.
float reach_near(const std::vector<Sample>& samples, float time) {
    const auto best =
        std::min_element(samples.begin(), samples.end(), [time](const Sample& a, const Sample& b) {
            return std::abs(a.time - time) < std::abs(b.time - time);
        });
    return best == samples.end() ? -1e9f : best->reach;
}

TEST_F(HumanoidTest, BlowsExtendTheStrikingLimbAtMidClip) {
    struct Case {
        const char* state;
        HumanBone limb;
    };
    for (const Case& k :
         {Case{"Melee_Combo1_Punch", HumanBone::right_hand}, Case{"Kick_Left", HumanBone::left_foot}}) {
        Character c = character();
        const std::vector<Sample> samples = sample_state(c, world, k.state, k.limb);
        ASSERT_FALSE(samples.empty()) << k.state;
        EXPECT_GT(reach_near(samples, 0.5f), 0.45f) << k.state << ": forward at the blow";
        // If the state is left before its time reaches 1, the nearest sample is the last one
        // taken.
        EXPECT_LT(reach_near(samples, 1.0f), 0.1f) << k.state << ": back at the end";
        EXPECT_LT(reach_near(samples, 0.05f), 0.3f) << k.state << ": only the guard before the blow";
    }
}

TEST_F(HumanoidTest, KnockdownsLayTheBodyOnItsBack) {
    struct Case {
        const char* what;
        bool play_ko;
        bool death;
    };
    // Two routes to the same lying pose: a state played by name, and the Death parameter alone.
    for (const Case& k : {Case{"Down_Back_KO state", true, false}, Case{"Death bool", false, true}}) {
        Character c = character({}, Vec3(0.0f, 0.0f, 10.0f));
        if (k.play_ko) c.animator->play("Down_Back_KO");
        c.animator->set_bool("Death", k.death);
        world.run_for(1.0f);
        EXPECT_LT(c.local(HumanBone::head).y, 0.35f) << k.what;
        // The y part of the forward vector is near 0 for an upright chest and 1 when it faces
        // straight up; 0.8 allows a tilt of about 37 degrees.
        EXPECT_GT(c.bone(HumanBone::chest).forward().y, 0.8f) << k.what << ": chest faces the sky";
    }

    // A get-up ends standing.
    Character c = character();
    c.animator->play("GetUp_Back");
    world.step();
    EXPECT_LT(c.local(HumanBone::head).y, 0.5f) << "starts lying";
    // With the step above this comes to just under one second (1/60 + 0.98 = 0.997).
    world.run_for(0.98f);
    EXPECT_GT(c.local(HumanBone::head).y, 1.5f);
}

// Sums the angle between actual and computed local rotation over all bones, so the limits used
// with it are totals, not per-bone tolerances. The hips offset is not compared, and every bone
// must still exist.
float pose_distance(const platform::Humanoid& humanoid, const platform::Pose& pose) {
    float degrees = 0.0f;
    for (std::size_t i = 0; i < platform::k_human_bone_count; ++i)
        degrees += platform::angle_between(humanoid.bone(static_cast<HumanBone>(i))->local_rotation(),
                                           pose.rotation[i]);
    return degrees;
}

TEST_F(HumanoidTest, CrossFadesBlendFromTheStateLeft) {
    const Character c = character();
    c.animator->set_float("Forward", 1.0f);
    world.step(20);
    c.animator->set_bool("Melee_attack", true);

    // Built by hand to match what the punch state should feed the pose: one right-hand blow at mid
    // clip.
    platform::PoseInput punch;
    punch.kind = PoseKind::melee;
    punch.strike_count = 1;
    punch.strikes[0] = {0.5f, HumanBone::right_hand};
    platform::Pose target;

    world.step();
    // While the fade runs, current_state already names the state being entered, so the name alone
    // doesn't tell that the blend is over.
    ASSERT_TRUE(c.animator->current_state().is_name("Melee_Combo1_Punch"));
    ASSERT_TRUE(c.animator->is_in_transition());
    // The punch moves with time, so the target has to be computed at the animator's present time,
    // here and again after the fade.
    punch.normalized_time = c.animator->current_state().normalized_time;
    platform::compute_pose(punch, 1.0f, target);
    EXPECT_GT(pose_distance(*c.humanoid, target), 30.0f) << "still mostly the run";

    world.run_for(0.25f);
    ASSERT_FALSE(c.animator->is_in_transition());
    punch.normalized_time = c.animator->current_state().normalized_time;
    platform::compute_pose(punch, 1.0f, target);
    EXPECT_LT(pose_distance(*c.humanoid, target), 0.5f) << "the punch alone once the fade ends";
}

// Bends the spine after the update, as aiming does, and notes what it found there.
class SpineBender : public platform::Behaviour {
    BOROUGH_COMPONENT(SpineBender)
public:
    // The test sets both pointers before the first step; update and late_update use them
    // unchecked.
    platform::Humanoid* humanoid = nullptr;
    platform::Animator* animator = nullptr;
    Quat bend = platform::angle_axis(40.0f, Vec3(0, 1, 0));
    // Off at first, so the opening checks see poses that nothing has bent.
    bool active = false;
    Quat seen_in_update{};
    Quat seen_in_late_update{};
    Quat left_leg_in_late_update{};
    float time_in_late_update = 0.0f;

    // Runs before the frame's pose is written, so it reads whatever the last frame left, a bend
    // included.
    void update() override { seen_in_update = spine().local_rotation(); }
    void late_update() override {
        // Must be read before the bend is written below, or it would record the bend instead of
        // the pose.
        seen_in_late_update = spine().local_rotation();
        left_leg_in_late_update = humanoid->bone(HumanBone::left_upper_leg)->local_rotation();
        time_in_late_update = animator->current_state().normalized_time;
        if (active) spine().set_local_rotation(bend);
    }
    platform::Transform& spine() const { return *humanoid->bone(HumanBone::spine); }
};

TEST_F(HumanoidTest, PoseFollowsThisFramesAnimatorAndYieldsToLateUpdate) {
    const Character c = character();
    c.animator->set_float("Forward", 1.0f);
    auto& bender = c.root->add_component<SpineBender>();
    bender.humanoid = c.humanoid;
    bender.animator = c.animator;
    world.step(5);

    // The legs in late_update match the state the animator reached this frame.
    platform::PoseInput input;
    input.forward = 1.0f;
    // The time comes from the same late_update as the leg rotation. With a 1 s cycle, a pose one
    // frame late would be off by 1/60 of the cycle.
    input.normalized_time = bender.time_in_late_update;
    platform::Pose expected;
    platform::compute_pose(input, 1.0f, expected);
    EXPECT_TRUE(same_rotation(bender.left_leg_in_late_update,
                              expected.rotation[platform::bone_index(HumanBone::left_upper_leg)]));

    bender.active = true;
    world.step();
    EXPECT_TRUE(same_rotation(c.bone(HumanBone::spine).local_rotation(), bender.bend))
        << "survives the frame";
    // A second step is needed: its update sees the bend left by the first, and its late_update
    // sees the pose written in between.
    world.step();
    EXPECT_TRUE(same_rotation(bender.seen_in_update, bender.bend)) << "still there in the next update";
    EXPECT_FALSE(same_rotation(bender.seen_in_late_update, bender.bend)) << "the next pose overwrote it";
    // last_pose holds the pose as computed, so the later bend doesn't show in it.
    EXPECT_TRUE(same_rotation(bender.seen_in_late_update,
                              c.humanoid->last_pose().rotation[platform::bone_index(HumanBone::spine)]));

    // Paused: the frozen state poses the same again, so the bend does not pile up.
    world.engine().set_time_scale(0.0f);
    world.step(3);
    EXPECT_TRUE(same_rotation(c.bone(HumanBone::spine).local_rotation(), bender.bend));
    // Had the paused frames skipped the pose, late_update would have found the old bend here.
    EXPECT_FALSE(same_rotation(bender.seen_in_late_update, bender.bend));
}

TEST(HumanoidPoseSystemSetup, WiringOrderIsCheckedAndLateSystemsFindEarlierHumanoids) {
    {
        // A separate world, so the expected warning stays out of the log that must be empty below.
        test_support::TestWorld world;
        platform::HumanoidPoseSystem early(world.engine());
        EXPECT_EQ(world.log().count_containing("no animation system"), 1);
    }
    test_support::TestWorld world;
    platform::AnimationSystem animation(world.engine());
    platform::GameObject& root = world.create("late");
    auto& animator = root.add_component<platform::Animator>();
    animator.set_controller(HumanoidTest::controller());
    platform::Humanoid& humanoid = platform::build_humanoid(root);
    animator.set_bool("Death", true);
    world.step();
    // Death is already set, but without a pose system the bones keep their built, upright shape.
    EXPECT_GT(humanoid.bone(HumanBone::head)->position().y, 1.4f) << "no pose system yet";

    platform::HumanoidPoseSystem poses(world.engine());
    EXPECT_TRUE(world.log().warnings().empty());
    // The humanoid was built before this system, so the constructor must have found it by itself.
    EXPECT_EQ(poses.humanoid_count(), 1u);
    world.step();
    EXPECT_LT(humanoid.bone(HumanBone::head)->position().y, 0.35f);
}

TEST_F(HumanoidTest, NothingIsWrittenWhileTheBonesAreNotAnimated) {
    // Thirty degrees on the toes is well outside same_rotation's tolerance, so an overwrite can't
    // go unnoticed.
    const Quat custom = platform::angle_axis(30.0f, Vec3(1, 0, 0));
    struct Case {
        const char* what;
        void (*stop)(HumanoidTest::Character&);
        void (*resume)(HumanoidTest::Character&);
    };
    const Case cases[] = {
        {"pose_driven off", [](Character& c) { c.humanoid->set_pose_driven(false); },
         [](Character& c) { c.humanoid->set_pose_driven(true); }},
        {"animator disabled", [](Character& c) { c.animator->set_enabled(false); },
         [](Character& c) { c.animator->set_enabled(true); }},
        {"bodies dynamic",
         [](Character& c) {
             // Every body is switched, and that is what makes is_ragdolled true in this case.
             std::vector<platform::RigidBody*> bodies;
             c.root->get_components_in_children(bodies);
             for (platform::RigidBody* body : bodies)
                 body->set_is_kinematic(false);
         },
         [](Character& c) {
             std::vector<platform::RigidBody*> bodies;
             c.root->get_components_in_children(bodies);
             for (platform::RigidBody* body : bodies)
                 body->set_is_kinematic(true);
         }},
    };
    for (const Case& k : cases) {
        // All cases get ragdoll parts, since the last one needs bodies to switch.
        Character c = character({.ragdoll = true});
        world.step();
        // Stopping comes before the toes are turned; otherwise the next pose would overwrite the
        // custom rotation.
        k.stop(c);
        // Toes have no body of their own: only the pose would turn them.
        c.bone(HumanBone::left_toes).set_local_rotation(custom);
        world.step(3);
        EXPECT_TRUE(same_rotation(c.bone(HumanBone::left_toes).local_rotation(), custom)) << k.what;
        // Wrapped in a string_view to compare the text; two plain char pointers would compare
        // addresses.
        if (std::string_view(k.what) != "bodies dynamic") {
            EXPECT_FALSE(c.humanoid->is_ragdolled());
        } else {
            EXPECT_TRUE(c.humanoid->is_ragdolled());
        }
        k.resume(c);
        world.step();
        // Also proves the check above means something: once resumed, the pose does write the toes,
        // within one step.
        EXPECT_FALSE(same_rotation(c.bone(HumanBone::left_toes).local_rotation(), custom))
            << k.what << ": resumed";
    }
}

}  // namespace
}  // namespace humanoid_test
