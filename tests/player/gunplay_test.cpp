// Gunplay on the spawned player: pick-ups and the draw, the reserve and clip cycle with its weapon-file
// writes, shots at characters and cars, the effect pools, per-shot copies and the shaker.

#include <filesystem>
#include <functional>

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/storage/data_folder.h"
#include "player/camera_shake_effect_action.h"
#include "player/effect_pool.h"
#include "player/weapon_pickups.h"
#include "player_fixture.h"
#include "save/save_files.h"
#include "traffic/ai_manager.h"
#include "traffic/main_car_ai_script.h"

namespace player_test {
namespace {

using platform::GameObject;
using platform::Vec3;

// Gunplay is tested here on a spawned player with weapon pick-ups laid out ahead and an AI manager
// in the scene. Tests either hold the aiming stick and step the world, so that animation drives
// firing and reloading, or call the controller's trigger and shot methods directly to reach one
// exact state. Results are then read from the clip and reserve counts, the weapon files, the
// effect objects and the animator. The offence count is class-wide and runs on, so tests compare
// it with a value taken just before the shots.
class GunplayTest : public PlayerTest {
protected:
    void SetUp() override {
        p = spawn_on_ground();
        player::place_weapon_pickups(world_.scene(), Vec3(0.0f, 0.0f, 30.0f), platform::k_forward);
        manager = &world_.create("AI_Manager").add_component<traffic::AI_Manager>();
        world_.step(5);
        c = p.controller;
    }
    platform::Animator& animator() { return *c->m_Animator; }
    // Matches on gun_name() of each entry and returns a reference into the controller's own list,
    // so a test that edits the result changes what the next pick-up reads. An unknown name records
    // a failure and falls back to the first gun, which keeps the reference valid but needs a list
    // that is not empty.
    Guns& entry(const char* name) {
        for (Guns& g : c->guns)
            if (gun_name(g) == name) return g;
        ADD_FAILURE() << "no weapon " << name;
        return c->guns.front();
    }
    // Calls the controller's trigger handler itself, so the player need not walk to the pick-up
    // and no physics contact is involved. FAIL() leaves this helper alone: the calling test
    // carries on after it.
    void pick_up(const char* name) {
        // The pick-up's trigger sphere is the weapon's name; models in the hand share it, so take the
        // one with a collider.
        for (const auto& object : world_.scene().objects()) {
            if (object->name() != name) continue;
            if (auto* sphere = object->get_component<platform::SphereCollider>()) {
                c->on_trigger_enter(*sphere);
                return;
            }
        }
        FAIL() << "no pick-up for " << name;
    }
    // Also when switched off (find() sees active objects only).
    GameObject* object_named(std::string_view name) {
        for (const auto& object : world_.scene().objects())
            if (object->name() == name) return object.get();
        return nullptr;
    }
    // Must give the same path that the weapon saves use: "Pistol" becomes Pistol.dat in the data
    // folder. Tests remove and look for files through it.
    std::filesystem::path file(const char* name) {
        return platform::data_folder() / (std::string(name) + ".dat");
    }
    // Reads the reserve back from disk rather than from the controller, so it proves a write took
    // place. The status check does not stop the test, and a file that failed to load still yields
    // the number in the returned record.
    int stored_reserve(const char* name) {
        const auto stored = save::read_weapon_file(name);
        EXPECT_EQ(stored.status, save::LoadStatus::loaded) << name;
        return stored.record.total_bullets_data;
    }
    // Steps until `done` holds, at most `frames` frames; false when it never did.
    bool step_until(const std::function<bool()>& done, int frames = 1200) {
        // The condition is tested before each step and once more after the last. One that already
        // holds costs no frame, and one that comes true on the final step still counts.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world_.step();
        }
        return done();
    }
    // A solid board straight down the shot ray, `distance` metres ahead of the camera.
    GameObject& board_in_line(const char* name, float distance) {
        // The line is worked out from the camera and crosshair as they stand at the call. If the
        // view moves between placing the board and shooting, the ray may pass it by.
        const Vec3 camera = c->cam->transform().position();
        const Vec3 ahead = platform::normalized(c->crosshair->position() - camera);
        GameObject& board = add_box(name, camera + ahead * distance, Vec3(2.0f, 2.0f, 0.5f));
        return board;
    }
    // Sets the selected weapon's values by hand, with no pick-up, draw or file write. The range of
    // 100 reaches past the boards at 10 and 12 metres, and the zero reserve leaves nothing to
    // refill from, so the clip count shows the shots fired.
    void arm(const char* name, int damage) {
        c->gun_name_selected = name;
        c->damage_selected = damage;
        c->range_selected = 100;
        c->bullets_in_clip = 10;
        c->total_bullets_selected = 0;
    }
    // Counts switched-off copies too, which is how a test tells reuse from new copies. Objects
    // already marked for destruction stay in the scene's list for a while and are left out.
    int objects_named(const char* name) {
        int count = 0;
        for (const auto& object : world_.scene().objects())
            count += object->name() == name && !object->is_pending_destroy();
        return count;
    }
    // Looks at the whole parent chain: an effect that is on but sits under a switched-off parent
    // does not count as showing.
    int live_objects_named(const char* name) {
        int count = 0;
        for (const auto& object : world_.scene().objects())
            count += object->name() == name && object->active_in_hierarchy() && !object->is_pending_destroy();
        return count;
    }

    player::SpawnedPlayer p;
    // Borrowed from the spawned player and null until SetUp has finished.
    Player_Tps_Controller* c = nullptr;
    traffic::AI_Manager* manager = nullptr;
};

// Follows 25 bullets through clips of ten. The pick-up takes 10 and leaves 15, the first refill
// leaves 5, and the second can take just 5 and leaves 0. The file is written at 15 and at 5, not
// for the partial clip, and then again once the clip has run dry.
TEST_F(GunplayTest, ReserveTwentyFiveClipTenWritesTheFileOnlyOnWholeClipRefills) {
    Guns& pistol = entry("Pistol");
    // Both values go in before the pick-up, which works out the clip and reserve from them: 25 -
    // 10 = 15.
    pistol.total_bullets = 25;
    pistol.clip_size = 10;
    // A write shows as the file coming back after it was removed.
    std::filesystem::remove(file("Pistol"));
    pick_up("Pistol");
    EXPECT_EQ(c->bullets_in_clip, 10);
    EXPECT_EQ(c->total_bullets_selected, 15);
    EXPECT_EQ(stored_reserve("Pistol"), 15);
    std::filesystem::remove(file("Pistol"));

    hold_stick("RotateStick");
    // Stops on the frame the reserve falls from 15 to 5, before another shot can lower the clip,
    // so the full ten can be checked exactly.
    ASSERT_TRUE(step_until([&] { return c->total_bullets_selected == 5; })) << "no refill from the reserve";
    EXPECT_EQ(c->bullets_in_clip, 10);
    EXPECT_EQ(stored_reserve("Pistol"), 5);
    std::filesystem::remove(file("Pistol"));

    // Both halves are needed to catch the moment of the refill: the reserve stays at zero
    // afterwards, while the clip counts on down from 5.
    ASSERT_TRUE(step_until([&] { return c->total_bullets_selected == 0 && c->bullets_in_clip == 5; }));
    EXPECT_FALSE(std::filesystem::exists(file("Pistol"))) << "the last partial clip is not written";

    ASSERT_TRUE(step_until([&] { return c->bullets_in_clip == 0; }));
    world_.step(2);
    EXPECT_EQ(stored_reserve("Pistol"), 0);
    for (int frame = 0; frame < 3; ++frame) {
        // Removing the file inside the loop makes each frame prove its own write; a single early
        // write would otherwise satisfy the three checks.
        std::filesystem::remove(file("Pistol"));
        world_.step();
        EXPECT_TRUE(std::filesystem::exists(file("Pistol"))) << "written again every frame while held";
    }
    EXPECT_FALSE(animator().get_bool("Reloading"));
    // More than three seconds with the stick still held, long enough for a wrongly started reload
    // to show in the counts.
    world_.step(200);
    EXPECT_EQ(c->bullets_in_clip, 0) << "no reload starts with the reserve empty";
    EXPECT_EQ(c->total_bullets_selected, 0);
    lift_stick("RotateStick");
}

// The pick-up and the draw are checked apart: first no model shows and the equip flag is set, then
// the draw animation reaches its event, which shows the new model and clears the flag.
TEST_F(GunplayTest, APickUpHidesEveryModelUntilTheDrawEventShowsTheNewOne) {
    GameObject* rifle = entry("Rifle").Gun.get();
    GameObject* pistol = entry("Pistol").Gun.get();
    rifle->set_active(true);  // held and shown before
    c->gun_name_selected = "Rifle";
    pick_up("Pistol");
    EXPECT_EQ(c->gun_name_selected, "Pistol");
    EXPECT_EQ(c->Gun_Selected.get(), pistol);
    EXPECT_FALSE(rifle->active_self());
    EXPECT_FALSE(pistol->active_self());
    EXPECT_TRUE(animator().get_bool("Equip_Pistols"));
    EXPECT_FALSE(object_named("Pickup_Pistol")->active_self()) << "the pick-up is taken";

    ASSERT_TRUE(step_until([&] { return pistol->active_self(); }, 120)) << "the draw clip never showed it";
    EXPECT_FALSE(animator().get_bool("Equip_Pistols"));
    EXPECT_FALSE(rifle->active_self());
    for (const char* other : {"MachineGun", "Shotgun"})
        EXPECT_FALSE(entry(other).Gun->active_self()) << other;

    // A long gun draws with the rifle clip.
    pick_up("Shotgun");
    EXPECT_TRUE(animator().get_bool("Equip_Rifles"));
    // The pistol was showing by now, so this proves that a second pick-up hides the weapon in use
    // as well.
    EXPECT_FALSE(pistol->active_self());
    ASSERT_TRUE(step_until([&] { return entry("Shotgun").Gun->active_self(); }, 120));
}

// Ownership is held in three places, the selected copy, the weapon's entry and its file. A pick-up
// has to carry the stored value through to each of them, whether it is true or false.
TEST_F(GunplayTest, APickUpLeavesOwnershipAsStored) {
    for (const bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "owned" : "not owned");
        Guns& rifle = entry("Rifle");
        rifle.equipped_gun_bool = owned;
        // The first pass takes the pick-up and so switches it off; switching it on again gives the
        // second pass the same start.
        object_named("Pickup_Rifle")->set_active(true);
        pick_up("Rifle");
        EXPECT_EQ(c->equipped_selected, owned);
        EXPECT_EQ(rifle.equipped_gun_bool, owned);
        const auto stored = save::read_weapon_file("Rifle");
        ASSERT_EQ(stored.status, save::LoadStatus::loaded);
        EXPECT_EQ(stored.record.equipped_or_not, owned);
    }
}

TEST_F(GunplayTest, AMissSpendsABulletAndShowsTheCount) {
    arm("Pistol", 20);
    c->total_bullets_selected = 15;
    // Counted beforehand so that the check measures the one flash this shot adds, whatever was
    // showing already.
    const int flashes_used = live_objects_named("Muzzle_Flashes1");
    c->Shoot_Now_Ray();  // nothing in the yard of this test but the ground below the ray
    EXPECT_EQ(c->bullets_in_clip, 9);
    EXPECT_EQ(c->bullets_in_clip_remain->text, "9");
    EXPECT_EQ(c->total_bullets->text, " / 15");
    EXPECT_EQ(live_objects_named("Muzzle_Flashes1"), flashes_used + 1);

    // An empty clip must stop the shot before the count is lowered, or it would go to -1.
    c->bullets_in_clip = 0;
    c->Shoot_Now_Ray();
    EXPECT_EQ(c->bullets_in_clip, 0) << "an empty clip does not fire";
}

TEST_F(GunplayTest, TheWantedLevelRisesWhenAShotLeavesACharacterAtZeroOrBelow) {
    struct Case {
        const char* name;
        int health;
        int shots;
        int offences;
    };
    // With 20 damage a shot, 21 leaves 1 and reports nothing, and 20 leaves 0 and reports once.
    // Three shots at 20 leave 0, -20 and -40, and each of them reports.
    const Case cases[] = {
        {"a hit that leaves 1 does not count", 21, 1, 0},
        {"a hit that leaves exactly 0 counts", 20, 1, 1},
        {"every further hit on the dead body counts again", 20, 3, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject& man = board_in_line("Enemy_Gangster_board", 10.0f);
        man.set_tag("Enemy_Gangster");
        auto& health = man.add_component<ai::Generic_Health_System>();
        health.health = k.health;
        auto& brain = man.add_component<ai::EnemySubscribe>();
        // A gangster always draws a role that answers the alarm; a mission enemy stays on at start.
        brain.types_of_ai = ai::AI_Types::Gangster_AI;
        brain.mission_enemy = true;
        // Rays meet colliders where the last physics step left them. A frame of 1/60 s is shorter
        // than the 0.02 s physics step, so two frames are stepped to be sure of one.
        world_.step(2);
        const std::int64_t before = traffic::AI_Manager::offences_reported;
        arm("Pistol", 20);
        for (int shot = 0; shot < k.shots; ++shot)
            c->Shoot_Now_Ray();
        // Health is not held at zero: the third case ends at 20 - 60 = -40.
        EXPECT_EQ(health.health, k.health - 20 * k.shots);
        EXPECT_EQ(traffic::AI_Manager::offences_reported - before, k.offences);
        EXPECT_EQ(brain.target.get(), &p.player->transform()) << "the alarm names the player";
        // A lower bound, since blood from an earlier case may still be showing.
        EXPECT_GE(live_objects_named("blood_impact"), 1);
        // Destruction takes effect with the following step. Without that step the next case would
        // place its board inside this one and the ray could strike the old body.
        platform::destroy(man);
        world_.step();
    }
}

TEST_F(GunplayTest, EveryHitOnAWreckedCarRaisesTheWantedLevelAgainAndLeavesASparkThatGoes) {
    // The script sits two levels above the body collider, as on the city's cars.
    GameObject& car = world_.create("Car");
    auto& script = car.add_component<traffic::main_car_ai_script>();
    script.mission_car = true;  // stays where it is placed
    // Already a smoking wreck that has blown up: the shots meet what is left of it.
    script.explode_once = false;
    script.car_health_smoke_bool = false;
    script.Car_health = 40.0f;
    // Gives the chain Car, Body, Collider, so the shot has to climb two parents from the collider
    // it hits to find the car script.
    GameObject& body = world_.create("Body", &car.transform());
    GameObject& board = board_in_line("Collider", 12.0f);
    board.transform().set_parent(&body.transform());
    board.set_tag("AI_Cars");
    world_.step(2);
    // Ten bullets cover both bursts of four with no reload between them.
    arm("Rifle", 20);
    // Health runs 40, 20, 0, -20, -40. The first shot leaves 20 and reports nothing, and the other
    // three leave zero or less and report once each.
    const int offences_after_shot[] = {0, 1, 2, 3};
    const std::int64_t before = traffic::AI_Manager::offences_reported;
    for (int shot = 0; shot < 4; ++shot) {
        c->Shoot_Now_Ray();
        EXPECT_FLOAT_EQ(script.Car_health, 40.0f - 20.0f * static_cast<float>(shot + 1));
        EXPECT_EQ(traffic::AI_Manager::offences_reported - before, offences_after_shot[shot])
            << "shot " << shot;
    }
    // No frame passes between the shots, so no spark has had time to end and each hit needs a copy
    // of its own.
    EXPECT_EQ(live_objects_named("car_collide_particle"), 4);
    world_.run_for(3.0f);
    EXPECT_EQ(live_objects_named("car_collide_particle"), 0) << "sparks remove themselves";
    EXPECT_EQ(live_objects_named("Tracer"), 0) << "tracers remove themselves";

    // Later sparks reuse the ones that went, at the new hit, for the same time.
    const int sparks_made = objects_named("car_collide_particle");
    for (int shot = 0; shot < 4; ++shot)
        c->Shoot_Now_Ray();
    EXPECT_EQ(live_objects_named("car_collide_particle"), 4);
    EXPECT_EQ(objects_named("car_collide_particle"), sparks_made) << "no new copies while old ones are free";
    // Checks at 0.4 s and then 0.6 s bracket a spark's life. A timer left over from its first use
    // would end it before the first check.
    world_.run_for(0.4f);
    EXPECT_EQ(live_objects_named("car_collide_particle"), 4) << "a reused spark lasts its full time";
    world_.run_for(0.2f);
    EXPECT_EQ(live_objects_named("car_collide_particle"), 0);
}

// A tag alone does not promise the parts that go with it. The bullet is still spent, while the
// damage and the offence report are passed over.
TEST_F(GunplayTest, HitsOnObjectsMissingTheirPartsSkipOnlyThoseSteps) {
    // A tagged character with no health or brain, then a car body with no car script above it.
    for (const char* tag : {"Enemy_Civilian", "Five_Star"}) {
        SCOPED_TRACE(tag);
        GameObject& board = board_in_line("Bare", 10.0f);
        board.set_tag(tag);
        world_.step(2);
        const std::int64_t before = traffic::AI_Manager::offences_reported;
        arm("Pistol", 20);
        c->Shoot_Now_Ray();
        EXPECT_EQ(c->bullets_in_clip, 9);
        EXPECT_EQ(traffic::AI_Manager::offences_reported, before);
        platform::destroy(board);
        world_.step();
    }
    // A pick-up volume without a holder still selects its weapon.
    GameObject& loose = world_.create("Pistol");
    loose.set_tag("Pickable_guns");
    auto& sphere = loose.add_component<platform::SphereCollider>();
    sphere.set_is_trigger(true);
    c->on_trigger_enter(sphere);
    EXPECT_EQ(c->gun_name_selected, "Pistol");
    EXPECT_TRUE(loose.active_self());
}

TEST_F(GunplayTest, WithEveryFlashBusyAShotAppendsOneFlashAndUsesIt) {
    // A reference, not a copy, so size() and back() follow the controller's pool as the shots
    // change it.
    auto& pool = c->all_muzzle_flash_spawned;
    const std::size_t size = pool.size();
    ASSERT_GT(size, 0u);
    // Marks the whole pool as busy, since an entry counts as free when its object is switched off.
    for (const auto& flash : pool)
        flash->set_active(true);
    GameObject* muzzle = entry("Pistol").muzzleEffectPlace.get();
    // A hidden weapon shows no flash and keeps the pool as it is.
    c->Shoot_Muzzle(nullptr, muzzle);
    EXPECT_EQ(pool.size(), size);
    entry("Pistol").Gun->set_active(true);
    c->Shoot_Muzzle(nullptr, muzzle);
    ASSERT_EQ(pool.size(), size + 1);
    GameObject* added = pool.back().get();
    EXPECT_TRUE(added->active_self());
    EXPECT_EQ(added->transform().parent(), &muzzle->transform());

    // Free entries are used before the pool grows, and it never shrinks.
    pool[1]->set_active(false);
    c->Shoot_Muzzle(nullptr, muzzle);
    EXPECT_EQ(pool.size(), size + 1);
    EXPECT_TRUE(pool[1]->active_self());
    // One second outlasts a flash, including those the test switched on by hand, and switching off
    // must leave the pool's size alone.
    world_.run_for(1.0f);
    EXPECT_EQ(pool.size(), size + 1);
    for (const auto& flash : pool)
        EXPECT_FALSE(flash->active_self()) << "each flash switches itself off";
}

TEST_F(GunplayTest, AnEmptyPoolGrowsOnFirstUseAndAMissingTemplateGivesNothing) {
    std::vector<platform::Ref<GameObject>> pool;
    GameObject& source = world_.create("Source");
    // The template is switched off and its copy comes back switched off too: the caller places the
    // effect and then shows it.
    source.set_active(false);
    GameObject& parent = world_.create("Parent");
    GameObject* first = take_free_effect(pool, &source, &parent);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool.size(), 1u);
    EXPECT_FALSE(first->active_self());
    EXPECT_EQ(first->transform().parent(), &parent.transform());
    // Makes the single entry busy, so the next call would have to copy a template. With none given
    // it returns null and must not append an empty entry.
    first->set_active(true);
    EXPECT_EQ(take_free_effect(pool, nullptr, &parent), nullptr);
    EXPECT_EQ(pool.size(), 1u);
}

TEST_F(GunplayTest, OverlappingShakesEndWhereTheFirstBegan) {
    camera_shake_effect_action* shaker = c->shakeit.get();
    ASSERT_NE(shaker, nullptr);
    platform::Transform& pivot = shaker->transform();
    // Read before the first shake, as this is the place each overlapping shake has to return to.
    const Vec3 rest = pivot.local_position();
    shaker->start_routine(shaker->shake(0.1f));
    world_.step(3);
    // Proves that the pivot really moved; without this the final check would also pass for a shake
    // that does nothing.
    EXPECT_GT(platform::distance(pivot.local_position(), rest), 0.005f);
    // Starts three frames into a shake of six, with the pivot off its rest. A shake that took the
    // present position as its rest would leave the camera displaced for good.
    shaker->start_routine(shaker->shake(0.1f));
    world_.step(3);
    shaker->start_routine(shaker->shake_melee(0.1f));
    // Twelve frames are 0.2 s, twice the length of the last shake, so the three routines have
    // ended.
    world_.step(12);
    EXPECT_EQ(shaker->running_shakes(), 0);
    EXPECT_LT(platform::distance(pivot.local_position(), rest), 1e-6f);
}

TEST_F(GunplayTest, AFullClipOfHeldFireShowsFlashesAndCountsDown) {
    pick_up("MachineGun");
    ASSERT_TRUE(step_until([&] { return entry("MachineGun").Gun->active_self(); }, 120));
    hold_stick("RotateStick");
    ASSERT_TRUE(step_until([&] { return c->bullets_in_clip < 40; }, 60)) << "held fire never shot";
    const int after_first = c->bullets_in_clip;
    // Sixty frames make one second, and 1 / 0.08 is 12.5 shots. The bounds of 10 and 14 leave room
    // for how the clip's cycles fall on the frames.
    world_.step(60);
    // About one shot per 0.08 s clip cycle.
    EXPECT_GE(after_first - c->bullets_in_clip, 10);
    EXPECT_LE(after_first - c->bullets_in_clip, 14);
    EXPECT_EQ(c->bullets_in_clip_remain->text, platform::int_to_text(c->bullets_in_clip));
    EXPECT_TRUE(c->bullets_counter_object->active_self());
    EXPECT_EQ(c->crosshair_ui_anim->current_state().name, "crosshair_animation");
    lift_stick("RotateStick");
}

// A pick-up fills the clip while a reload is already playing. The reload must not then take
// bullets of its own when its state ends.
TEST_F(GunplayTest, APickUpDuringAReloadKeepsTheNewClip) {
    arm("Pistol", 20);
    // The entry's total is what the pick-up draws on, apart from the selected reserve set below:
    // 40 - 10 gives the 30 expected afterwards.
    entry("Pistol").total_bullets = 40;
    c->bullets_in_clip = 0;
    c->total_bullets_selected = 30;
    hold_stick("RotateStick");
    // Reloading plays on animator layer 1, and the pick-up has to land while that state is running
    // for the overlap to happen.
    ASSERT_TRUE(step_until([&] { return animator().current_state(1).name.starts_with("Reload_"); }, 30));
    pick_up("Pistol");
    EXPECT_EQ(c->bullets_in_clip, 10);
    EXPECT_EQ(c->total_bullets_selected, 30);
    world_.step(120);
    // A second clip taken on leaving the state would show here as 20.
    EXPECT_EQ(c->total_bullets_selected, 30) << "leaving the reload state took no second clip";
    lift_stick("RotateStick");
}

}  // namespace
}  // namespace player_test
