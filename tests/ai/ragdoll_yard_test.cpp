// "ragdoll_yard" run headless with a fixed seed: the character shot dead 2 s in lies as a ragdoll that
// neither flies off nor sinks, leaves its money beside it and goes back to the pool 5 s later; the one
// a car strikes 3 s in gets up 3 s after that with the car's harm taken.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/ai_fixture.h"
#include "ai/crowd_yard/crowd_yard_scene.h"
#include "ai/ragdoll_helper.h"
#include "platform/core/world.h"
#include "platform/humanoid/humanoid_pose_system.h"
#include "platform/math/random.h"
#include "platform/math/vector.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace {

using platform::Vec3;

// Builds the yard on a fresh temporary data folder and keeps pointers to its people, from which
// the test picks by state once the world has run.
class RagdollYardTest : public ::testing::Test {
protected:
    // The class-wide state is reset and the random seed set before the scene is built, so that
    // building and running it start from the same point each time.
    RagdollYardTest() {
        platform::set_data_folder(folder_.path());
        ai_test::reset_class_wide_state();
        platform::random_reseed(7);
        world_.physics();
        world_.animation();
        ai::build_ragdoll_yard_scene(world_.scene());
        world_.step(2);
        for (const auto& object : world_.scene().objects()) {
            auto* ragdoll = object->get_component<ai::RagdollHelper>();
            // Both components are required, so a ragdoll without EnemySubscribe is not counted
            // among the ten.
            if (ragdoll && object->get_component<ai::EnemySubscribe>()) people_.push_back(ragdoll);
        }
    }
    // This body runs before the members are destroyed, so the preferences are closed while the
    // temporary folder still exists.
    ~RagdollYardTest() override {
        ai_test::reset_class_wide_state();
        platform::close_preferences();
    }
    // Returns the first match in scene order, or null. A dead person matches in any ragdoll state;
    // a living one must be ragdolled at the moment of the call.
    ai::RagdollHelper* with_health(bool dead) {
        for (ai::RagdollHelper* r : people_)
            if (r->health_system->is_dead() == dead && (dead || r->ragdolled())) return r;
        return nullptr;
    }

    test_support::TempDir folder_;
    // Declared before the three systems below, which take its engine and so must be destroyed
    // first.
    test_support::TestWorld world_;
    platform::NavigationWorld nav_{world_.engine()};
    platform::HumanoidPoseSystem poses_{world_.engine()};
    platform::UiSystem ui_{world_.engine()};
    std::vector<ai::RagdollHelper*> people_;
};

TEST_F(RagdollYardTest, TheShotDeadLieStillBesideTheirMoneyThenPoolAndTheStruckGetUp) {
    ASSERT_EQ(people_.size(), 10u);
    world_.run_for(2.0f);
    ai::RagdollHelper* dead = with_health(true);
    ASSERT_NE(dead, nullptr) << "shot 2 s in";
    EXPECT_EQ(dead->state, ai::RagdollState::ragdolled);
    world_.step();
    // The maximum over the bones is tested, so one flung limb is enough to fail.
    float fastest = 0.0f;
    for (const auto& bone : dead->components)
        fastest = std::max(fastest, platform::length(bone->velocity()));
    EXPECT_LT(fastest, 15.0f) << "one step after the shot";

    world_.run_for(1.0f);
    // Looked up while the struck person is still down: once up again, with_health(false) would no
    // longer match them.
    ai::RagdollHelper* struck = with_health(false);
    ASSERT_NE(struck, nullptr) << "struck 3 s in";

    world_.run_for(3.9f);  // 4.9 s after the shot
    for (const auto& bone : dead->components)
        EXPECT_GT(bone->transform().position().y, 0.0f);
    std::vector<platform::GameObject*> money;
    platform::find_all_with_tag("Money", money);
    ASSERT_EQ(money.size(), 1u);
    const Vec3 hips = dead->get_component<platform::Humanoid>()->bone(platform::HumanBone::hips)->position();
    EXPECT_LT(platform::distance(money.front()->transform().position(), hips), 1.5f) << "beside the body";
    EXPECT_EQ(struck->state, ai::RagdollState::animated) << "up again";
    EXPECT_EQ(struck->health_system->health, 85);
    EXPECT_TRUE(dead->game_object().active_self());
    // 4.9 s plus 0.2 s crosses the 5 s mark for the body.
    world_.run_for(0.2f);
    EXPECT_FALSE(dead->game_object().active_self()) << "back in the pool, inactive";
}

}  // namespace
