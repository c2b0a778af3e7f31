/*
 * Steps a small world with one animated object and checks where a clip's root motion goes: to a
 * move handler, onto the transform, or just into delta_position for others to read. The rig
 * supplies the controller and a quarter turn; each rig test then sets Forward, runs the world and
 * compares distances worked out from the clip speeds. The last test calls the blend weight
 * function directly and needs no world.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "animation_fixtures.h"
#include "platform/animation/blend_weights.h"
#include "platform/math/rotation.h"
#include "test_world.h"

using platform::Animator;
using platform::Vec2;
using platform::Vec3;
using test_support::TestWorld;

namespace {

// Reads the animator's step the way locomotion code does and moves nothing itself.
class MoveHandler : public platform::Behaviour {
    BOROUGH_COMPONENT(MoveHandler)
public:
    // Gains one entry per callback, so its size also counts the frames in which the handler was
    // called.
    std::vector<Vec3> deltas;
    bool handles_animator_move() const override { return true; }
    // The pointer is used unchecked, so the handler must sit on the same object as an Animator.
    void on_animator_move() override { deltas.push_back(get_component<Animator>()->delta_position()); }
};

// A 1D locomotion blend on Forward: standing still at 0, walking 1.5 m/s at 1, running 4 m/s at 2.
constexpr std::string_view k_locomotion = R"({"parameters": [{"name": "Forward", "type": "float"}],
  "layers": [{"name": "Base", "states": [{"name": "Grounded", "blend": {"parameters": ["Forward"], "clips": [
    {"position": 2, "length": 0.6, "root_motion": [0, 0, 4],
     "events": [{"name": "Scale", "time": 0.5, "float": 2}]},
    {"position": 0, "length": 1},
    {"position": 1, "length": 1, "root_motion": [0, 0, 1.5],
     "events": [{"name": "Scale", "time": 0.5, "float": 1}]}]}}]}]})";

// Members are built in the order written: the system needs the world's engine, and the animator
// needs the object. Destruction runs backwards, so the system goes before the world it refers to.
// Keep this order when adding members.
struct MotionRig {
    TestWorld world;
    platform::AnimationSystem system{world.engine()};
    platform::GameObject& object = world.create("walker");
    Animator& animator = object.add_component<Animator>();

    MotionRig() {
        animator.set_controller(animation_test::controller_from(k_locomotion));
        // Facing +X: local forward is world +X.
        object.transform().set_rotation(platform::angle_axis(90.0f, Vec3(0, 1, 0)));
    }
};

TEST(RootMotion, AHandlerReceivesTheWorldStepAndTheAnimatorMovesNothing) {
    MotionRig rig;
    MoveHandler& handler = rig.object.add_component<MoveHandler>();
    rig.animator.apply_root_motion = true;
    rig.animator.set_float("Forward", 0.5f);  // half-way to walking: 0.75 m/s
    rig.world.run_for(1.0f);
    // One second at 60 frames a second gives one callback per frame.
    ASSERT_EQ(handler.deltas.size(), 60u);
    const Vec3 step = handler.deltas.back();
    // 0.75 / 60 = 0.0125 m per frame. It shows up on x with z at zero, which proves the step was
    // turned into world space.
    EXPECT_NEAR(step.x, 0.75f / 60.0f, 1e-5f);
    EXPECT_NEAR(step.z, 0.0f, 1e-5f);
    EXPECT_EQ(rig.object.transform().position(), Vec3(0.0f)) << "the handler owns the motion";

    // Only an enabled handler takes it over.
    handler.set_enabled(false);
    // The position is still zero at this point, so a second at 0.75 m/s ends at x = 0.75.
    rig.world.run_for(1.0f);
    EXPECT_NEAR(rig.object.transform().position().x, 0.75f, 1e-3f);
}

// apply_root_motion is left untouched at first, so this also pins its default to off.
TEST(RootMotion, TheFlagDecidesWhetherTheAnimatorMovesTheTransformItself) {
    MotionRig rig;
    rig.animator.set_float("Forward", 2.0f);
    rig.world.run_for(0.5f);
    EXPECT_EQ(rig.object.transform().position(), Vec3(0.0f));
    EXPECT_NEAR(rig.animator.delta_position().x, 4.0f / 60.0f, 1e-5f) << "still computed for readers";

    rig.animator.apply_root_motion = true;
    rig.world.run_for(0.5f);
    // Half a second at 4 m/s is 2 m, counted from the moment the flag was set; the first half
    // second is not made up.
    EXPECT_NEAR(rig.object.transform().position().x, 2.0f, 1e-3f);

    rig.world.engine().set_time_scale(0.0f);
    // Frames still pass at time scale 0, but the step must be overwritten with zero. A leftover 4
    // / 60 would keep pushing the object.
    rig.world.step(10);
    EXPECT_NEAR(rig.object.transform().position().x, 2.0f, 1e-3f);
    EXPECT_EQ(rig.animator.delta_position(), Vec3(0.0f));
}

// The float argument tells the clips apart: walking sends 1, running sends 2. Forward at 1.2 lies
// nearer to walking at 1 than to running at 2, so no entry may carry 2.
TEST(RootMotion, OnlyTheHeaviestClipOfABlendRaisesEvents) {
    MotionRig rig;
    animation_test::Journal journal;
    auto& receiver = rig.object.add_component<animation_test::EventReceiver>();
    receiver.journal = &journal;
    rig.animator.set_float("Forward", 1.2f);  // mostly walking, some running
    rig.world.run_for(1.0f);
    // Without this an empty journal would pass the loop below unchecked.
    ASSERT_FALSE(journal.empty());
    for (const std::string& entry : journal)
        EXPECT_EQ(entry, "rx.Scale(1.000000)");
}

TEST(BlendWeights, SumToOneAndGiveAClipAloneOnItsOwnPosition) {
    platform::BlendTree grid;
    grid.dimensions = 2;
    // The clips stay empty because the weights depend on the positions. A child's index here is
    // what alone refers to in the cases.
    for (Vec2 p : {Vec2(0, 0), Vec2(0, 1), Vec2(-1, 0.5f), Vec2(1, 0.5f)})
        grid.children.push_back({p, {}});
    struct Case {
        Vec2 point;
        int alone;  // -1: a mix
    };
    // The first three points coincide with a child. (0.2, 0.6) lies among them and (5, 5) far
    // outside, where the weights must still add up to one.
    const std::vector<Case> cases = {
        {Vec2(0, 0), 0}, {Vec2(0, 1), 1}, {Vec2(1, 0.5f), 3}, {Vec2(0.2f, 0.6f), -1}, {Vec2(5, 5), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x << ", " << c.point.y);
        std::array<float, 4> w{};
        platform::compute_blend_weights(grid, c.point, w);
        EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1.0f, 1e-5f);
        // With a sum of one, no negative weight also means none above one.
        for (float value : w)
            EXPECT_GE(value, 0.0f);
        if (c.alone >= 0) {
            EXPECT_NEAR(w[static_cast<std::size_t>(c.alone)], 1.0f, 1e-5f);
        }
    }
}

}  // namespace
