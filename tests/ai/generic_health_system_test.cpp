// The AI character's health as the player's gunfire uses it: damage, death, the pool and the alarm.

#include <gtest/gtest.h>

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "support/test_world.h"

namespace {

// Puts a player and one gangster in a small world and drives the character's health and alarm by
// direct calls. The constructor ends with one step, so start-up is over before a test body runs.
// Damage reaches the brain, the capsule and the object itself through the health component, while
// the alarm goes straight to the brain and sets its target.
class AiHealthTest : public ::testing::Test {
protected:
    AiHealthTest() {
        world_.physics();
        player_ = &world_.create("Player");
        player_->set_tag("Player");
        character_ = &world_.create("Gangster");
        character_->set_tag("Enemy_Gangster");
        capsule_ = &character_->add_component<platform::CapsuleCollider>();
        health_ = &character_->add_component<ai::Generic_Health_System>();
        brain_ = &character_->add_component<ai::EnemySubscribe>();
        brain_->types_of_ai = ai::AI_Types::Gangster_AI;
        brain_->mission_enemy = true;  // stays on after start-up
        // Two hits of 30 and 20 use this up exactly (50, 20, 0), so the death test also covers
        // health landing on 0 and not below it.
        health_->health = 50;
        world_.step();
    }
    test_support::TestWorld world_;
    platform::GameObject* player_ = nullptr;
    platform::GameObject* character_ = nullptr;
    platform::CapsuleCollider* capsule_ = nullptr;
    ai::EnemySubscribe* brain_ = nullptr;
    ai::Generic_Health_System* health_ = nullptr;
};

TEST_F(AiHealthTest, ADeathSwitchesOffBrainAndCapsuleAndPoolsTheBodyFiveSecondsLater) {
    health_->health_system_ai_ragdoll(30);
    EXPECT_EQ(health_->health, 20);
    EXPECT_TRUE(brain_->enabled());
    EXPECT_TRUE(capsule_->enabled());

    health_->health_system_ai_ragdoll(20);
    EXPECT_EQ(health_->health, 0);
    EXPECT_FALSE(brain_->enabled());
    EXPECT_FALSE(capsule_->enabled());
    // The two runs bracket the five seconds: still active at 4.9 s, switched off by 5.1 s.
    world_.run_for(4.9f);
    EXPECT_TRUE(character_->active_self());
    world_.run_for(0.2f);
    EXPECT_FALSE(character_->active_self());

    // Switched on again from the pool: the shared full health.
    character_->set_active(true);
    EXPECT_EQ(health_->health, 50);
}

TEST_F(AiHealthTest, TheAlarmTurnsTheCharacterOnItsAttackerOrThePlayerWhenNoneIsGiven) {
    brain_->can_fight = true;
    brain_->can_shoot_short_guns = false;
    platform::GameObject& player = *player_;
    platform::GameObject& other = world_.create("Other");
    brain_->which_action_behaviour_should_perform_next(&other, 30);
    EXPECT_EQ(brain_->target.get(), &other.transform());
    EXPECT_TRUE(brain_->just_one_time);
    // The target is still `other` here, so a null attacker has to replace it with the player, not
    // just leave the old one standing.
    brain_->which_action_behaviour_should_perform_next(nullptr, 30);
    EXPECT_EQ(brain_->target.get(), &player.transform());
}

}  // namespace
