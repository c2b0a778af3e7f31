// The timed advert's moments: the notice 250 s in, the advert and two stars 2 s later (lowering a
// higher level), the notice gone 1 s after that, and the next round already booked.

#include <gtest/gtest.h>

#include "ads/ads_ai.h"
#include "platform/ui/image.h"
#include "support/test_world.h"
#include "traffic/ai_manager.h"

namespace {

using traffic::AI_Manager;
using traffic::five_star_police;

TEST(AdsAiTest, TheNoticeAdvertAndTwoStarsComeEvery250Seconds) {
    test_support::TestWorld world;
    world.physics();
    auto& manager = world.create("AI_Manager").add_component<AI_Manager>();
    platform::Image& bar = world.create("WantedBar").add_component<platform::Image>();
    manager.police_star_img = &bar;
    platform::GameObject& notice = world.create("AdNotice");
    notice.set_active(false);
    auto& timer = world.create("Ads_AI").add_component<ads::Ads_AI>();
    timer.ad_show_guidence_panel = &notice;
    world.step();

    world.run_for(249.9f);
    EXPECT_FALSE(notice.active_self());
    EXPECT_EQ(AI_Manager::police_star, five_star_police::zero_star);
    world.run_for(0.2f);
    EXPECT_TRUE(notice.active_self()) << "the notice comes first";
    EXPECT_EQ(AI_Manager::police_star, five_star_police::zero_star);

    manager.star_change_fourth();
    AI_Manager::counter_increment_star = 9;
    world.run_for(2.0f);
    EXPECT_EQ(AI_Manager::police_star, five_star_police::secnd_star) << "two stars, even from four";
    EXPECT_FLOAT_EQ(bar.fill_amount, 0.4f);
    EXPECT_NEAR(AI_Manager::timer_decrement_police_stars, 30.0f, 0.25f);  // set within the last 0.2 s
    EXPECT_EQ(AI_Manager::counter_increment_star, 9);
    EXPECT_TRUE(notice.active_self());
    world.run_for(1.0f);
    EXPECT_FALSE(notice.active_self()) << "hidden 1 s after the advert";
    EXPECT_TRUE(timer.is_invoking("after_sometime")) << "the next round is booked";
}

TEST(AdsAiTest, WithoutAManagerOrNoticeTheAdvertStillRuns) {
    test_support::TestWorld world;
    AI_Manager::police_star = five_star_police::zero_star;  // whatever an earlier scene left
    auto& timer = world.create("Ads_AI").add_component<ads::Ads_AI>();
    world.step();
    timer.after_sometime();
    world.run_for(3.1f);
    EXPECT_EQ(AI_Manager::police_star, five_star_police::zero_star);
    EXPECT_TRUE(timer.is_invoking("after_sometime"));
}

}  // namespace
