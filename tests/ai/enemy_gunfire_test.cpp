// AI gunfire and blows: the shooting decision, what one shot does by what its ray meets first, the
// reload cycle (and no refills piled up while time stands still), re-arming, the blows that reach
// the player through its controller, and the shot copies that end and are used again.

#include <gtest/gtest.h>

#include <cmath>

#include "ai/ai_fixture.h"
#include "ai/ai_towards_target.h"
#include "ai/hit_reaction_end_behavior.h"
#include "ai/muzzle_impact_all_guns_ai.h"
#include "content/project_settings.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/time.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/preference_store.h"
#include "player/timed_removal.h"
#include "support/temp_dir.h"
#include "traffic/main_car_ai_script.h"

namespace {

using ai::AI_Types;
using platform::LayerMask;
using platform::Vec3;

constexpr int k_player_layer = 8;
constexpr int k_volumes_layer = 15;
constexpr int k_car_entry_layer = 16;
constexpr int k_near_miss_layer = 17;
constexpr LayerMask bit(int layer) {
    return LayerMask{1} << layer;
}
// What the shipped shooters test: solid ground and walls, the player, car entry and near-miss volumes.
constexpr LayerMask k_shoot_layer =
    bit(0) | bit(k_player_layer) | bit(k_car_entry_layer) | bit(k_near_miss_layer);

const platform::AudioClip k_shot{"shot", 0.2f};
const platform::AudioClip k_whizz{"whizz", 0.2f};
const platform::AudioClip k_impact{"impact", 0.2f};
const platform::AudioClip k_punch{"punch", 0.2f};

class GunfireTest : public ai_test::AiTest {
protected:
    GunfireTest() {
        platform::set_data_folder(folder_.path());
        previous_audio_ = platform::set_audio_backend(&audio_);
        Player_Tps_Controller::tps_controller = nullptr;
        ai::EnemySubscribe::get_target_for_bullets_to_go_towards = nullptr;
        // The player 10 m south, standing on nothing so that its origin (aimed at without a
        // skeleton) is at chest height; its capsule runs from 0.1 m to 1.9 m above the ground.
        player->set_layer(k_player_layer);
        player->transform().set_position(Vec3(0.0f, 1.0f, -10.0f));
        auto& capsule = player->add_component<platform::CapsuleCollider>();
        capsule.set_radius(0.3f);
        capsule.set_height(1.8f);
        player_animator = &player->add_component<platform::Animator>();
        platform::AnimatorControllerLoad load =
            platform::load_animator_controller(platform::asset_path("animators/player.json").string());
        EXPECT_TRUE(load) << load.error;
        player_animator->set_controller(load.controller);
        player->add_component<platform::AudioSource>();
        controller = &player->add_component<Player_Tps_Controller>();
        controller->audio_source2 = &player->add_component<platform::AudioSource>();
        // Enough that no test stops the game with the out-of-health offer.
        controller->player_health = 1.0e6f;
        blood_template = &world.create("BloodTemplate");
        blood_template->set_active(false);
        world.step();
    }
    ~GunfireTest() override {
        platform::set_time_scale(1.0f);
        platform::set_audio_backend(previous_audio_);
        platform::close_preferences();
    }

    // A police officer 10 m north of the player, chasing it, with a spine to shoot from.
    ai::EnemySubscribe& shooter(Vec3 at = Vec3(0.0f)) {
        ai::EnemySubscribe& b = character({AI_Types::Police_AI, "Enemy_Police", at, true, true});
        platform::GameObject& spine = world.create("spine", &b.transform());
        spine.transform().set_local_position(Vec3(0.0f, 1.0f, 0.0f));
        b.enemy_spine = &spine.transform();
        b.shoot_layer = k_shoot_layer;
        b.selected_gun_shoot_sound = k_shot;
        b.nearby_soundeffect = k_whizz;
        b.blood_impact_sound = k_impact;
        b.blood_impact = blood_template;
        b.ai_behaviour_action = ai::AI_Behaviour_Actions::Melee_Fight_and_shooting;
        b.target = &player->transform();
        // The test fires the shots: no shooting clip raises them on its own.
        b.m_Animator->set_enabled(false);
        return b;
    }

    platform::GameObject& box(const char* name, Vec3 at, Vec3 size, int layer, const char* tag,
                              bool trigger) {
        platform::GameObject& o = world.create(name);
        o.transform().set_position(at);
        o.set_layer(layer);
        if (tag) o.set_tag(tag);
        auto& collider = o.add_component<platform::BoxCollider>();
        collider.set_size(size);
        collider.set_is_trigger(trigger);
        return o;
    }

    int live_blood() const {
        int n = 0;
        for (const auto& entry : controller->all_blood_impacts_spawned)
            n += entry && entry->active_self() ? 1 : 0;
        return n;
    }

    test_support::TempDir folder_;
    platform::RecordingAudioBackend audio_;
    platform::AudioBackend* previous_audio_ = nullptr;
    platform::Animator* player_animator = nullptr;
    Player_Tps_Controller* controller = nullptr;
    platform::GameObject* blood_template = nullptr;
};

TEST_F(GunfireTest, OneShotDoesWhatItsRayMeetsFirstCalls) {
    struct Case {
        const char* name;
        const char* tag;  // of a box across the line of fire at z = -5; null = an open line
        int layer;
        bool trigger;
        bool under_car;  // the box's parent carries the car script
        float health_lost;
        bool hit_reaction;
        int whizzes, impacts_on_player, impacts_on_shooter;
        float car_health;
    };
    const Case cases[] = {
        {"an open line hits the player", nullptr, 0, false, false, 5.0f, true, 0, 1, 0, 100.0f},
        {"the near-miss volume only whizzes", "near_player", k_near_miss_layer, true, false, 0.0f, false, 1,
         0, 0, 100.0f},
        {"a car's entry volume hurts the player without a reaction", "car_sit_trigger", k_car_entry_layer,
         true, false, 5.0f, false, 0, 1, 0, 100.0f},
        {"a car body takes 5", "AI_Cars", 0, false, true, 0.0f, false, 0, 0, 1, 95.0f},
        {"a police car body takes 5", "Five_Star", 0, false, true, 0.0f, false, 0, 0, 1, 95.0f},
        {"a wall stops the shot", "Buildings", 0, false, false, 0.0f, false, 0, 0, 0, 100.0f},
        {"a volume off the shot's layers is not seen", "near_player", k_volumes_layer, true, false, 5.0f,
         true, 0, 1, 0, 100.0f},
    };
    ai::EnemySubscribe& b = shooter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* car = nullptr;
        platform::GameObject* across = nullptr;
        traffic::main_car_ai_script* script = nullptr;
        if (c.tag) {
            across =
                &box("Across", Vec3(0.0f, 1.0f, -5.0f), Vec3(3.0f, 3.0f, 0.5f), c.layer, c.tag, c.trigger);
            if (c.under_car) {
                car = &world.create("Car");
                script = &car->add_component<traffic::main_car_ai_script>();
                script->mission_car = true;  // stays where it is placed
                across->transform().set_parent(&car->transform());
            }
        }
        world.step();
        controller->player_health = 100.0f;
        player_animator->set_bool("player_hit_impact", false);
        audio_.clear();
        b.selected_local_bullets = 5;
        b.Shoot_Event();
        EXPECT_FLOAT_EQ(100.0f - controller->player_health, c.health_lost);
        EXPECT_EQ(player_animator->get_bool("player_hit_impact"), c.hit_reaction);
        EXPECT_EQ(audio_.play_count("whizz"), c.whizzes);
        int on_player = 0, on_shooter = 0;
        for (const platform::AudioRecord& r : audio_.plays_of("impact"))
            (r.object.get() == player ? on_player : on_shooter) += 1;
        EXPECT_EQ(on_player, c.impacts_on_player);
        EXPECT_EQ(on_shooter, c.impacts_on_shooter);
        EXPECT_EQ(live_blood(), c.impacts_on_player);
        if (script) {
            EXPECT_FLOAT_EQ(script->Car_health, c.car_health);
        }
        // Hit or miss, the shot is spent and heard.
        EXPECT_EQ(b.selected_local_bullets, 4);
        EXPECT_EQ(audio_.play_count("shot"), 1);
        if (across) platform::destroy(car ? *car : *across);
        for (auto& entry : controller->all_blood_impacts_spawned) {
            if (entry) entry->set_active(false);
        }
        world.step();
    }
}

TEST_F(GunfireTest, AGunshotPlaysThePlayersReactionOnceAndLetsGoOfTheBool) {
    ai::register_hit_reaction_end_behavior();
    platform::AnimatorControllerLoad load =
        platform::load_animator_controller(platform::asset_path("animators/player.json").string());
    ASSERT_TRUE(load) << load.error;
    // Rebound so the state behaviours registered above are attached.
    player_animator->set_controller(load.controller);
    world.step();
    ai::EnemySubscribe& b = shooter();
    b.selected_local_bullets = 5;
    b.Shoot_Event();
    world.step(2);
    EXPECT_TRUE(player_animator->current_state(0).is_name("Hit_Front_Weak"));
    world.run_for(0.8f);
    EXPECT_TRUE(player_animator->current_state(0).is_name("Grounded"));
    EXPECT_FALSE(player_animator->get_bool("player_hit_impact"));
}

TEST_F(GunfireTest, TheSpreadIsSidewaysAndWithinItsBound) {
    ai::EnemySubscribe& b = shooter();
    float lowest = 1.0f, highest = -1.0f;
    for (int i = 0; i < 400; ++i) {
        b.selected_local_bullets = 5;
        b.Shoot_Event();
        const Vec3 spread = ai::EnemySubscribe::rotation_random_shoot;
        EXPECT_EQ(spread.y, 0.0f);
        EXPECT_EQ(spread.z, 0.0f);
        lowest = std::min(lowest, spread.x);
        highest = std::max(highest, spread.x);
    }
    EXPECT_GE(lowest, -0.09f);
    EXPECT_LE(highest, 0.09f);
    EXPECT_LT(lowest, -0.06f);
    EXPECT_GT(highest, 0.06f);
    // At 10 m, even the widest spread hits a body 0.3 m round.
    EXPECT_FLOAT_EQ(controller->player_health, 1.0e6f - 400.0f * 5.0f);
}

TEST_F(GunfireTest, AimsOnlyWithinRangeAndWithALineOfFire) {
    struct Case {
        const char* name;
        Vec3 shooter_at;
        bool wall;
        bool aims;
        float stopping;  // < 0: the stand-off drawn at start
    };
    const Case cases[] = {
        {"in range with a clear line", Vec3(0.0f, 0.0f, 5.0f), false, true, -1.0f},
        {"beyond distance_to_shoot", Vec3(0.0f, 0.0f, 18.0f), false, false, 2.0f},
        {"in range behind a wall walks on", Vec3(0.0f, 0.0f, 5.0f), true, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* wall =
            c.wall ? &box("Wall", Vec3(0.0f, 1.0f, -3.0f), Vec3(4.0f, 2.0f, 0.3f), 0, nullptr, false)
                   : nullptr;
        ai::EnemySubscribe& b = shooter(c.shooter_at);
        world.step(3);
        const platform::Animator& animator = *b.m_Animator;
        EXPECT_EQ(animator.get_bool("Have_Bullets"), c.aims);
        EXPECT_EQ(ai::EnemySubscribe::get_target_for_bullets_to_go_towards.get(),
                  c.aims ? &player->transform() : nullptr);
        EXPECT_FLOAT_EQ(b.agent->stopping_distance,
                        c.stopping < 0.0f ? b.default_stoppingdistance : c.stopping);
        if (c.aims) {
            // Looking straight at the target: towards the player's origin, pitch included.
            const Vec3 to = platform::normalized(player->transform().position() - b.transform().position());
            EXPECT_GT(platform::dot(b.transform().forward(), to), 0.999f);
        }
        platform::destroy(b.game_object());
        if (wall) platform::destroy(*wall);
        world.step();
        ai::EnemySubscribe::get_target_for_bullets_to_go_towards = nullptr;
    }
}

TEST_F(GunfireTest, AShooterKeepsFiringAtAPlayerInACarWithoutALineOfSight) {
    // The car hangs under a parked-car holder: "in a car" looks past the root.
    platform::GameObject& parking = world.create("Parking");
    platform::GameObject& car = world.create("Car", &parking.transform());
    car.set_tag("AI_Cars");
    player->transform().set_parent(&car.transform());
    box("Wall", Vec3(0.0f, 1.0f, -3.0f), Vec3(4.0f, 2.0f, 0.3f), 0, nullptr, false);
    ai::EnemySubscribe& b = shooter(Vec3(0.0f, 0.0f, 5.0f));
    world.step(3);
    EXPECT_TRUE(b.m_Animator->get_bool("Have_Bullets"));
    EXPECT_FLOAT_EQ(b.agent->stopping_distance, b.default_stoppingdistance);
    // Its shots stop at the wall: nobody is hurt.
    b.Shoot_Event();
    EXPECT_FLOAT_EQ(controller->player_health, 1.0e6f);
}

TEST_F(GunfireTest, AnEmptyMagazineReloadsForTwoSecondsThenTheLastOnePutsTheGunAway) {
    ai::EnemySubscribe& b = shooter(Vec3(0.0f, 0.0f, 5.0f));
    b.selected_max_reload = 2;
    world.step(3);
    const auto empty_magazine = [&] {
        for (int i = b.selected_local_bullets; i > 0; --i)
            b.Shoot_Event();
    };
    empty_magazine();
    EXPECT_EQ(b.selected_max_reload, 1);
    world.step();
    EXPECT_TRUE(b.m_Animator->get_bool("Reloading"));
    EXPECT_FALSE(b.m_Animator->get_bool("Have_Bullets"));
    EXPECT_GT(b.pending_invoke_count("Refill_Bullets"), 0);
    world.run_for(1.9f);
    EXPECT_EQ(b.selected_local_bullets, 0);
    world.run_for(0.2f);
    EXPECT_EQ(b.selected_local_bullets, 12);
    world.step();
    EXPECT_TRUE(b.m_Animator->get_bool("Have_Bullets"));
    EXPECT_FALSE(b.m_Animator->get_bool("Reloading"));
    // Shots fired right after the reload are topped up by the refills still due from it.
    b.Shoot_Event();
    b.Shoot_Event();
    world.step(2);
    EXPECT_EQ(b.selected_local_bullets, 12);

    // Once nothing is due any more, the next empty magazine is the last: the gun goes away.
    world.run_for(2.5f);
    empty_magazine();
    EXPECT_EQ(b.selected_max_reload, 0);
    world.step();
    EXPECT_FALSE(b.can_shoot_short_guns);
    EXPECT_FALSE(b.can_shoot_big_guns);
    EXPECT_FALSE(b.Gun_to_be_active_while_shooting_AI->active_self());
    EXPECT_EQ(b.pending_invoke_count("Refill_Bullets"), 0);
}

TEST_F(GunfireTest, AFrozenGameSchedulesNoRefills) {
    ai::EnemySubscribe& b = shooter(Vec3(0.0f, 0.0f, 5.0f));
    b.selected_max_reload = 2;
    world.step(3);
    b.selected_local_bullets = 0;
    platform::set_time_scale(0.0f);
    world.step(120);
    EXPECT_TRUE(b.m_Animator->get_bool("Reloading"));
    EXPECT_EQ(b.pending_invoke_count("Refill_Bullets"), 0);
    platform::set_time_scale(1.0f);
    world.step(10);
    EXPECT_EQ(b.pending_invoke_count("Refill_Bullets"), 10);
}

TEST_F(GunfireTest, APoliceSpawnReArmsOnlyOfficersAndArmyMen) {
    struct Case {
        AI_Types kind;
        const char* tag;
        bool re_armed;
    };
    const Case cases[] = {
        {AI_Types::Police_AI, "Enemy_Police", true},
        {AI_Types::Army_AI, "Enemy_Army", true},
        {AI_Types::Gangster_AI, "Enemy_Gangster", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ai::EnemySubscribe& b = character({c.kind, c.tag, Vec3(0.0f), true, true, true});
        b.selected_local_bullets = 0;
        b.selected_max_reload = 0;
        b.bullets_spawn_again_when_finished_and_respawn_enemy();
        EXPECT_EQ(b.selected_local_bullets, c.re_armed ? 12 : 0);
        EXPECT_EQ(b.selected_max_reload, c.re_armed ? 2 : 0);
        platform::destroy(b.game_object());
        world.step();
    }
}

TEST_F(GunfireTest, EachBlowReachesThePlayerThroughItsController) {
    struct Case {
        void (ai::EnemySubscribe::*blow)();
        const char* reaction;
        float damage;
    };
    const Case cases[] = {
        {&ai::EnemySubscribe::LeftPunchHitAnim, "Hit_Front_Weak", 1.0f},
        {&ai::EnemySubscribe::RightPunchHitAnim, "Hit_Front_Medium", 1.0f},
        {&ai::EnemySubscribe::MidKickLeftHitAnim, "Hit_MidLeft_Medium", 2.0f},
        {&ai::EnemySubscribe::LeftPunchHitRoundAnim, "Hit_High_Front_Right_Medium", 2.0f},
        {&ai::EnemySubscribe::RightKickMidHitAnim, "Hit_Mid_Kick_Right_Weak", 1.0f},
    };
    ai::EnemySubscribe& b =
        character({AI_Types::Civilian_AI, "Enemy_Civilian", Vec3(0.0f, 0.0f, -9.0f), true});
    // Every striking point inside the player's body.
    platform::GameObject& fist = world.create("Fist", &b.transform());
    fist.transform().set_position(player->transform().position() + Vec3(0.0f, 0.0f, 0.2f));
    b.Left_hand = b.Right_hand = b.Left_foot = b.Right_foot = &fist.transform();
    b.left_punch_hit_audio = b.right_punch_hit_audio = b.left_kick_hit_audio = b.right_kick_hit_audio =
        k_punch;
    auto& blood = world.create("MeleeBlood").add_component<platform::ParticleEffect>();
    b.melee_blood = &blood;
    // Seated: the player hangs under a car whose own animator must not be the one that reacts.
    platform::GameObject& car = world.create("Car");
    car.set_tag("AI_Cars");
    auto& car_animator = car.add_component<platform::Animator>();
    car_animator.set_controller(ai_test::ai_controller());
    player->transform().set_parent(&car.transform());
    world.step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reaction);
        controller->player_health = 100.0f;
        audio_.clear();
        (b.*c.blow)();
        EXPECT_FLOAT_EQ(100.0f - controller->player_health, c.damage);
        EXPECT_TRUE(player_animator->current_state(0).is_name(c.reaction));
        EXPECT_FALSE(car_animator.current_state(0).is_name(c.reaction));
        EXPECT_EQ(audio_.play_count("punch"), 1);
    }
    EXPECT_EQ(blood.play_count(), 5);
    EXPECT_EQ(blood.transform().position(), fist.transform().position());

    // A swing that meets nothing does nothing.
    fist.transform().set_position(Vec3(5.0f, 1.0f, 5.0f));
    controller->player_health = 100.0f;
    b.LeftPunchHitAnim();
    EXPECT_FLOAT_EQ(controller->player_health, 100.0f);
    EXPECT_EQ(blood.play_count(), 5);
}

// The muzzle effect of every shot: a copy under the muzzle that ends after its lifetime and is used
// again, so steady fire keeps only a few; and its bullet visual, which flies straight when it has no
// one to aim at.
TEST_F(GunfireTest, ShotCopiesEndAndAreUsedAgainAndABulletWithNoTargetFliesStraight) {
    ai::EnemySubscribe& b = shooter(Vec3(0.0f, 0.0f, 5.0f));
    platform::GameObject& place = world.create("Muzzle", &b.transform());
    place.transform().set_local_position(Vec3(0.2f, 1.3f, 0.5f));
    platform::GameObject& effect = world.create("MuzzleEffect");
    effect.set_active(false);  // a template: its parts wake only in its copies
    effect.add_component<TimedRemoval>().seconds = 0.3f;
    platform::GameObject& bullet = world.create("Bullet", &effect.transform());
    bullet.add_component<ai::AI_towards_target>().speed = 60.0f;
    b.selected_gun_muzzleeffect = &effect;
    b.selected_gun_muzzle_effect_place = &place;
    world.step();
    for (int shot = 0; shot < 30; ++shot) {
        b.selected_local_bullets = 5;
        b.Shoot_Event();
        world.run_for(0.2f);
    }
    // Two shots' copies at most are alive at once.
    EXPECT_LE(b.muzzle_effects_spawned.size(), 3u);
    for (const auto& copy : b.muzzle_effects_spawned) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->transform().parent(), &place.transform());
    }
    world.run_for(0.4f);
    for (const auto& copy : b.muzzle_effects_spawned)
        EXPECT_FALSE(copy->active_self());

    // The player has no skeleton: the next bullet flies straight along the muzzle's forward.
    ai::EnemySubscribe::get_target_for_bullets_to_go_towards = &player->transform();
    b.Shoot(&effect, &place);
    platform::GameObject* fresh = nullptr;
    for (const auto& copy : b.muzzle_effects_spawned)
        if (copy->active_self()) fresh = copy.get();
    ASSERT_NE(fresh, nullptr);
    const platform::Transform& flying = *fresh->transform().children().front();
    const Vec3 start = flying.position();
    world.step(6);
    const Vec3 moved = flying.position() - start;
    // The shooter walks on meanwhile, carrying the muzzle a little.
    EXPECT_NEAR(platform::length(moved), 60.0f * 6.0f / 60.0f, 0.15f);
    EXPECT_GT(platform::dot(platform::normalized(moved), place.transform().forward()), 0.99f);
    EXPECT_EQ(flying.game_object().get_component<ai::AI_towards_target>()->target.get(), nullptr);
}

TEST_F(GunfireTest, ALoneBulletVisualEndsByItself) {
    platform::GameObject& bullet = world.create("LoneBullet");
    bullet.add_component<ai::AI_towards_target>();
    const platform::Ref<platform::GameObject> handle(&bullet);
    world.run_for(k_shot_copy_lifetime + 0.1f);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(GunfireTest, AGunsMuzzleEffectIndexOutOfRangeMakesNothing) {
    platform::GameObject& gun = world.create("Gun");
    platform::GameObject& place = world.create("Place", &gun.transform());
    platform::GameObject& effect = world.create("Effect");
    effect.set_active(false);
    auto& muzzle = gun.add_component<ai::muzzle_impact_all_guns_AI>();
    muzzle.muzzleEffectPlace = &place;
    muzzle.muzzleEffect = {&effect};
    world.step();
    for (int index : {-1, 1, 5}) {
        muzzle.muzzleEffectSelected = index;
        muzzle.Shoot();
        EXPECT_TRUE(place.transform().children().empty()) << index;
    }
    muzzle.muzzleEffectSelected = 0;
    muzzle.Shoot();
    ASSERT_EQ(place.transform().children().size(), 1u);
    EXPECT_TRUE(place.transform().children().front()->game_object().active_self());
}

// Shots name the volumes' layers and meet them; queries on the default layers (ground probes,
// wheels) pass through the car entry and near-miss volumes to the ground.
TEST_F(GunfireTest, OnlyQueriesThatNameTheVolumesLayersMeetThem) {
    content::apply_project_settings(world.engine());
    box("Entry", Vec3(10.0f, 1.0f, 10.0f), Vec3(2.0f, 1.0f, 2.0f), k_car_entry_layer, "car_sit_trigger",
        true);
    box("NearMiss", Vec3(10.0f, 2.5f, 10.0f), Vec3(2.0f, 1.0f, 2.0f), k_near_miss_layer, "near_player", true);
    world.step();
    const Vec3 above(10.0f, 5.0f, 10.0f);
    platform::RaycastHit hit;
    ASSERT_TRUE(platform::raycast(above, platform::k_down, 10.0f, hit));
    EXPECT_EQ(hit.collider->game_object().name(), "Ground");
    ASSERT_TRUE(platform::raycast(above, platform::k_down, 10.0f, hit, k_shoot_layer));
    EXPECT_EQ(hit.collider->game_object().name(), "NearMiss");
    ASSERT_TRUE(
        platform::raycast(above, platform::k_down, 10.0f, hit, k_shoot_layer & ~bit(k_near_miss_layer)));
    EXPECT_EQ(hit.collider->game_object().name(), "Entry");
}

}  // namespace
