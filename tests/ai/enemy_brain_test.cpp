// The AI brain: roles drawn at start-up, the switch-on, the waypoint ring, the despawn radii, the alarm,
// fleeing, close combat and the soft pause.

#include <cmath>
#include <set>

#include "ai/ai_character_control.h"
#include "ai/ai_fixture.h"
#include "ai/all_same_near_object_find_out.h"
#include "ai/jude_collider_active_enemies_gameobjects.h"
#include "platform/math/vector.h"

namespace {

using ai::AI_Behaviour_Actions;
using ai::AI_Behaviour_Wander;
using ai::AI_Types;
using ai_test::CharacterSetup;
using platform::Vec3;

class EnemyBrainTest : public ai_test::AiTest {};

// Twelve seeds are tried per kind. Each draw is checked against the roles the kind allows, and the
// set of draws must then contain all of those roles.
TEST_F(EnemyBrainTest, StartUpDrawsTheRoleAndGunByKindAndPoolsAllButMissionEnemiesAndDrivers) {
    struct Case {
        AI_Types kind;
        const char* tag;
        bool mission;
        // Which flags a draw may give; exactly one of them is set.
        bool may_run, may_fight, may_short, may_big;
        const char* gun;  // the model the gun pick must choose ("" = no pick)
        bool stays_on;
    };
    // The mission column and the stays_on column agree: of these kinds, only the gangster made as
    // a mission enemy is still switched on after start-up.
    const Case cases[] = {
        {AI_Types::Civilian_AI, "Enemy_Civilian", false, true, true, false, false, "", false},
        {AI_Types::Police_AI, "Enemy_Police", false, false, false, true, false, "Pistol_AI", false},
        {AI_Types::Army_AI, "Enemy_Army", false, false, false, false, true, "Rifle_AI", false},
        {AI_Types::Gangster_AI, "Enemy_Gangster", true, false, true, true, false, "Pistol_AI", true},
        // Thugs pick from the big list whatever they drew.
        {AI_Types::Thugs_AI, "Enemy_Gangster", false, false, true, true, true, "Rifle_AI", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + std::string(" kind ") + std::to_string(static_cast<int>(c.kind)));
        std::set<int> seen;
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            // Reseeding before each character makes the draws repeatable from run to run.
            platform::random_reseed(seed);
            // Both guns are handed to every kind, so picking from the wrong list, or picking for a
            // civilian, would show.
            ai::EnemySubscribe& b = character({c.kind, c.tag, Vec3(5, 0, 5), c.mission, true, true});
            EXPECT_EQ(b.run_away + b.can_fight + b.can_shoot_short_guns + b.can_shoot_big_guns, 1);
            EXPECT_TRUE(!b.run_away || c.may_run);
            EXPECT_TRUE(!b.can_fight || c.may_fight);
            EXPECT_TRUE(!b.can_shoot_short_guns || c.may_short);
            EXPECT_TRUE(!b.can_shoot_big_guns || c.may_big);
            // One bit per role: run 1, fight 2, short gun 4, big gun 8. Since exactly one flag is
            // set, the set holds one number per role seen; a thug must end with 2, 4 and 8, which
            // makes a size of 3.
            seen.insert(b.run_away * 1 + b.can_fight * 2 + b.can_shoot_short_guns * 4 +
                        b.can_shoot_big_guns * 8);
            EXPECT_EQ(b.which_gun_animation_will_run, c.gun);
            if (*c.gun) {
                // The 12 rounds given to each gun by the fixture are copied over when the gun is
                // picked.
                EXPECT_EQ(b.selected_local_bullets, 12);
            }
            EXPECT_EQ(b.ai_behaviour_action, AI_Behaviour_Actions::Wander);
            EXPECT_EQ(b.game_object().active_self(), c.stays_on);
            EXPECT_GE(b.default_stoppingdistance, 4.0f);
            EXPECT_LE(b.default_stoppingdistance, 9.0f);
            // Together with the two limits above, this leaves the whole numbers from 4 to 9.
            EXPECT_EQ(b.default_stoppingdistance, std::floor(b.default_stoppingdistance));
        }
        // Every role the kind allows comes up.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.may_run + c.may_fight + c.may_short + c.may_big));
    }
}

// The kind says only that the character sits in a car, so the tag must choose the weapon. None of
// the three is a mission enemy, and the first shows that a driver is kept out of the pool all the
// same.
TEST_F(EnemyBrainTest, ASeatedDriverStaysOnFrozenAndArmsByItsTag) {
    ai::EnemySubscribe& cop =
        character({AI_Types::Sit_in_car, "Enemy_Police", Vec3(3, 0, 3), false, true, true});
    EXPECT_TRUE(cop.game_object().active_self());
    EXPECT_EQ(cop.ai_behaviour_action, AI_Behaviour_Actions::Sit_Car);
    EXPECT_TRUE(cop.m_Animator->get_bool("Sit_Idle_In_Car"));
    EXPECT_TRUE(cop.m_Rigidbody->is_kinematic());
    EXPECT_FALSE(cop.m_Capsule->enabled());
    EXPECT_FALSE(cop.agent->enabled());
    EXPECT_TRUE(cop.can_shoot_short_guns);
    EXPECT_EQ(cop.which_gun_animation_will_run, "Pistol_AI");

    ai::EnemySubscribe& soldier =
        character({AI_Types::Sit_in_car, "Enemy_Army", Vec3(6, 0, 3), false, true, true});
    EXPECT_TRUE(soldier.can_shoot_big_guns);
    EXPECT_EQ(soldier.which_gun_animation_will_run, "Rifle_AI");
    ai::EnemySubscribe& civilian =
        character({AI_Types::Sit_in_car, "Enemy_Civilian", Vec3(9, 0, 3), false, true, true});
    // Both guns are in the list, so it is the tag that leaves this driver unarmed.
    EXPECT_FALSE(civilian.can_shoot_short_guns || civilian.can_shoot_big_guns);
    EXPECT_EQ(civilian.which_gun_animation_will_run, "");
}

TEST_F(EnemyBrainTest, AShooterWithoutGunsDrawsNothingAndStillChases) {
    ai::EnemySubscribe& cop = character({AI_Types::Police_AI, "Enemy_Police", Vec3(0, 0, 10), true});
    // The role is drawn even when there is no gun to go with it.
    EXPECT_TRUE(cop.can_shoot_short_guns);
    EXPECT_EQ(cop.which_gun_animation_will_run, "");
    cop.ai_behaviour_action = AI_Behaviour_Actions::Melee_Fight_and_shooting;
    cop.define_statically_target(player);
    world.step(30);
    // The start is 30 m from the player, from z = 10 to z = -20. Half a second of chasing has to
    // cover more than 0.1 m, which shows that the missing gun does not stop the movement.
    EXPECT_LT(platform::distance(cop.transform().position(), player->transform().position()), 29.9f);
}

TEST_F(EnemyBrainTest, SuccessiveSpawnsWalkTheRingInOppositeDirections) {
    // Eight nodes on a circle of 8 m radius lie about 6.1 m apart. That is more than the 3 m
    // arrival distance, so one step moves a walker on by one node and not by several.
    traffic::Path_maker& path = ring(8, 16.0f);
    ai::EnemySubscribe& first = character({AI_Types::Civilian_AI, "Enemy_Civilian"});
    ai::EnemySubscribe& second = character({AI_Types::Civilian_AI, "Enemy_Civilian"});
    place(first, path, 2);
    place(second, path, 2);
    EXPECT_EQ(first.ai_behaviour_wandering, AI_Behaviour_Wander::Wandering_forward);
    EXPECT_EQ(second.ai_behaviour_wandering, AI_Behaviour_Wander::Wandering_backward);
    // Read before any step, so the count goes up as a character is switched on by place().
    EXPECT_EQ(traffic::AI_Manager::count, 2);
    world.step();
    // Standing on node 2, each at once heads for the next node its own way.
    EXPECT_EQ(first.currentnode, 3);
    EXPECT_EQ(second.currentnode, 1);
    EXPECT_EQ(first.target.get(), path.node(3));
    EXPECT_EQ(second.target.get(), path.node(1));
}

TEST_F(EnemyBrainTest, TheWaypointStepArrivesWithinThreeMetresAndWrapsBothWays) {
    traffic::Path_maker& path = ring(4, 20.0f);  // nodes 10 m from the centre
    ai::EnemySubscribe& b = character({AI_Types::Civilian_AI, "Enemy_Civilian"});
    // The path is set directly here, without place(), because the check below is called by hand.
    b.path = &path;
    b.game_object().set_active(true);
    struct Case {
        AI_Behaviour_Wander way;
        int node;
        float away;  // metres from the node, sideways
        int next;
    };
    // Node 1 lies at (0, 0, 10). At 2.9 m from it the walker has arrived and moves on to node 2;
    // at 3.1 m it keeps node 1. An index outside the ring is first brought back into it: backward
    // from -1 means from node 3, so the next is 2.
    const Case cases[] = {
        {AI_Behaviour_Wander::Wandering_forward, 3, 0.0f, 0},   // last -> first
        {AI_Behaviour_Wander::Wandering_backward, 0, 0.0f, 3},  // first -> last
        {AI_Behaviour_Wander::Wandering_forward, 1, 2.9f, 2},
        {AI_Behaviour_Wander::Wandering_forward, 1, 3.1f, 1},    // not yet there
        {AI_Behaviour_Wander::Wandering_forward, 7, 0.0f, 0},    // 7 wraps to 3, arrives, goes on to 0
        {AI_Behaviour_Wander::Wandering_backward, -1, 0.0f, 2},  // -1 wraps to 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        b.ai_behaviour_wandering = c.way;
        b.currentnode = c.node;
        // The test needs the wrapped index to stand the character at the right node, while
        // currentnode keeps the raw one for the method to wrap.
        const int at = traffic::wrap_node_index(c.node, 4);
        b.transform().set_position(path.node(at)->position() + Vec3(0.0f, 0.0f, c.away));
        b.Check_Waypoint_Distance_AI_character();
        EXPECT_EQ(b.currentnode, c.next);
    }
    // No path, or an empty one: the node part is skipped, the despawn test still runs.
    b.path = nullptr;
    b.transform().set_position(Vec3(0.0f, 0.0f, 60.0f));  // 60 m > 50 + ... only for backward walkers
    // The camera is about 60 m away. A forward walker would stay on up to 80 m, so the way has to
    // be set to backward, whose limit is 50 m, for the despawn to show.
    b.ai_behaviour_wandering = AI_Behaviour_Wander::Wandering_backward;
    b.Check_Waypoint_Distance_AI_character();
    EXPECT_FALSE(b.game_object().active_self());
}

TEST_F(EnemyBrainTest, CharactersReturnToThePoolBeyondTheirStatesDespawnRadius) {
    // radius_to_destroy_human is 50; the camera stands at the origin.
    struct Case {
        const char* what;
        AI_Behaviour_Actions state;
        AI_Behaviour_Wander way;
        // Measured from the camera. With the radius at 50, forward walkers get 30 m more and
        // fighters 20 m more, while backward walkers and runners get nothing extra.
        float limit;
    };
    const Case cases[] = {
        {"forward walker", AI_Behaviour_Actions::Wander, AI_Behaviour_Wander::Wandering_forward, 80.0f},
        {"backward walker", AI_Behaviour_Actions::Wander, AI_Behaviour_Wander::Wandering_backward, 50.0f},
        {"fighter", AI_Behaviour_Actions::Melee_Fight_and_shooting, AI_Behaviour_Wander::Wandering_forward,
         70.0f},
        {"runner", AI_Behaviour_Actions::Fear_and_run, AI_Behaviour_Wander::Wandering_forward, 50.0f},
    };
    ai::EnemySubscribe& b = character({AI_Types::Gangster_AI, "Enemy_Gangster"});
    for (const Case& c : cases) {
        for (const float margin : {-0.5f, 0.5f}) {
            SCOPED_TRACE(std::string(c.what) + (margin < 0 ? " inside" : " outside"));
            // The same character serves all the rounds and the outside rounds switch it off, so it
            // is switched on first. State, way and target are set afterwards, because switching on
            // can change them.
            b.game_object().set_active(true);
            b.ai_behaviour_action = c.state;
            b.ai_behaviour_wandering = c.way;
            b.target = &player->transform();
            // Straight above the camera, off the mesh, so nothing walks during the tick.
            b.transform().set_position(Vec3(0.0f, 2.0f + c.limit + margin, 0.0f));
            // Called by hand instead of through a step, so exactly one check is made at exactly
            // this distance.
            b.late_update();
            EXPECT_EQ(b.game_object().active_self(), margin < 0);
            if (margin > 0) {
                // Going back to the pool drops the target, so a character used again does not
                // start out after an old one.
                EXPECT_EQ(b.target.get(), nullptr);
                EXPECT_EQ(b.ai_behaviour_action, c.state);  // the state is kept in the pool
            }
        }
    }
    // A player being brought back sends every fighter home, however near.
    b.game_object().set_active(true);
    b.ai_behaviour_action = AI_Behaviour_Actions::Melee_Fight_and_shooting;
    b.transform().set_position(Vec3(0.0f, 0.0f, 5.0f));
    // At about 5.4 m from the camera the fighter is far inside its 70 m, so this flag alone must
    // send it back.
    Player_Tps_Controller::retrieve_now = true;
    b.late_update();
    EXPECT_FALSE(b.game_object().active_self());
}

// Mission characters stay on after start-up, so these tests can stand them about without a path.
// Roles are then set by hand, because the random draw would make the expected reactions uncertain.
class AlarmTest : public ai_test::AiTest {
protected:
    ai::EnemySubscribe& at(AI_Types kind, const char* tag, Vec3 p) {
        ai::EnemySubscribe& b = character({kind, tag, p, true});
        return b;
    }
    void roles(ai::EnemySubscribe& b, bool run, bool fight, bool shoot = false) {
        b.run_away = run;
        b.can_fight = fight;
        b.can_shoot_short_guns = shoot;
        b.can_shoot_big_guns = false;
    }
};

// The radius of the call is 10 m. Runner and fighter at 4 m are reached, the one at 25 m is too
// far, and the one tagged "Props" is passed over although it is as near as the others.
TEST_F(AlarmTest, NeighboursTaggedEnemyFightOrFleeOnTheFirstCallOnlyAndTheStruckOneOnEveryCall) {
    ai::EnemySubscribe& struck = at(AI_Types::Gangster_AI, "Enemy_Gangster", Vec3(0, 0, 0));
    ai::EnemySubscribe& runner = at(AI_Types::Civilian_AI, "Enemy_Civilian", Vec3(4, 0, 0));
    ai::EnemySubscribe& fighter = at(AI_Types::Thugs_AI, "Enemy_Gangster", Vec3(-4, 0, 0));
    ai::EnemySubscribe& untagged = at(AI_Types::Gangster_AI, "Props", Vec3(0, 0, 4));
    ai::EnemySubscribe& far = at(AI_Types::Civilian_AI, "Enemy_Civilian", Vec3(0, 0, 25));
    roles(struck, false, true);
    roles(runner, true, false);
    roles(fighter, false, true);
    roles(untagged, false, true);
    roles(far, true, false);
    world.step();  // the physics step puts the new capsules where the queries see them

    platform::GameObject& attacker = world.create("Attacker");
    struck.which_action_behaviour_should_perform_next(&attacker, 10);
    EXPECT_EQ(struck.ai_behaviour_action, AI_Behaviour_Actions::Melee_Fight_and_shooting);
    EXPECT_EQ(struck.target.get(), &attacker.transform());
    EXPECT_EQ(runner.ai_behaviour_action, AI_Behaviour_Actions::Fear_and_run);
    EXPECT_EQ(fighter.ai_behaviour_action, AI_Behaviour_Actions::Melee_Fight_and_shooting);
    EXPECT_EQ(fighter.target.get(), &attacker.transform());
    EXPECT_EQ(untagged.ai_behaviour_action, AI_Behaviour_Actions::Wander);
    EXPECT_EQ(far.ai_behaviour_action, AI_Behaviour_Actions::Wander);
    // This flag marks the scan as done. The next part relies on it: further blows skip the
    // neighbours.
    EXPECT_TRUE(struck.just_one_time);

    // Struck again: no second scan, but the own reaction runs again.
    runner.ai_behaviour_action = AI_Behaviour_Actions::Wander;
    // Both states are put back by hand, so whichever changes again was changed by the second call.
    struck.ai_behaviour_action = AI_Behaviour_Actions::Wander;
    struck.which_action_behaviour_should_perform_next(&attacker, 10);
    EXPECT_EQ(runner.ai_behaviour_action, AI_Behaviour_Actions::Wander);
    EXPECT_EQ(struck.ai_behaviour_action, AI_Behaviour_Actions::Melee_Fight_and_shooting);

    // Switched off and on again: the next strike scans again.
    struck.game_object().set_active(false);
    struck.game_object().set_active(true);
    // Switching on clears the flag; without that, a character taken from the pool a second time
    // could no longer alarm its neighbours.
    EXPECT_FALSE(struck.just_one_time);
    struck.which_action_behaviour_should_perform_next(&attacker, 10);
    EXPECT_EQ(runner.ai_behaviour_action, AI_Behaviour_Actions::Fear_and_run);
}

TEST_F(AlarmTest, WithNoAttackerEveryoneSentToFightGoesForThePlayer) {
    ai::EnemySubscribe& struck = at(AI_Types::Civilian_AI, "Enemy_Civilian", Vec3(0, 0, 0));
    ai::EnemySubscribe& gangster = at(AI_Types::Gangster_AI, "Enemy_Gangster", Vec3(3, 0, 0));
    ai::EnemySubscribe& cop = at(AI_Types::Police_AI, "Enemy_Police", Vec3(-3, 0, 0));
    roles(struck, false, true);
    roles(gangster, false, true);
    roles(cop, false, false, true);
    world.step();
    // A null attacker is a permitted argument. Both the struck one and the neighbour it alarms
    // then fall back to the player as their target.
    struck.which_action_behaviour_should_perform_next(nullptr, 10);  // run over by a driverless car
    for (ai::EnemySubscribe* b : {&struck, &gangster}) {
        EXPECT_EQ(b->ai_behaviour_action, AI_Behaviour_Actions::Melee_Fight_and_shooting);
        EXPECT_EQ(b->target.get(), &player->transform());
    }
    // The policeman is struck himself here, which tests the fallback for a shooter as well.
    cop.which_action_behaviour_should_perform_next(nullptr, 10);
    EXPECT_EQ(cop.target.get(), &player->transform());
    // Even a fighter whose target went missing fights the player rather than nobody.
    gangster.target = nullptr;
    // One metre from the player at z = -20, so close combat can begin within the 20 steps without
    // a long walk first.
    gangster.transform().set_position(Vec3(0, 0, -19));
    world.step(20);
    EXPECT_TRUE(gangster.game_object().active_self());
    EXPECT_TRUE(gangster.m_Animator->get_bool("Melee_attack"));
}

// The zero vector stands for "no point found", both as the result of RandomNavSphere and in
// target_pos, so callers have to test for it before using the point.
TEST_F(AlarmTest, ACivilianThatRunsFleesToPointsOnTheMeshAndDrawsAgainWhenNoneIsFound) {
    ai::EnemySubscribe& b = at(AI_Types::Civilian_AI, "Enemy_Civilian", Vec3(0, 0, 0));
    roles(b, true, false);
    platform::GameObject& attacker = world.create("Attacker");
    b.which_action_behaviour_should_perform_next(&attacker, 10);
    EXPECT_EQ(b.ai_behaviour_action, AI_Behaviour_Actions::Fear_and_run);
    EXPECT_EQ(b.target.get(), nullptr);  // a runner keeps the target it had
    for (int i = 0; i < 40; ++i) {
        // The 80 m distance reaches far beyond the floor, yet each point found must lie on the
        // mesh, hence within 30 m of the centre on both axes.
        const Vec3 p = b.RandomNavSphere(b.transform().position(), 80.0f, b.GroundLayer);
        if (p == Vec3(0.0f)) continue;
        EXPECT_NEAR(p.y, 0.0f, 0.3f);
        EXPECT_LE(std::abs(p.x), 30.0f);
        EXPECT_LE(std::abs(p.z), 30.0f);
    }
    // Far from any mesh within the distance: none found, the zero vector.
    EXPECT_EQ(b.RandomNavSphere(Vec3(500.0f, 0.0f, 500.0f), 5.0f, b.GroundLayer), Vec3(0.0f));

    // Still reeling from the blow: no flee point is drawn until the base layer is back in "Grounded".
    b.m_Animator->play("Hit_Front_Weak");
    world.step();
    EXPECT_EQ(b.target_pos, Vec3(0.0f));
    // Long enough for the hit reaction to end and the next draw to be made.
    world.run_for(0.7f);
    ASSERT_NE(b.target_pos, Vec3(0.0f));
    const Vec3 goal = b.target_pos;
    const Vec3 start = b.transform().position();
    world.step(60);
    // The speed and the faster animation belong to running. At 1.5 m/s one second could cover 1.5
    // m; the 0.5 m asked for below leaves room for turning and speeding up.
    EXPECT_EQ(b.agent->speed, 1.5f);
    EXPECT_FLOAT_EQ(b.TP_character_ai.m_AnimSpeedMultiplier, 1.2f);
    EXPECT_GT(platform::distance(start, b.transform().position()), 0.5f);
    // A goal is kept until it is reached and then cleared to zero; it is not replaced by another
    // one on the way.
    EXPECT_TRUE(b.target_pos == goal || b.target_pos == Vec3(0.0f));
}

TEST_F(EnemyBrainTest, CloseCombatStepsInAtTwoMetresASecondThenTimesItsCombos) {
    ai::EnemySubscribe& b = character({AI_Types::Gangster_AI, "Enemy_Gangster", Vec3(0, 0, 0), true});
    // The drawn role is overwritten, since a gangster may have drawn a gun and would then not
    // close in with its fists.
    b.can_shoot_short_guns = b.can_shoot_big_guns = false;
    b.can_fight = true;
    player->transform().set_position(Vec3(1.8f, 0.0f, 0.0f));  // inside the stopping distance of 2
    b.ai_behaviour_action = AI_Behaviour_Actions::Melee_Fight_and_shooting;
    b.define_statically_target(player);
    b.transform().set_rotation(platform::quat_from_euler(0.0f, 180.0f, 0.0f));  // facing away
    world.step();
    EXPECT_TRUE(b.m_Animator->get_bool("Melee_attack"));
    EXPECT_FALSE(b.go_near_to_target);
    // Faces the target at once and slides 2/60 m towards it.
    EXPECT_NEAR(platform::dot(b.transform().forward(), Vec3(1, 0, 0)), 1.0f, 1e-3f);
    // 2 m/s for one step of 1/60 s is 0.033 m. The tolerance of 0.01 m is well below that, so
    // standing still would fail.
    EXPECT_NEAR(b.transform().position().x, 2.0f / 60.0f, 0.01f);
    // Close combat widens the capsule to twice the 0.3 m the fixture gave it.
    EXPECT_NEAR(b.m_Capsule->radius(), 0.6f, 1e-5f);

    // Starts at 1 for the step already made. The limit of 60 ends the loop if the character never
    // arrives, and the check on frames then fails.
    int frames = 1;
    while (!b.go_near_to_target && frames < 60) {
        world.step();
        ++frames;
    }
    // (1.8 - 1.1) m at 2 m/s: 21 frames.
    EXPECT_NEAR(frames, 22, 2);
    // The wait is drawn between 1 and 4 s. The allowance of 0.02 s covers one step of countdown
    // that may already have been taken off.
    EXPECT_GE(b.time_to_melee_attack, 1.0f - 0.02f);
    EXPECT_LE(b.time_to_melee_attack, 4.0f);
    // Both values are copied because the brain overwrites them when it draws the next combo.
    const std::string combo = b.melee_combos_name;
    const float wait = b.time_to_melee_attack;
    world.run_for(wait + 0.05f);
    EXPECT_TRUE(b.m_Animator->get_bool(combo));
    // The bool is held for a second, then cleared as the next wait is drawn.
    world.run_for(0.9f);
    // The same timer also measures how long the bool is held, by running on below zero. Here it
    // stands near -0.95; the next 0.1 s takes it past -1, where a new wait is drawn.
    EXPECT_TRUE(b.time_to_melee_attack < 0.0f);
    world.run_for(0.1f);
    EXPECT_GE(b.time_to_melee_attack, 0.9f);
    // The same combo may be drawn twice running, and then its bool is not checked.
    if (b.melee_combos_name != combo) {
        EXPECT_FALSE(b.m_Animator->get_bool(combo));
    }
}

TEST_F(EnemyBrainTest, ArmedChasersShowTheirGunButThugsNever) {
    ai::EnemySubscribe& cop = character({AI_Types::Police_AI, "Enemy_Police", Vec3(10, 0, 10), true, true});
    ai::EnemySubscribe& thug =
        character({AI_Types::Thugs_AI, "Enemy_Gangster", Vec3(-10, 0, 10), true, true, true});
    // The role is set by hand so that the thug is a shooter for certain; otherwise its hidden gun
    // could simply mean that it had drawn fighting.
    thug.can_fight = false;
    thug.can_shoot_big_guns = true;
    for (ai::EnemySubscribe* b : {&cop, &thug}) {
        b->ai_behaviour_action = AI_Behaviour_Actions::Melee_Fight_and_shooting;
        b->define_statically_target(player);
    }
    world.step(3);
    EXPECT_TRUE(cop.Gun_to_be_active_while_shooting_AI->active_self());
    EXPECT_TRUE(cop.m_Animator->get_bool("has_short_guns"));
    EXPECT_FALSE(thug.Gun_to_be_active_while_shooting_AI->active_self());
    EXPECT_FALSE(thug.m_Animator->get_bool("has_big_guns"));
    // Putting the gun away at once: hidden, bools off.
    cop.Change_behaviour_AI_from_shooting_Imediate();
    // No step lies between the call and these checks, so the gun must be put away within the call
    // and not on a later tick.
    EXPECT_FALSE(cop.Gun_to_be_active_while_shooting_AI->active_self());
    EXPECT_FALSE(cop.m_Animator->get_bool("Pistol_AI"));
    EXPECT_FALSE(cop.once_active);
}

TEST_F(EnemyBrainTest, ThePauseFreezesEveryoneButDriversAndTheyResumeWhereTheyWere) {
    traffic::Path_maker& path = ring(8, 20.0f);
    ai::EnemySubscribe& walker = character({AI_Types::Civilian_AI, "Enemy_Civilian"});
    ai::EnemySubscribe& driver = character({AI_Types::Sit_in_car, "Enemy_Civilian", Vec3(5, 0, 0)});
    place(walker, path, 0);
    world.step(30);
    Pause_functionality::pause = true;
    // The brains notice the pause on their next tick, so one step has to pass before the resting
    // place is recorded.
    world.step();
    const Vec3 frozen = walker.transform().position();
    world.step(60);
    EXPECT_FALSE(walker.m_Animator->enabled());
    EXPECT_TRUE(walker.m_Rigidbody->is_kinematic());
    EXPECT_FALSE(walker.agent->enabled());
    EXPECT_TRUE(walker.pause_once);
    // Exact equality is possible because the agent is off and the body is kinematic, so neither
    // steering nor gravity can move it.
    EXPECT_EQ(walker.transform().position(), frozen);
    EXPECT_TRUE(driver.m_Animator->enabled());
    // The driver is already frozen by its seat. Had the pause handled it too, resuming would have
    // switched on an agent and a body that must stay off while it sits.
    EXPECT_FALSE(driver.pause_once);

    Pause_functionality::pause = false;
    world.step();
    EXPECT_TRUE(walker.m_Animator->enabled());
    EXPECT_FALSE(walker.m_Rigidbody->is_kinematic());
    EXPECT_TRUE(walker.agent->enabled());
    // Cleared on resuming, so that a later pause can freeze the walker again.
    EXPECT_FALSE(walker.pause_once);
    world.step(60);
    EXPECT_GT(platform::distance(walker.transform().position(), frozen), 0.2f);
}

// Components are switched on in the order they were added, so the brain wakes while the health
// still reads 0. It must not take that for a death, and must come back as a walker.
TEST_F(EnemyBrainTest, ACharacterThatDiedComesBackFreshWhateverTheOrderOfItsComponents) {
    // The brain sits before the health component here, so its switch-on runs first.
    platform::GameObject& o = world.create("Gangster");
    o.set_tag("Enemy_Gangster");
    o.add_component<platform::RigidBody>();
    o.add_component<platform::CapsuleCollider>();
    o.add_component<platform::NavMeshAgent>();
    auto& brain = o.add_component<ai::EnemySubscribe>();
    brain.types_of_ai = AI_Types::Gangster_AI;
    auto& health = o.add_component<ai::Generic_Health_System>();
    health.health = 100;
    world.step();
    o.set_active(true);  // placed by the manager
    world.step();
    // Finished by the player's finishing move: dead, in state Death, later pooled.
    health.health = 0;
    // Set by hand, as no blow is struck: together with the zero health this is how a finished
    // character looks when it goes to the pool.
    brain.ai_behaviour_action = AI_Behaviour_Actions::Death;
    o.set_active(false);
    // No step follows, so health and state must both be restored by the switch-on itself.
    o.set_active(true);
    EXPECT_EQ(health.health, 100);
    EXPECT_EQ(brain.ai_behaviour_action, AI_Behaviour_Actions::Wander);
}

TEST_F(EnemyBrainTest, FindClosestTargetTakesTheNearestOtherActiveObjectAndSetsTheStoppingDistance) {
    ai::EnemySubscribe& b = character({AI_Types::Civilian_AI, "Enemy_Civilian", Vec3(0, 0, 0), true});
    auto pickable = [&](const char* name, Vec3 p, bool active) -> platform::GameObject& {
        platform::GameObject& o = world.create(name);
        o.set_tag("Pickable");
        o.transform().set_position(p);
        o.set_active(active);
        return o;
    };
    pickable("far", Vec3(8, 0, 0), true);
    platform::GameObject& near = pickable("near", Vec3(0, 0, 3), true);
    // The nearest of the three at 1 m, but switched off, so the search must pass over it and
    // settle on the one at 3 m.
    pickable("off", Vec3(1, 0, 0), false);
    b.FindClosestTarget("Pickable");
    EXPECT_EQ(b.target.get(), &near.transform());
    // With a target found, the agent walks right up to it instead of halting at a distance.
    EXPECT_EQ(b.agent->stopping_distance, 0.0f);
    // Picked up: the hook looks again.
    near.set_active(false);
    b.pickable_disbale_message_call();
    EXPECT_EQ(b.target->game_object().name(), "far");
    b.FindClosestTarget("Nothing_Has_This");
    // When nothing carries the tag, the character becomes its own target with a stopping distance
    // of 5 m, so the target is not left null and there is nowhere to walk.
    EXPECT_EQ(b.target.get(), &b.transform());
    EXPECT_EQ(b.agent->stopping_distance, 5.0f);
}

TEST_F(EnemyBrainTest, TheSteeringCompanionWalksItsCharacterToItsTarget) {
    ai::EnemySubscribe& b = character({AI_Types::Civilian_AI, "Enemy_Civilian", Vec3(0, 0, 0), true});
    // Set after start-up, so the character gets the seated state without being frozen: its agent
    // stays on for the companion to use.
    b.ai_behaviour_action = AI_Behaviour_Actions::Sit_Car;  // the brain itself stays out of it
    auto& control = b.game_object().add_component<ai::AICharacterControl>();
    platform::GameObject& goal = world.create("AllSame_goal");
    goal.set_tag("AllSame");
    goal.transform().set_position(Vec3(0, 0, 8));
    control.FindClosestEnemy("AllSame");
    EXPECT_EQ(control.target.get(), &goal.transform());
    b.agent->speed = 1.0f;
    // 120 steps are two seconds, so at 1 m/s at most about 2 m can be walked. The check for more
    // than 1 m shows that it moves.
    world.step(120);
    EXPECT_LT(b.transform().position().z - 8.0f, 0.5f);
    EXPECT_GT(b.transform().position().z, 1.0f);
    // The companion also has to feed the animator, or the character would slide along in its
    // standing pose.
    EXPECT_GT(b.m_Animator->get_float("Forward"), 0.0f);
}

}  // namespace

namespace {

class CompanionTest : public ai_test::AiTest {};

// The trigger methods are called directly with a collider, so no volume has to be sized or entered
// through physics, and the outcome depends on the collider's object and its tag.
TEST_F(CompanionTest, TriggerCompanionsActOnlyForTheirTagAndOnEveryEntry) {
    platform::GameObject& volume = world.create("MissionVolume");
    auto& jude = volume.add_component<ai::Jude_collider_active_enemies_gameobjects>();
    platform::GameObject& group = world.create("WaitingGang");
    group.set_active(false);
    platform::GameObject& guide = world.create("Guide");
    guide.set_active(false);
    jude.objecttoactive = &group;
    jude.mission_guide = &guide;
    auto& player_capsule = player->add_component<platform::CapsuleCollider>();
    platform::GameObject& stranger = world.create("Stranger");
    auto& stranger_capsule = stranger.add_component<platform::CapsuleCollider>();

    // The stranger carries neither tag, which makes it the counter-example for both companions.
    jude.on_trigger_enter(stranger_capsule);
    EXPECT_FALSE(group.active_self());
    jude.on_trigger_enter(player_capsule);
    EXPECT_TRUE(group.active_self());
    EXPECT_TRUE(guide.active_self());
    // Switched off by hand, so that the second entry has something to show; a companion that
    // worked only once would leave the group hidden.
    group.set_active(false);
    jude.on_trigger_enter(player_capsule);  // again on the next entry
    EXPECT_TRUE(group.active_self());

    // The "AllSame" finder turns its steering towards the nearest object of that tag.
    ai::EnemySubscribe& b = character({AI_Types::Civilian_AI, "Enemy_Civilian", Vec3(0, 0, 0), true});
    auto& control = b.game_object().add_component<ai::AICharacterControl>();
    auto& finder = volume.add_component<ai::AllSameNearObjectFindOut>();
    // The finder does no steering of its own and passes the nearest object on to the control set
    // here.
    finder.ai_control = &control;
    platform::GameObject& same = world.create("Same");
    same.set_tag("AllSame");
    same.transform().set_position(Vec3(4, 0, 0));
    auto& same_capsule = same.add_component<platform::CapsuleCollider>();
    finder.on_trigger_enter(stranger_capsule);
    EXPECT_EQ(control.target.get(), nullptr);
    finder.on_trigger_enter(same_capsule);
    EXPECT_EQ(control.target.get(), &same.transform());
    EXPECT_TRUE(world.log().contains("yeah"));
}

}  // namespace
