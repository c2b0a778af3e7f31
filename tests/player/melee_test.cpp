// Hand-to-hand: the lock, the blows by event, knock-downs and their slow motion, finishers, the lunge,
// the super kick, and the stick held with a gun.

#include <algorithm>
#include <cmath>

#include "ai/ai_animator.h"
#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "ai/ragdoll_helper.h"
#include "platform/humanoid/humanoid.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_file/scene_file.h"
#include "player_fixture.h"
#include "traffic/ai_manager.h"
#include "traffic/main_car_ai_script.h"

namespace player_test {
namespace {

using platform::Vec3;

class MeleeTest : public PlayerTest {
protected:
    MeleeTest() {
        for (const char* layer : {"Enemy", "RagdollLayer", "Volumes"})
            player::layer_named(layer);
        ai::ai_animator_controller();
        traffic::AI_Manager::offences_reported = 0;
    }
    ~MeleeTest() override {
        platform::set_time_scale_with_physics_step(1.0f);
        Player_Tps_Controller::nearest_enemy_target_melee = nullptr;
    }

    void SetUp() override {
        p = spawn_on_ground();
        platform::NavMeshInput floor;
        floor.add_floor(Vec3(-30.0f, 0.0f, -30.0f), Vec3(30.0f, 0.0f, 30.0f), 0);
        ASSERT_TRUE(nav_.build(floor));
        world_.create("Manager").add_component<traffic::AI_Manager>();
        world_.step(5);
        c = p.controller;
        ASSERT_NE(c, nullptr);
    }

    // A gangster from the shipped prefab, standing at `at` facing the player, fighting by hand once
    // alarmed.
    ai::EnemySubscribe& gangster(Vec3 at, int health = 100) {
        platform::SceneFileLoader loader(player::player_prefab_components());
        const platform::SceneFileLoad load = loader.load_prefab(world_.scene(), "gangster");
        EXPECT_TRUE(load) << load.error;
        platform::GameObject& body = *load.roots.front();
        body.transform().set_position(at);
        body.transform().set_rotation(platform::quat_from_euler(0.0f, 180.0f, 0.0f));
        auto* brain = body.get_component<ai::EnemySubscribe>();
        brain->mission_enemy = true;
        body.get_component<ai::Generic_Health_System>()->health = health;
        world_.step();
        brain->can_fight = true;
        brain->can_shoot_short_guns = false;
        return *brain;
    }
    static ai::Generic_Health_System& health_of(ai::EnemySubscribe& who) { return *who.health_script; }
    static platform::Animator& animator_of(ai::EnemySubscribe& who) { return *who.m_Animator; }

    using Point = platform::Ref<platform::Transform> Player_Tps_Controller::*;
    static constexpr Point k_points[] = {
        &Player_Tps_Controller::Left_hand, &Player_Tps_Controller::Right_hand,
        &Player_Tps_Controller::Left_foot, &Player_Tps_Controller::Right_foot};

    // Raises a blow event as the clip would, with the striking point `point` inside the victim's
    // capsule and the other three far away, so a blow struck with the wrong limb finds no one.
    void strike_with(const char* event, Point point, ai::EnemySubscribe& victim) {
        if (!strike_here_) {
            strike_here_ = &world_.create("StrikeHere");
            strike_far_ = &world_.create("StrikeFar");
            strike_far_->transform().set_position(Vec3(40.0f, 1.0f, 40.0f));
        }
        strike_here_->transform().set_position(victim.transform().position() + Vec3(0.0f, 1.0f, 0.0f));
        for (Point each : k_points)
            c->*each = &strike_far_->transform();
        c->*point = &strike_here_->transform();
        world_.step();  // queries see the poses of the last physics step
        c->m_Animator->dispatch_event({event, 0.0f, {}});
    }

    platform::GameObject* strike_here_ = nullptr;
    platform::GameObject* strike_far_ = nullptr;
    platform::NavigationWorld nav_{world_.engine()};
    player::SpawnedPlayer p;
    Player_Tps_Controller* c = nullptr;
};

TEST_F(MeleeTest, TheLockMovesOnlyToACharacterCloserThanTheBestSeenSinceThePress) {
    ai::EnemySubscribe& a = gangster(Vec3(0.0f, 0.0f, 2.0f));
    ai::EnemySubscribe& b = gangster(Vec3(2.5f, 0.0f, 0.0f));
    hold_stick("RotateStick");
    world_.step(2);
    EXPECT_EQ(Player_Tps_Controller::nearest_enemy_target_melee.get(), &a.transform());

    // a backs off to 2.8 m: b at 2.5 m is nearer now, but not nearer than a was.
    a.transform().set_position(Vec3(0.0f, 0.0f, 2.8f));
    world_.step(2);
    EXPECT_EQ(Player_Tps_Controller::nearest_enemy_target_melee.get(), &a.transform());
    // b steps in closer than a ever was: the lock moves.
    b.transform().set_position(Vec3(1.5f, 0.0f, 0.0f));
    world_.step(2);
    EXPECT_EQ(Player_Tps_Controller::nearest_enemy_target_melee.get(), &b.transform());

    lift_stick("RotateStick");
    world_.step();
    EXPECT_EQ(Player_Tps_Controller::nearest_enemy_target_melee.get(), nullptr);
    EXPECT_TRUE(std::isinf(c->distance_near_enemy_melee));
}

TEST_F(MeleeTest, HeldComboFacesALivingLockButNotADeadOneNorWithTheFourthSet) {
    ai::EnemySubscribe& a = gangster(Vec3(2.0f, 0.0f, 0.0f));  // to the player's right
    struct Case {
        const char* name;
        Melee_Combos_Selection combo;
        int health;
        bool turns;
    };
    const Case cases[] = {{"first set", Melee_Combos_Selection::melee_combo1, 100, true},
                          {"fourth set", Melee_Combos_Selection::melee_combo4, 100, false},
                          {"dead lock", Melee_Combos_Selection::melee_combo2, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        p.player->transform().set_rotation(platform::k_identity);
        c->melee_combo_selected = k.combo;
        health_of(a).health = k.health;
        hold_stick("RotateStick");
        world_.step(3);
        const float yaw = p.player->transform().euler_angles().y;
        EXPECT_NEAR(yaw, k.turns ? 90.0f : 0.0f, 1.0f);
        lift_stick("RotateStick");
        world_.step(30);
    }
}

TEST_F(MeleeTest, EachBlowEventHurtsReactsAndShakesByItsRow) {
    using P = Player_Tps_Controller;
    struct Case {
        const char* event;
        Point point;
        int damage;
        const char* reaction;
        bool shakes;
        bool knocks_down;  // capsule off, slow motion, wanted level
        bool kills;        // a finisher, whatever the health
    };
    const Case cases[] = {
        {"LeftPunchHitAnim", &P::Left_hand, 10, "Hit_Front_Weak", true, false, false},
        {"LeftPunchHitRoundAnim", &P::Left_hand, 10, "Hit_High_Front_Right_Medium", true, false, false},
        {"Hit_Rabbit_Punch_Left", &P::Left_hand, 10, "Hit_Hight_Left_Weak", false, false, false},
        {"RightPunchHitAnim", &P::Right_hand, 10, "Hit_Front_Medium", true, false, false},
        {"Right_Punch_Overhand", &P::Right_hand, 15, "Hit_Front_MidFront_Medium", true, false, false},
        {"Hit_Rabbit_Punch_Right", &P::Right_hand, 15, "Hit_Hight_Right_Weak", false, false, false},
        {"LeftKickMidHitAnim", &P::Left_foot, 20, "Hit_MidLeft_Weak", true, false, false},
        {"LeftKickMidComboHitAnim", &P::Left_foot, 20, "Hit_MidLeft_Stagger", true, false, false},
        {"RightKickUpperHitAnim", &P::Right_foot, 20, "Hit_HighUpper_Weak", true, false, false},
        {"RightKickMidHitAnim", &P::Right_foot, 20, "Hit_Mid_Kick_Right_Weak", true, false, false},
        {"RightKickDownHitAnim", &P::Right_foot, 20, "Down_Back_KO", true, true, false},
        {"RightKickLowRoundHitAnim", &P::Right_foot, 20, "Low_KO_Right", true, true, false},
        {"Mid_kickRound_left", &P::Left_foot, 20, "Back_Force_KO", true, true, true},
        {"Superpunch_Right", &P::Right_hand, 20, "Back_Force_KO", true, true, true},
        {"Hit_Right_Kick_Uppercut", &P::Right_foot, 20, "UpperKO_Flip", true, true, true},
    };
    camera_shake_effect_action* shaker = c->shakeit.get();
    ASSERT_NE(shaker, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.event);
        ai::EnemySubscribe& victim = gangster(Vec3(0.0f, 0.0f, 1.2f), 1000);
        const std::int64_t offences = traffic::AI_Manager::offences_reported;
        world_.step(20);  // the shake of the last row is over
        ASSERT_EQ(shaker->running_shakes(), 0);

        strike_with(k.event, k.point, victim);
        EXPECT_EQ(health_of(victim).health, k.kills ? 0 : 1000 - k.damage);
        EXPECT_EQ(shaker->running_shakes(), k.shakes ? 1 : 0);
        EXPECT_EQ(victim.m_Capsule->enabled(), !k.knocks_down);
        EXPECT_EQ(traffic::AI_Manager::offences_reported - offences, k.knocks_down ? 1 : 0);
        EXPECT_FLOAT_EQ(platform::time_scale(), k.knocks_down ? 0.1f : 1.0f);
        EXPECT_EQ(c->fighting_fantasy, k.kills);
        // Alarmed: the victim fights back, at the player.
        EXPECT_EQ(victim.ai_behaviour_action, k.kills ? ai::AI_Behaviour_Actions::Death
                                                      : ai::AI_Behaviour_Actions::Melee_Fight_and_shooting);
        // It turned to face the player.
        const Vec3 to_player =
            platform::normalized(p.player->transform().position() - victim.transform().position());
        EXPECT_GT(platform::dot(victim.transform().forward(), to_player), 0.999f);
        world_.step();
        EXPECT_TRUE(animator_of(victim).current_state(0).is_name(k.reaction));

        world_.step(70);  // slow motion and the finisher's second are over
        victim.game_object().set_active(false);
    }
}

TEST_F(MeleeTest, ALightBlowThatKillsPlaysTheKnockOutFallAndLetsTheLockGo) {
    ai::EnemySubscribe& victim = gangster(Vec3(0.0f, 0.0f, 1.2f), 10);
    hold_stick("RotateStick");
    world_.step(2);
    ASSERT_EQ(Player_Tps_Controller::nearest_enemy_target_melee.get(), &victim.transform());
    strike_with("LeftPunchHitAnim", &Player_Tps_Controller::Left_hand, victim);
    EXPECT_LE(health_of(victim).health, 0);
    EXPECT_EQ(Player_Tps_Controller::nearest_enemy_target_melee.get(), nullptr);
    world_.step();
    EXPECT_TRUE(animator_of(victim).current_state(0).is_name("Down_Back_KO"));
    lift_stick("RotateStick");
}

TEST_F(MeleeTest, AFinisherKillsWhateverTheHealthAndTheBodyFallsAsARagdollASecondLater) {
    ai::EnemySubscribe& victim = gangster(Vec3(0.0f, 0.0f, 1.2f), 5000);
    auto* ragdoll = victim.get_component<ai::RagdollHelper>();
    if (!ragdoll) ragdoll = &victim.game_object().add_component<ai::RagdollHelper>();
    strike_with("Superpunch_Right", &Player_Tps_Controller::Right_hand, victim);
    EXPECT_LE(health_of(victim).health, 0);
    EXPECT_EQ(victim.ai_behaviour_action, ai::AI_Behaviour_Actions::Death);
    EXPECT_EQ(c->cache_ragdoll_helper_check_body_collision.get(), ragdoll);
    EXPECT_EQ(c->cache_rigidbody_enemy.get(), victim.m_Rigidbody.get());
    EXPECT_TRUE(c->fighting_fantasy);
    EXPECT_FALSE(ragdoll->ragdolled());
    // One second of game time: its first tenth lasts a real second (60 frames), the rest 54 frames.
    world_.step(60 + 50);
    EXPECT_TRUE(c->fighting_fantasy);
    world_.step(15);
    EXPECT_FALSE(c->fighting_fantasy);
    EXPECT_TRUE(ragdoll->ragdolled());
}

// A knock-down takes the victim's capsule away for as long as it lies: the get-up clip gives it back.
TEST_F(MeleeTest, AKnockedDownCharactersCapsuleComesBackOnlyWhenItGetsUp) {
    struct Case {
        const char* event;
        const char* fall;
    };
    const Case cases[] = {{"RightKickDownHitAnim", "Down_Back_KO"},
                          {"RightKickLowRoundHitAnim", "Low_KO_Right"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.event);
        ai::EnemySubscribe& victim = gangster(Vec3(0.0f, 0.0f, 1.2f), 1000);
        strike_with(k.event, &Player_Tps_Controller::Right_foot, victim);
        world_.step(60 + 60);  // slow motion, then a second of lying
        EXPECT_TRUE(animator_of(victim).current_state(0).is_name(k.fall));
        EXPECT_FALSE(victim.m_Capsule->enabled()) << "still down";
        world_.step(90);  // the fall ends and the get-up is half way through
        EXPECT_GT(health_of(victim).health, 0);
        EXPECT_TRUE(victim.m_Capsule->enabled()) << "up again";
        victim.game_object().set_active(false);
    }
}

// Each finisher hurls its victim straight away from the player: the body lands metres off, lying dead
// as a ragdoll, and no bone ever flies off faster than a thrown body can.
TEST_F(MeleeTest, EachFinisherHurlsTheBodyMetresAwayFromThePlayer) {
    struct Case {
        const char* event;
        Point limb;
        Vec3 at;  // where the victim stands, 1.2 m from the player at the origin
    };
    const Case cases[] = {
        {"Superpunch_Right", &Player_Tps_Controller::Right_hand, Vec3(0.0f, 0.0f, 1.2f)},
        {"Mid_kickRound_left", &Player_Tps_Controller::Left_foot, Vec3(1.2f, 0.0f, 0.0f)},
        {"Hit_Right_Kick_Uppercut", &Player_Tps_Controller::Right_foot, Vec3(-0.85f, 0.0f, -0.85f)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.event);
        ai::EnemySubscribe& victim = gangster(k.at);
        auto* ragdoll = victim.get_component<ai::RagdollHelper>();
        ASSERT_NE(ragdoll, nullptr);
        strike_with(k.event, k.limb, victim);
        float fastest_bone = 0.0f;
        for (int frame = 0; frame < 60 + 55 + 150; ++frame) {  // slow motion, the second, 2.5 s lying
            world_.step();
            for (const auto& body : ragdoll->components)
                if (const platform::RigidBody* b = body.get(); b && !b->is_kinematic())
                    fastest_bone = std::max(fastest_bone, platform::length(b->velocity()));
        }
        ASSERT_TRUE(ragdoll->ragdolled());
        EXPECT_LE(health_of(victim).health, 0);
        const Vec3 hips =
            victim.get_component<platform::Humanoid>()->bone(platform::HumanBone::hips)->position();
        const Vec3 struck_at(k.at.x, 0.0f, k.at.z);
        const Vec3 flight(hips.x - struck_at.x, 0.0f, hips.z - struck_at.z);
        EXPECT_GT(platform::length(flight), 2.5f) << "thrown metres from where it was struck";
        EXPECT_GT(platform::dot(platform::normalized(flight), platform::normalized(struck_at)), 0.8f)
            << "away from the player";
        EXPECT_LT(hips.y, 0.5f) << "lying on the ground";
        EXPECT_LT(fastest_bone, 15.0f);
        EXPECT_GT(fastest_bone, 3.5f) << "it was thrown, not dropped";
    }
}

TEST_F(MeleeTest, SlowMotionLastsOneRealSecondAndOverlapsEndAtTheFirstRestore) {
    ai::EnemySubscribe& first = gangster(Vec3(0.0f, 0.0f, 1.2f));
    strike_with("RightKickDownHitAnim", &Player_Tps_Controller::Right_foot, first);
    EXPECT_FLOAT_EQ(platform::time_scale(), 0.1f);
    EXPECT_FLOAT_EQ(platform::fixed_delta_time(), 0.002f);
    world_.step(30);  // half a real second in, a second knock-down starts while time is slow
    first.game_object().set_active(false);
    ai::EnemySubscribe& second = gangster(Vec3(0.0f, 0.0f, 1.2f));                        // a frame
    strike_with("RightKickLowRoundHitAnim", &Player_Tps_Controller::Right_foot, second);  // and one
    EXPECT_EQ(c->slow_motions_running(), 2);
    world_.step(26);  // 58 frames of 1/60 s since the first started
    EXPECT_FLOAT_EQ(platform::time_scale(), 0.1f);
    world_.step(3);  // one real second after the first start: it restores time for both
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(platform::fixed_delta_time(), 0.02f);
    EXPECT_EQ(c->slow_motions_running(), 1);
    world_.step(10);  // the second one's remaining 0.05 s of game time runs at full speed
    EXPECT_EQ(c->slow_motions_running(), 0);
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
}

TEST_F(MeleeTest, SwitchingThePlayerOffMidSlowMotionGivesNormalTimeBack) {
    ai::EnemySubscribe& victim = gangster(Vec3(0.0f, 0.0f, 1.2f));
    strike_with("RightKickDownHitAnim", &Player_Tps_Controller::Right_foot, victim);
    ASSERT_FLOAT_EQ(platform::time_scale(), 0.1f);
    p.player->set_active(false);
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(platform::fixed_delta_time(), 0.02f);
}

TEST_F(MeleeTest, ASwingPullsThePlayerToAFarLockAndStopsIt) {
    ai::EnemySubscribe& victim = gangster(Vec3(0.0f, 0.0f, 2.0f));
    hold_stick("RotateStick");
    world_.step(2);
    ASSERT_EQ(Player_Tps_Controller::nearest_enemy_target_melee.get(), &victim.transform());
    const Vec3 before = p.player->transform().position();
    victim.agent->speed = 0.5f;
    c->m_Animator->dispatch_event({"Left_Punch_Sound_Effect", 0.0f, {}});
    const Vec3 after = p.player->transform().position();
    EXPECT_NEAR(platform::distance(after, before), 50.0f * platform::delta_time(), 1e-4f);
    EXPECT_LT(platform::distance(after, victim.transform().position()), 2.0f);
    EXPECT_FLOAT_EQ(victim.agent->speed, 0.0f);

    // Within reach the player stays put.
    p.player->transform().set_position(victim.transform().position() - Vec3(0.0f, 0.0f, 1.0f));
    const Vec3 close = p.player->transform().position();
    c->m_Animator->dispatch_event({"Right_Kick_Sound_Effect", 0.0f, {}});
    EXPECT_TRUE(platform::positions_equal(p.player->transform().position(), close));
    lift_stick("RotateStick");
}

TEST_F(MeleeTest, ABlowSkipsWhatIsNoCharacterAndEveryStepAStruckObjectCannotTake) {
    const Vec3 at(0.0f, 1.0f, 1.2f);
    platform::GameObject& marker = world_.create("StrikePoint");
    marker.transform().set_position(at);
    c->Right_foot = &marker.transform();
    // A police car body on the Enemy layer: no health, no brain, so it is not struck.
    platform::GameObject& car = add_box("PoliceCarBody", at + Vec3(0.0f, 0.0f, 0.4f), Vec3(1.0f));
    car.set_layer(player::layer_named("Enemy"));
    car.set_tag("Five_Star");
    auto& car_box = *car.get_component<platform::BoxCollider>();
    // Health but no brain and no animator: it takes the blow and skips the reaction and the alarm.
    platform::GameObject& dummy = world_.create("Dummy");
    dummy.set_layer(player::layer_named("Enemy"));
    dummy.set_tag("Enemy_Gangster");
    dummy.transform().set_position(at);
    dummy.add_component<platform::CapsuleCollider>().set_radius(0.3f);
    auto& health = dummy.add_component<ai::Generic_Health_System>();
    health.health = 50;
    world_.step();
    c->m_Animator->dispatch_event({"RightKickDownHitAnim", 0.0f, {}});
    EXPECT_EQ(health.health, 30);
    EXPECT_FALSE(dummy.get_component<platform::CapsuleCollider>()->enabled());
    EXPECT_TRUE(car_box.enabled());
    EXPECT_EQ(traffic::AI_Manager::offences_reported, 1);  // the dummy's knock-down only
}

TEST_F(MeleeTest, TheSuperKickSendsACarBodyFlyingAndAlwaysHidesTheButton) {
    ASSERT_NE(c->kick_btn.get(), nullptr);
    EXPECT_FALSE(c->kick_btn->active_self());
    platform::GameObject& foot = world_.create("Foot");
    foot.transform().set_position(Vec3(0.5f, 0.5f, 0.9f));
    c->Right_foot = &foot.transform();
    platform::GameObject& car = add_box("Car", Vec3(1.0f, 0.7f, 2.8f), Vec3(1.8f, 1.4f, 4.0f));
    car.set_tag("AI_Cars");
    car.add_component<platform::RigidBody>().set_mass(1200.0f);
    auto& script = car.add_component<traffic::main_car_ai_script>();
    script.mission_car = true;  // stays where it is placed
    world_.step();

    // Touching the car body shows the button and remembers the car.
    c->on_trigger_enter(*car.get_component<platform::Collider>());
    EXPECT_TRUE(c->kick_btn->active_self());
    EXPECT_EQ(c->trigger_object_hitting_car.get(), &car.transform());

    // The kick turns the player to the car; the foot meets it: it flies away from the player,
    // slightly upwards, and is left nearly wrecked.
    c->super_kick();
    EXPECT_GT(p.player->transform().euler_angles().y, 10.0f);
    p.player->transform().set_rotation(platform::k_identity);
    const Vec3 away = platform::normalized(car.transform().position() - p.player->transform().position());
    c->Super_Kick_Event();
    world_.step(2);  // at least one physics step
    const Vec3 v = car.get_component<platform::RigidBody>()->velocity();
    EXPECT_GT(platform::length(v), 50.0f);
    EXPECT_GT(platform::dot(platform::normalized(v), platform::normalized(away + Vec3(0.0f, 0.1f, 0.0f))),
              0.95f);
    EXPECT_FLOAT_EQ(script.Car_health, 10.0f);
    EXPECT_FALSE(c->kick_btn->active_self());

    // Something else under the foot is not kicked; the button still goes.
    platform::destroy(car);
    platform::GameObject& crate = add_box("Crate", foot.transform().position(), Vec3(0.5f));
    crate.add_component<platform::RigidBody>();
    world_.step();
    c->kick_btn->set_active(true);
    c->Super_Kick_Event();
    world_.step(2);
    EXPECT_LT(platform::length(crate.get_component<platform::RigidBody>()->velocity()), 1.0f);
    EXPECT_FALSE(c->kick_btn->active_self());

    // The car is gone before the button is pressed: the kick plays without turning.
    const platform::Quat facing = p.player->transform().rotation();
    c->super_kick();
    EXPECT_TRUE(platform::rotations_equal(p.player->transform().rotation(), facing));
    world_.step();
    EXPECT_TRUE(c->m_Animator->current_state(0).is_name("SuperKick"));
}

TEST_F(MeleeTest, HoldingTheStickWithAGunDoesNoneOfThis) {
    ai::EnemySubscribe& victim = gangster(Vec3(0.0f, 0.0f, 1.5f));
    c->gun_name_selected = "Pistol";
    c->bullets_in_clip = 5;
    hold_stick("RotateStick");
    world_.step(30);
    EXPECT_FALSE(c->melee_attack);
    EXPECT_EQ(Player_Tps_Controller::nearest_enemy_target_melee.get(), nullptr);
    for (const char* combo : {"Melee_attack", "Melee_Combo1", "Melee_Combo2", "Melee_Combo3", "Melee_Combo4"})
        EXPECT_FALSE(c->m_Animator->get_bool(combo)) << combo;
    EXPECT_EQ(health_of(victim).health, 100);
    lift_stick("RotateStick");
}

}  // namespace
}  // namespace player_test
