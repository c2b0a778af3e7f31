// Money pick-ups and their floating notes, the money texts, the way back to the menu and rate-us.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player_fixture.h"
#include "save/enum_save_var.h"
#include "save/save_playerpref.h"

namespace player_test {
namespace {

using platform::Vec3;

// Each test begins with a player standing in the world and one frame already run. Pick-ups are
// then either walked into, so physics reports them, or handed straight to the controller's trigger
// handler.
class MoneyTest : public PlayerTest {
protected:
    void SetUp() override {
        p = spawn_on_ground();
        world_.step();
    }
    // The rate-us test installs a link opener whose callback refers to a local of that test, so it
    // must not outlive the test.
    void TearDown() override { platform::reset_services(); }

    Player_Tps_Controller& c() { return *p.controller; }
    // The balance is set and read through the saved score, so the tests check what was stored and
    // not only the controller's own copy.
    void set_balance(std::int32_t value) { Save_Playerpref::Save_int(Enum_save_var::score, value); }
    std::int32_t stored_balance() { return Save_Playerpref::Get_Save_int(Enum_save_var::score); }
    // A dropped note of money, as the AI's death leaves one.
    platform::SphereCollider& drop_money(Vec3 at) {
        platform::GameObject& money = world_.create("DroppedMoney");
        money.set_tag("Money");
        money.transform().set_position(at);
        auto& sphere = money.add_component<platform::SphereCollider>();
        sphere.set_radius(0.7f);
        sphere.set_is_trigger(true);
        return sphere;
    }
    // Notes are objects switched on and off, so an active one counts as showing. Empty slots are
    // skipped, and the texts come back in slot order.
    std::vector<std::string> notes_showing() {
        std::vector<std::string> out;
        for (const auto& note : c().money_informer_text) {
            if (note && note->active_self()) out.push_back(note->get_component<platform::Text>()->text);
        }
        return out;
    }
    player::SpawnedPlayer p;
};

TEST_F(MoneyTest, WalkingOverMoneyPaysTheLastDeathsPayWithANoteForASecond) {
    set_balance(100);
    c().how_much_person_can_pay = 250;
    // The money's 0.7 radius reaches below the player's position from half a unit above it, so the
    // two overlap without any walking.
    drop_money(p.player->transform().position() + Vec3(0.0f, 0.5f, 0.0f));
    world_.step(3);
    EXPECT_EQ(stored_balance(), 350);
    EXPECT_EQ(c().getting_score, 350);
    EXPECT_EQ(c().total_score_gameplay->text, "$350");
    EXPECT_EQ(notes_showing(), std::vector<std::string>{"+250$"});
    EXPECT_EQ(world_.scene().find("DroppedMoney"), nullptr) << "the money is taken away";

    // The three steps and this wait stay just under a second; the next 0.2 passes it.
    world_.run_for(0.9f);
    EXPECT_EQ(notes_showing().size(), 1u);
    world_.run_for(0.2f);
    EXPECT_TRUE(notes_showing().empty());

    // The next note pays whatever the last death paid, not what this one was dropped with.
    c().how_much_person_can_pay = 40;
    // Calling the handler directly leaves physics out of it: 350 + 40 = 390.
    c().on_trigger_enter(drop_money(Vec3(20.0f, 0.5f, 20.0f)));
    EXPECT_EQ(stored_balance(), 390);
}

TEST_F(MoneyTest, TwoPickUpsWithinASecondShowANoteEachWhileThereAreNotesFree) {
    struct Case {
        std::size_t notes;
        std::size_t shown;
    };
    // With three notes both pick-ups get one; with a single note the second pick-up finds it still
    // in use.
    const Case cases[] = {{3, 2}, {1, 1}};
    // This has to be a copy, because each case overwrites the controller's list and the next one
    // needs the full set again.
    const auto all_notes = c().money_informer_text;
    ASSERT_EQ(all_notes.size(), 3u);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.notes);
        set_balance(0);
        c().money_informer_text.assign(all_notes.begin(), all_notes.begin() + static_cast<long>(k.notes));
        c().how_much_person_can_pay = 15;
        c().on_trigger_enter(drop_money(Vec3(20.0f, 0.5f, 20.0f)));
        // Short enough that the first note is still up when the second pick-up comes.
        world_.run_for(0.3f);
        c().on_trigger_enter(drop_money(Vec3(22.0f, 0.5f, 20.0f)));
        EXPECT_EQ(notes_showing().size(), k.shown);
        EXPECT_EQ(stored_balance(), 30) << "a skipped note still pays";
        // Outlasts both notes, so the next case starts with them all free.
        world_.run_for(1.5f);
        EXPECT_TRUE(notes_showing().empty());
    }
}

TEST_F(MoneyTest, APickUpNeverWrapsOrLowersTheBalance) {
    struct Case {
        std::int32_t balance;
        std::int32_t pay;
        std::int32_t after;
    };
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // The first two sums would pass the largest 32-bit value and stop at it; a pay of -20 leaves 5
    // as it was.
    const Case cases[] = {{top - 10, 100, top}, {top, top, top}, {5, -20, 5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.balance);
        set_balance(k.balance);
        c().how_much_person_can_pay = k.pay;
        c().on_trigger_enter(drop_money(Vec3(20.0f, 0.5f, 20.0f)));
        EXPECT_EQ(stored_balance(), k.after);
        EXPECT_EQ(c().total_score_gameplay->text, "$" + std::to_string(k.after));
    }
}

TEST_F(MoneyTest, TheMenuButtonLoadsTheMenuUnpausedAfterASecondOfGameTime) {
    bool menu_built = false;
    world_.engine().register_scene("Menu", [&](platform::Scene&) { menu_built = true; });
    // Set beforehand so that the last check shows the way to the menu clears it, and that the wait
    // runs out even while it is set.
    Pause_functionality::pause = true;
    p.hud->transform().find("LosePanel")->game_object().set_active(true);
    p.hud->transform().find("LosePanel/Menu")->game_object().get_component<platform::Button>()->click();
    world_.run_for(0.9f);
    EXPECT_FALSE(menu_built);
    world_.run_for(0.2f);
    EXPECT_TRUE(menu_built);
    EXPECT_EQ(world_.engine().scene().name(), "Menu");
    EXPECT_FALSE(Pause_functionality::pause);
}

TEST_F(MoneyTest, RateUsOpensTheAppsStorePage) {
    platform::LinkSettings links;
    // The two links differ so that the check can tell which one was opened.
    links.app_page = "https://example.org/borough";
    links.store_listing = "https://example.org/maker";
    std::vector<std::vector<std::string>> launched;
    platform::set_links(
        std::make_unique<platform::LinkOpener>(links, [&](const std::vector<std::string>& arguments) {
            // Records the command instead of launching anything; returning true reports success to
            // the opener.
            launched.push_back(arguments);
            return true;
        }));
    p.hud->transform().find("LosePanel")->game_object().set_active(true);
    p.hud->transform().find("LosePanel/RateUs")->game_object().get_component<platform::Button>()->click();
    ASSERT_EQ(launched.size(), 1u);
    // Only the last argument is checked, as that is where the link goes; what precedes it is left
    // open.
    EXPECT_EQ(launched[0].back(), "https://example.org/borough");
}

}  // namespace
}  // namespace player_test
