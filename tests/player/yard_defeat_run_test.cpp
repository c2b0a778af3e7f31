// A scripted run in "player_yard" from pick-ups to defeat and back, with taps on the panels as a
// finger gives them: walk over the two money notes, stand under the scripted attacker's fire until
// the health offer stops the game, give up, pay a third to get up, and end at the start.

#include <string>

#include "platform/core/engine.h"
#include "platform/input_script/input_script.h"
#include "platform/math/vector.h"
#include "platform/ui/ui_rect.h"
#include "player/player_knock_down.h"
#include "player/player_yard_scene.h"
#include "player_fixture.h"
#include "save/enum_save_var.h"
#include "save/save_playerpref.h"

namespace player_test {
namespace {

using platform::Vec3;

constexpr const char* k_script = R"(# over both money notes, then under fire
0     touch move 0.5 1
2.4s  touch move 0 1
3.2s  lift move
4s    press FireAtPlayer
7s    release FireAtPlayer
)";

class YardDefeatRun : public PlayerTest {
protected:
    void run_frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            script_.apply_due(world_.engine());
            world_.step();
        }
    }
    // A finger down and up on the middle of a HUD element, one frame apart.
    void tap(const char* path) {
        Player_Tps_Controller* c = Player_Tps_Controller::tps_controller.get();
        ASSERT_NE(c, nullptr);
        platform::Transform* hud = c->Health_Reward_Panel->transform().parent();
        platform::Transform* target = hud->find(path);
        ASSERT_NE(target, nullptr) << path;
        ui_->collect();
        const platform::Vec2 at = platform::screen_rect_of(target->game_object()).center();
        ui_->pointer_down(1, at.x, at.y);
        run_frames(1);
        ui_->pointer_up(1, at.x, at.y);
        run_frames(1);
    }
    platform::InputScript script_;
};

TEST_F(YardDefeatRun, FromPickUpsToDefeatAndAPaidRevivalAtTheStart) {
    world_.engine().register_scene(player::k_player_yard, player::build_player_yard);
    ASSERT_TRUE(world_.engine().load_scene_now(player::k_player_yard));
    platform::InputScriptLoad load = platform::parse_input_script(k_script, "yard_defeat.txt");
    ASSERT_TRUE(load) << load.error;
    script_ = std::move(*load.script);
    script_.start_at(world_.engine());
    Player_Tps_Controller* c = Player_Tps_Controller::tps_controller.get();
    ASSERT_NE(c, nullptr);
    const Vec3 home = c->player_default_home_pos;

    run_frames(4 * 60);
    EXPECT_EQ(Save_Playerpref::Get_Save_int(Enum_save_var::score), 2 * player::k_yard_money_pay);
    EXPECT_EQ(c->total_score_gameplay->text, "$300");

    // Ten hits of 10, a quarter of a second apart, then the offer stops the game.
    run_frames(3 * 60);
    EXPECT_FLOAT_EQ(c->player_health, 0.0f);
    EXPECT_TRUE(c->Health_Reward_Panel->active_self());
    EXPECT_FLOAT_EQ(platform::time_scale(), 0.0f);

    tap("Health_Reward_Panel/Cross");
    EXPECT_FALSE(c->Health_Reward_Panel->active_self());
    EXPECT_TRUE(c->lose_panel->active_self());
    EXPECT_TRUE(player::is_knocked_down(c->game_object()));
    EXPECT_EQ(c->Retrieve_money_deduction->text, "-100$");
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);

    run_frames(60);
    tap("LosePanel/ReviveMoney");
    EXPECT_EQ(Save_Playerpref::Get_Save_int(Enum_save_var::score), 200);
    EXPECT_EQ(c->total_score_gameplay->text, "$200");

    // Up within the ragdoll's blend back into the get-up (0.55 s).
    run_frames(40);
    EXPECT_FALSE(player::is_knocked_down(c->game_object()));
    run_frames(90);
    EXPECT_FALSE(c->lose_panel->active_self());
    EXPECT_FLOAT_EQ(c->player_health, 100.0f);
    const Vec3 at = c->transform().position();
    EXPECT_LT(platform::length(Vec3(at.x - home.x, 0.0f, at.z - home.z)), 0.05f);
    EXPECT_FALSE(Player_Tps_Controller::retrieve_now);
}

}  // namespace
}  // namespace player_test
