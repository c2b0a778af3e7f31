// A scripted headless fight in "melee_yard": the player holds the action stick bare-handed beside the
// gangster, lets go while it gets up, and holds again.

#include <set>
#include <string>
#include <vector>

#include "ai/ai_animator.h"
#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "platform/input_script/input_script.h"
#include "platform/math/random.h"
#include "platform/navigation/navigation_world.h"
#include "player/melee_yard_scene.h"
#include "player_fixture.h"

namespace player_test {
namespace {

constexpr const char* k_script = R"(# hold, let go while the gangster is down, hold again
0.5s touch look 0 0
4s   lift look
9s   touch look 0 0
14s  lift look
)";

TEST_F(PlayerTest, HeldBareHandsWearTheGangsterDownBlowByBlowAndEachKnockDownSlowsOneRealSecond) {
    for (const char* layer : {"Enemy", "RagdollLayer", "Volumes"})
        player::layer_named(layer);
    ai::ai_animator_controller();
    platform::NavigationWorld navigation(world_.engine());
    platform::random_reseed(7);
    world_.engine().register_scene(player::k_melee_yard, player::build_melee_yard);
    ASSERT_TRUE(world_.engine().load_scene_now(player::k_melee_yard));
    platform::InputScriptLoad load = platform::parse_input_script(k_script, "melee_yard_fight.txt");
    ASSERT_TRUE(load) << load.error;

    platform::GameObject* gangster = world_.scene().find("gangster");
    ASSERT_NE(gangster, nullptr);
    auto* health = gangster->get_component<ai::Generic_Health_System>();
    auto* brain = gangster->get_component<ai::EnemySubscribe>();
    auto* animator = gangster->get_component<platform::Animator>();

    std::vector<int> blows;          // health lost on each frame it fell
    std::vector<long> slow_starts;   // frames on which time went slow
    std::vector<long> normal_again;  // frames on which it came back
    std::set<std::string> states;    // the gangster's base-layer states
    bool fought_back = false;
    int last_health = health->health;
    float last_scale = platform::time_scale();
    for (long frame = 0; frame < 15 * 60; ++frame) {
        load.script->apply_due(world_.engine());
        world_.step();
        if (health->health < last_health) blows.push_back(last_health - health->health);
        last_health = health->health;
        const float scale = platform::time_scale();
        if (scale < last_scale) slow_starts.push_back(frame);
        if (scale > last_scale) normal_again.push_back(frame);
        last_scale = scale;
        states.insert(std::string(animator->current_state(0).name));
        if (brain->enabled() && animator->get_bool(brain->melee_combos_name)) fought_back = true;
    }

    // Every fall of health is one blow's damage, and enough of them landed to wear it down.
    ASSERT_GE(blows.size(), 4u);
    for (int lost : blows)
        EXPECT_TRUE(lost == 10 || lost == 15 || lost == 20) << lost;
    EXPECT_LE(health->health, 100 - 65);
    // It reacted, fought back with its own combos, and was knocked down.
    const auto reacted = [&] {
        for (const std::string& s : states)
            if (s.starts_with("Hit_")) return true;
        return false;
    };
    EXPECT_TRUE(reacted());
    EXPECT_TRUE(fought_back);
    EXPECT_TRUE(states.count("Down_Back_KO") + states.count("Low_KO_Right") > 0);
    // Each knock-down's slow motion ends one real second (60 frames) later.
    ASSERT_FALSE(slow_starts.empty());
    ASSERT_EQ(normal_again.size(), slow_starts.size());
    for (std::size_t i = 0; i < slow_starts.size(); ++i)
        EXPECT_NEAR(normal_again[i] - slow_starts[i], 60, 1) << "knock-down " << i;
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(platform::fixed_delta_time(), 0.02f);
}

}  // namespace
}  // namespace player_test
