// The controller's start-up with its saved state: maxima, prices, outfits, combos, weapon files and
// the effect pools.

#include <filesystem>
#include <fstream>

#include "platform/storage/data_folder.h"
#include "player/weapon_market_texts.h"
#include "player_fixture.h"
#include "save/preference_keys.h"
#include "save/save_files.h"
#include "save/save_playerpref.h"

namespace player_test {
namespace {

// The controller sits on a bare object and not on the prefab, so a reference that a test does not
// set stays null and start-up has to cope with it.
class PlayerStartupTest : public PlayerTest {
protected:
    // Returns before start-up has read the fields. Callers fill in the scene values first and then
    // step the world once, which runs start-up on them.
    Player_Tps_Controller& make_controller() {
        platform::GameObject& body = world_.create("Player");
        body.set_tag("Player");
        return body.add_component<Player_Tps_Controller>();
    }
    // A weapon entry with its model and a market card.
    Guns weapon(const char* name, std::int32_t price, std::int32_t bullets, bool owned) {
        Guns g;
        // The model's object name is the only place the weapon's name is kept, and it also names
        // the saved file: "Pistol" is stored as Pistol.dat.
        g.Gun = &world_.create(name);
        g.gun_prize = price;
        g.total_bullets = bullets;
        g.clip_size = 10;
        g.damage = 20;
        g.gun_Range = 35;
        g.equipped_gun_bool = owned;
        g.damage_gain_cost = 150;
        g.max_damage_reach = 60;
        g.gun_price_text = &world_.create("price").add_component<platform::Text>();
        g.gun_damage_text_store = &world_.create("damage").add_component<platform::Text>();
        g.damage_increment_cost_text_store = &world_.create("damage_cost").add_component<platform::Text>();
        g.gun_max_damage_text_store = &world_.create("damage_max").add_component<platform::Text>();
        g.gun_clipsize_text_store = &world_.create("clip").add_component<platform::Text>();
        g.gun_bullets_text_store = &world_.create("bullets").add_component<platform::Text>();
        g.damage_increment_btn = &world_.create("damage_up").add_component<platform::Button>();
        g.buy_btn = &world_.create("buy").add_component<platform::Button>();
        g.Eqp_btn = &world_.create("equip");
        // Starts hidden, so finding it active later proves that start-up showed it for an owned
        // weapon.
        g.Eqp_btn->set_active(false);
        return g;
    }
};

TEST_F(PlayerStartupTest, FreshStartCreatesEachWeaponFileFromTheSceneValuesAndFillsTheCards) {
    Player_Tps_Controller& c = make_controller();
    c.guns.push_back(weapon("Pistol", 500, 25, false));
    c.guns.push_back(weapon("Rifle", 0, 90, true));
    world_.step();

    // The files are compared with the controller's own entries after the step, so the scene values
    // must have reached the disk without being changed on the way.
    for (const Guns& g : c.guns) {
        const std::string name = gun_name(g);
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::filesystem::exists(platform::data_folder() / (name + ".dat")));
        const auto stored = save::read_weapon_file(name);
        ASSERT_EQ(stored.status, save::LoadStatus::loaded);
        EXPECT_EQ(stored.record.gun_prize_data, g.gun_prize);
        EXPECT_EQ(stored.record.total_bullets_data, g.total_bullets);
        EXPECT_EQ(stored.record.clip_size_data, 10);
        EXPECT_EQ(stored.record.damage_data, 20);
        EXPECT_EQ(stored.record.gun_range_data, 35);
        EXPECT_EQ(stored.record.equipped_or_not, g.equipped_gun_bool);
    }
    EXPECT_TRUE(c.loaded);
    const Guns& pistol = c.guns[0];
    EXPECT_EQ(pistol.gun_price_text->text, "500$");
    EXPECT_EQ(pistol.gun_damage_text_store->text, "Damage : 20");
    EXPECT_EQ(pistol.damage_increment_cost_text_store->text, "+150$");
    EXPECT_EQ(pistol.gun_max_damage_text_store->text, "(Max : 60)");
    EXPECT_EQ(pistol.gun_clipsize_text_store->text, "ClipSize : 10 Bullets");
    EXPECT_EQ(pistol.gun_bullets_text_store->text, "Bullets : 25");
    // A weapon that is not owned keeps its buy button and has its damage upgrade locked. The owned
    // rifle shows the reverse.
    EXPECT_FALSE(pistol.damage_increment_btn->is_interactable());
    EXPECT_TRUE(pistol.buy_btn->game_object().active_self());
    const Guns& rifle = c.guns[1];
    EXPECT_TRUE(rifle.damage_increment_btn->is_interactable());
    EXPECT_FALSE(rifle.buy_btn->game_object().active_self());
    EXPECT_TRUE(rifle.Eqp_btn->active_self());
}

TEST_F(PlayerStartupTest, StoredWeaponFilesWinOverSceneValuesAndBrokenOnesAreRebuilt) {
    // The stored price 900, 3 bullets, damage 40 and ownership all differ from the scene's 500,
    // 25, 20 and not owned, so each check below tells which side won.
    serialized_objects stored{900, 3, 12, 40, 80, true};
    ASSERT_TRUE(save::write_weapon_file("Pistol", stored));
    {  // a file cut short
        // The inner block closes the stream, so the file is complete on disk before the controller
        // reads it.
        std::ofstream broken(platform::data_folder() / "Rifle.dat", std::ios::binary);
        broken << "\x00\x01";
    }
    Player_Tps_Controller& c = make_controller();
    c.guns.push_back(weapon("Pistol", 500, 25, false));
    c.guns.push_back(weapon("Pistol", 500, 25, false));  // same name: one file, both updated
    c.guns.push_back(weapon("Rifle", 700, 60, false));
    world_.step();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(c.guns[i].gun_prize, 900);
        EXPECT_EQ(c.guns[i].total_bullets, 3);
        EXPECT_EQ(c.guns[i].damage, 40);
        EXPECT_TRUE(c.guns[i].equipped_gun_bool);
        EXPECT_EQ(c.guns[i].gun_price_text->text, "900$");
    }
    // The unreadable file is kept under the added ending .bad, and a new one is written from the
    // scene's entry, here with the price 700.
    const auto rebuilt = save::read_weapon_file("Rifle");
    ASSERT_EQ(rebuilt.status, save::LoadStatus::loaded);
    EXPECT_EQ(rebuilt.record.gun_prize_data, 700);
    EXPECT_EQ(c.guns[2].gun_price_text->text, "700$");
    EXPECT_TRUE(std::filesystem::exists(platform::data_folder() / "Rifle.dat.bad"));
}

TEST_F(PlayerStartupTest, MaximaPricesOutfitsAndCombosComeFromThePreferences) {
    struct Case {
        const char* name;
        // 0 means that no maximum has been saved. The scene's 99.7 then gives a maximum of 99, cut
        // and not rounded, while the current health keeps 99.7. A stored 140 replaces both, even
        // though the scene says 100.
        std::int32_t stored_health;
        float scene_health;
        std::int32_t expected_max;
        float expected_current;
    };
    const Case cases[] = {
        {"never upgraded: the scene value truncated", 0, 99.7f, 99, 99.7f},
        {"upgraded: the stored maximum", 140, 100.0f, 140, 140.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Save_Playerpref::Save_int(save::keys::health, k.stored_health);
        // The controllers of earlier rounds stay in the world. A later one is not the registered
        // instance, yet it must still run its own start-up on its own fields.
        Player_Tps_Controller& c = make_controller();
        c.player_health = k.scene_health;
        c.total_health_text_show = &world_.create("health_text").add_component<platform::Text>();
        world_.step();
        EXPECT_EQ(c.default_saved_health, k.expected_max);
        EXPECT_FLOAT_EQ(c.player_health, k.expected_current);
        EXPECT_EQ(c.total_health_text_show->text, std::to_string(k.expected_max) + "%");
    }

    // Only the stamina price is stored, so it replaces the scene's 500 with 1000 while the health
    // price keeps its 500.
    Save_Playerpref::Save_int(save::keys::stamina_inc_price, 1000);
    // An owned outfit is stored under its own name, with that name as the value. The entry under
    // clothes_save is separate and says which outfit is worn.
    Save_Playerpref::Save_string("suit_red", "suit_red");
    Save_Playerpref::Save_string(save::keys::clothes_save, "suit_red");
    Save_Playerpref::Save_string(save::keys::combo3, "Combo3");
    Player_Tps_Controller& c = make_controller();
    c.buy_price_stamina_storething = 500;
    c.buy_price_health_storething = 500;
    c.show_price_btn_stamina_text = &world_.create("stamina_price").add_component<platform::Text>();
    clothes_store_system red{"suit_red", 800, &world_.create("buy_red"), &world_.create("wear_red")};
    clothes_store_system blue{"suit_blue", 800, &world_.create("buy_blue"), &world_.create("wear_blue")};
    red.equipped_btn->set_active(false);
    blue.equipped_btn->set_active(false);
    // The list takes copies of red and blue, but the copies refer to the same buttons in the
    // world, so the local variables can be used for the checks afterwards.
    c.clothes_system = {red, blue};
    // Listed in the opposite order to clothes_system, so choosing the texture by the outfit's
    // position would give suit_blue; it has to be found by name.
    c.clothes_texture = {"suit_blue", "suit_red"};
    c.Player_render = &world_.create("body").add_component<platform::MeshRenderer>();
    c.Player_render->texture = "scene_suit";
    c.buy_combo2_btn = &world_.create("buy2");
    c.Equipped_combo2_btn = &world_.create("eq2");
    c.buy_combo3_btn = &world_.create("buy3");
    c.Equipped_combo3_btn = &world_.create("eq3");
    c.Equipped_combo2_btn->set_active(false);
    c.Equipped_combo3_btn->set_active(false);
    world_.step();
    EXPECT_EQ(c.buy_price_stamina_storething, 1000);
    EXPECT_EQ(c.buy_price_health_storething, 500);
    EXPECT_EQ(c.show_price_btn_stamina_text->text, "1000");
    // The test stores nothing under this key, so the value must have been written by start-up.
    EXPECT_EQ(Save_Playerpref::Get_Save_string(save::keys::p1_text), "p1_tex");
    EXPECT_FALSE(red.buy_button->active_self());
    EXPECT_TRUE(red.equipped_btn->active_self());
    EXPECT_TRUE(blue.buy_button->active_self());
    EXPECT_EQ(c.Player_render->main_texture(), "suit_red");
    // Only the third combo was stored, so the second stays for sale while the third changes from
    // its buy button to its equipped one.
    EXPECT_TRUE(c.buy_combo2_btn->active_self());
    EXPECT_FALSE(c.buy_combo3_btn->active_self());
    EXPECT_TRUE(c.Equipped_combo3_btn->active_self());
}

// Only the muzzle flash gets a template, an amount and a parent; the blood impacts are left unset
// to show that their pool is simply skipped.
TEST_F(PlayerStartupTest, PoolsAreFilledWithInactiveCopiesUnderTheirParents) {
    Player_Tps_Controller& c = make_controller();
    platform::GameObject& flash = world_.create("Muzzle_Flashes1");
    flash.set_active(false);
    platform::GameObject& parent = world_.create("Flashes");
    c.Muzzle_Flashes1 = &flash;
    c.muzzle_flas_amount_for_pooling = 6;
    c.parent_defined_for_taking_muzzle_flashes = &parent;
    world_.step();
    ASSERT_EQ(c.all_muzzle_flash_spawned.size(), 6u);
    for (const auto& copy : c.all_muzzle_flash_spawned) {
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->active_self());
        EXPECT_EQ(copy->transform().parent(), &parent.transform());
    }
    EXPECT_TRUE(c.all_blood_impacts_spawned.empty());  // no template: no pool
}

// These flags are static and the time scale is global, so they outlive a scene. They are set
// before the controller exists, and a game left at time scale 0 by a panel must run again once a
// new controller has registered.
TEST_F(PlayerStartupTest, RegisteringResetsTheClassFlagsLeftByAnEarlierScene) {
    Player_Tps_Controller::isflying = true;
    Player_Tps_Controller::switch_camera_towards_car = true;
    Player_Tps_Controller::retrieve_now = true;
    platform::set_time_scale(0.0f);
    make_controller();
    world_.step();
    EXPECT_FALSE(Player_Tps_Controller::isflying);
    EXPECT_FALSE(Player_Tps_Controller::switch_camera_towards_car);
    EXPECT_FALSE(Player_Tps_Controller::retrieve_now);
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
}

}  // namespace
}  // namespace player_test
