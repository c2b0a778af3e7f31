// The four ways an AI character takes harm and the death each plays: what switches off, which
// animation or ragdoll shows, the money left beside the body, the mission notice, and the pool.

#include <gtest/gtest.h>

#include <vector>

#include "ai/ragdoll_fixture.h"
#include "missions/delegate_creator_mission_based.h"
#include "missions/enemy_death_mission_based.h"
#include "missions/give_player_target_to_enemy_mission_based.h"
#include "missions/multiple_enemy_death_judge_mission_based.h"
#include "platform/core/world.h"

namespace {

using ai_test::CharacterSetup;
using ai_test::Vec3;

// Adds a money template, a maker of victims and a count of the money lying about to the ragdoll
// fixture. The tests compare counts from before and after a death, so it makes no difference
// whether the switched-off template is itself counted.
class AiDeathsTest : public ai_test::RagdollTest {
protected:
    AiDeathsTest() {
        // The player's hub only for its shared slots (the melee lock, the pay of the last death).
        auto& hub = player->add_component<Player_Tps_Controller>();
        // Switched off before the first step so that the hub does not steer the player, while its
        // static tps_controller pointer, which the tests dereference, can still be used.
        hub.set_enabled(false);
        world.step();
        money_template = &world.create("pickup_money");
        money_template->set_tag("Money");
        money_template->set_active(false);
    }
    // The melee lock is static and outlives the fixture, so it is cleared here; otherwise the next
    // test would begin with the lock left by a victim of this one.
    ~AiDeathsTest() override { Player_Tps_Controller::nearest_enemy_target_melee = nullptr; }

    // The place follows made_: x is -10 m for 0, -7 m for 1 and -4 m for 2, which keeps successive
    // bodies 3 m apart. The default health of 60 is below the 70 damage used in the table of
    // deaths, so one blow kills.
    ai::RagdollHelper& victim(int health = 60, const char* tag = "Enemy_Gangster") {
        CharacterSetup setup;
        setup.kind = ai::AI_Types::Gangster_AI;
        setup.tag = tag;
        setup.position = Vec3(static_cast<float>(made_) * 3.0f - 10.0f, 0.0f, 4.0f);
        ai::RagdollHelper& r = ragdoll_character(setup, health);
        r.health_system->money_pay_off = money_template;
        return r;
    }
    int money_count() {
        std::vector<platform::GameObject*> found;
        platform::find_all_with_tag("Money", found);
        return static_cast<int>(found.size());
    }

    platform::GameObject* money_template = nullptr;
};

enum class Path { generic, melee, finisher, ragdoll };

TEST_F(AiDeathsTest, EachHarmPathDiesItsOwnDeath) {
    struct Case {
        const char* name;
        Path path;
        int damage;
        // What must hold one step after the blow. death_bool is the animator's "Death" parameter,
        // while knock_out_fall means that the base layer is in "Down_Back_KO".
        bool brain_on, capsule_on, agent_on, body_kinematic, ragdolled, death_bool, knock_out_fall;
        bool melee_lock_freed;
    };
    // Three rows take 60 health to -10; the finishing move gets no damage figure and sets the
    // health itself. It also leaves brain, capsule and agent on, so there the zero speed and the
    // fall are what keep the character down. The thrown body keeps its agent on but ragdolls.
    const Case cases[] = {
        {"generic", Path::generic, 70, false, false, false, true, false, true, false, false},
        {"hand to hand", Path::melee, 70, false, false, false, true, false, false, true, true},
        {"finishing move", Path::finisher, 0, true, true, true, false, false, false, false, true},
        {"thrown body", Path::ragdoll, 70, false, false, true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ai::RagdollHelper& r = victim();
        ai::Generic_Health_System& h = *r.health_system;
        // The lock is set anew for each case, so finding it empty later proves that this death
        // released it, and finding it full proves that the death left it alone.
        Player_Tps_Controller::nearest_enemy_target_melee = &r.transform();
        // Zeroed so that the 40 expected below cannot be left over from the case before.
        Player_Tps_Controller::tps_controller->how_much_person_can_pay = 0;
        const int money_before = money_count();
        switch (c.path) {
            case Path::generic:
                h.health_system_AI(c.damage);
                break;
            case Path::melee:
                h.health_system_AI_Melee_Death(c.damage);
                break;
            case Path::finisher:
                h.health_system_AI_Melee_force_fantacy_Death();
                break;
            case Path::ragdoll:
                h.health_system_ai_ragdoll(c.damage);
                break;
        }
        world.step();
        EXPECT_LE(h.health, 0);
        EXPECT_EQ(r.enemy_script->enabled(), c.brain_on);
        EXPECT_EQ(r.enemy_collider->enabled(), c.capsule_on);
        EXPECT_EQ(r.agent->enabled(), c.agent_on);
        EXPECT_EQ(r.agent->speed, 0.0f);
        EXPECT_EQ(r.m_rigidbody->is_kinematic(), c.body_kinematic);
        EXPECT_EQ(r.ragdolled(), c.ragdolled);
        EXPECT_EQ(r.anim->get_bool("Death"), c.death_bool);
        EXPECT_EQ(r.anim->current_state(0).name == "Down_Back_KO", c.knock_out_fall);
        if (c.knock_out_fall) {
            // The knock-out deaths also hand the final health to the animator: -10 after the hand
            // to hand blow, 0 after the finishing move.
            EXPECT_EQ(r.anim->get_int("Health"), h.health);
        }
        EXPECT_EQ(Player_Tps_Controller::nearest_enemy_target_melee.get() == nullptr, c.melee_lock_freed);
        // Money beside the body, and the player's next pick-up pays this character's amount.
        EXPECT_EQ(money_count(), money_before + 1);
        EXPECT_EQ(Player_Tps_Controller::tps_controller->how_much_person_can_pay, 40);
        // Together with the next run this brackets the delayed switch-off: the body still lies
        // there about 4.8 s after the blow and is gone by about 5.1 s.
        world.run_for(4.8f);
        EXPECT_TRUE(r.game_object().active_self());
        world.run_for(0.3f);
        EXPECT_FALSE(r.game_object().active_self());
        // Holds for the finishing move as well, whose body was not kinematic at the moment of
        // death, so going back to the pool must have made it so.
        EXPECT_TRUE(r.m_rigidbody->is_kinematic());
    }
}

TEST_F(AiDeathsTest, TheFinishingMoveKillsWhateverTheHealthAndARepeatedDeathDropsMoneyAgain) {
    ai::RagdollHelper& r = victim(100000);
    r.health_system->health_system_AI_Melee_force_fantacy_Death();
    EXPECT_EQ(r.health_system->health, 0);
    const int money_after_first = money_count();
    // The victim is already at 0, so this blow takes it to -10 and runs a death again. That drops
    // more money and books a second Enemy_Off beside the first, hence the 2 pending.
    r.health_system->health_system_ai_ragdoll(10);
    EXPECT_EQ(money_count(), money_after_first + 1);
    EXPECT_EQ(r.health_system->pending_invoke_count("Enemy_Off"), 2);
}

// Three harm paths draw on one health value: 60 - 10 - 10 - 10 = 30. The ragdoll path is among
// them, so a blow of that kind must not throw a body that survives it.
TEST_F(AiDeathsTest, AHitThatLeavesHealthDropsNothingAndKeepsTheCharacterUp) {
    ai::RagdollHelper& r = victim(60);
    const int money_before = money_count();
    r.health_system->health_system_AI(10);
    r.health_system->health_system_AI_Melee_Death(10);
    r.health_system->health_system_ai_ragdoll(10);
    EXPECT_EQ(r.health_system->health, 30);
    EXPECT_EQ(money_count(), money_before);
    EXPECT_FALSE(r.ragdolled());
    EXPECT_TRUE(r.enemy_script->enabled());
    // A booked Enemy_Off would switch a living character off some five seconds later.
    EXPECT_FALSE(r.health_system->is_invoking("Enemy_Off"));
}

TEST_F(AiDeathsTest, AMissionCharactersDeathTellsItsMission) {
    platform::GameObject& boss = world.create("boss_marker");
    boss.set_active(false);
    platform::GameObject& judge_object = world.create("judge");
    auto& judge = judge_object.add_component<missions::multiple_enemy_death_judge_mission_based>();
    platform::GameObject& events_object = world.create("events");
    // The raised events are counted on this separate object; the component of the same type on a
    // victim is what makes its death raise one.
    auto& events = events_object.add_component<missions::Delegate_Creator_mission_based>();
    world.step();
    struct Case {
        const char* name;
        const char* tag;
        bool death_component, group_component, event_component, mission_enemy;
        int completed, boss_shown, group_count, events_raised;
    };
    // Where a victim has both a death and a group component, the group count stays 0, yet the
    // event is still raised. With mission_enemy off nothing is told, whatever components are
    // there.
    const Case cases[] = {
        {"a gangster whose death completes", "Enemy_Gangster", true, false, false, true, 1, 0, 0, 0},
        {"an army man sends on to the boss", "Enemy_Army", true, false, false, true, 0, 1, 0, 0},
        {"one of a group", "Enemy_Gangster", false, true, true, true, 0, 0, 1, 1},
        {"the death component wins over the group", "Enemy_Gangster", true, true, true, true, 1, 0, 0, 1},
        {"not a mission character", "Enemy_Gangster", true, true, true, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boss marker, judge and event counter serve all the cases, so each case starts them
        // from zero.
        boss.set_active(false);
        judge.count = 0;
        events.enemy_count_raised = 0;
        ai::RagdollHelper& r = victim(10, c.tag);
        platform::GameObject& o = r.game_object();
        r.enemy_script->mission_enemy = c.mission_enemy;
        missions::enemy_death_mission_based* death = nullptr;
        if (c.death_component) {
            death = &o.add_component<missions::enemy_death_mission_based>();
            // Set for gangsters too, so the tag alone decides between completing the mission and
            // showing the boss.
            death->goto_boss = &boss;
        }
        if (c.group_component)
            o.add_component<missions::Give_player_target_to_enemy_mission_based>().multi_enemy_count_judge =
                &judge_object;
        if (c.event_component) o.add_component<missions::Delegate_Creator_mission_based>();
        // 10 - 20 leaves -10. No step follows, so the notices must go out inside this call.
        r.health_system->health_system_ai_ragdoll(20);
        EXPECT_EQ(death ? death->missions_completed : 0, c.completed);
        EXPECT_EQ(boss.active_self() ? 1 : 0, c.boss_shown);
        EXPECT_EQ(judge.count, c.group_count);
        EXPECT_EQ(events.enemy_count_raised, c.events_raised);
    }
}

TEST_F(AiDeathsTest, SwitchedOnAgainACharacterHasTheFullHealthOfTheLastToStartUp) {
    ai::RagdollHelper& first = victim(80);
    ai::RagdollHelper& last = victim(120);
    // Each start-up writes its own health into this one static: 80 first, then 120 over it.
    EXPECT_EQ(ai::Generic_Health_System::this_object_default_health_save, 120);
    first.health_system->health_system_AI(100);
    // 80 - 100 = -20 is a death, and 5.2 s outlasts the delay before the body is switched off.
    world.run_for(5.2f);
    ASSERT_FALSE(first.game_object().active_self());
    first.game_object().set_active(true);
    EXPECT_EQ(first.health_system->health, 120) << "the shared default, not its own 80";
    (void)last;
}

}  // namespace
