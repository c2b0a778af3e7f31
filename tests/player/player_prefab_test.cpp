// The player built from its prefabs: every shipped prefab loads through the game's registry, the
// spawned pieces are the ones the rest of the game looks up, and a broken prefab leaves no player.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/animator_controller_loader.h"
#include "platform/animation/controller_registry.h"
#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/scene_file/asset_folder.h"
#include "platform/scene_file/scene_file.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "player/free_look_cam.h"
#include "player/player_animator.h"
#include "player/player_guns_content.h"
#include "player_fixture.h"
#include "save/save_files.h"
#include "support/log_capture.h"

namespace player_test {
namespace {

using platform::GameObject;
using platform::Vec3;

// Prefabs can refer to layers and animator controllers by name, so both are put in place before
// the loader sees any file.
TEST_F(PlayerTest, EveryShippedPrefabLoadsThroughTheGameRegistry) {
    for (const char* layer : {"Enemy", "five_star_cop", "CarPathFwd", "CarPathBwd", "HumanPath", "Volumes",
                              "CarEntry", "NearMiss"})
        player::layer_named(layer);
    player::player_layer();
    // The test registers the "ai" controller itself and takes it back at the end, because the
    // registration is not held by this test's world.
    const auto ai = platform::load_animator_controller(platform::asset_path("animators/ai.json").string());
    ASSERT_TRUE(ai) << ai.error;
    platform::register_animator_controller(ai.controller);
    ASSERT_NE(player::player_animator_controller(), nullptr);
    player::crosshair_animator_controller();

    // The loader gets the same component table the player is built with, so a prefab using a type
    // or field missing from that table fails here.
    platform::SceneFileLoader loader(player::player_prefab_components());
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(platform::asset_path("prefabs"))) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Without this an empty or wrong folder would pass, as the loop below would check nothing.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        // An empty string means no error. The file is first checked on its own and then built by
        // its bare name, so player.json is loaded as "player". Both are EXPECTs, so one run
        // reports every bad file and not just the first.
        EXPECT_EQ(loader.check_file(file), "");
        const auto load = loader.load_prefab(world_.scene(), file.stem().string());
        EXPECT_TRUE(load) << load.error;
    }
    world_.step(10);  // everything built wakes and runs
    EXPECT_NE(platform::main_camera(), nullptr);
    platform::unregister_animator_controller("ai");
}

// Follows the references the controller holds and compares them with the objects found by name in
// the spawned pieces. Renaming or moving an object in a prefab, or wiring a field to the wrong
// one, shows up here.
TEST_F(PlayerTest, PrefabBuiltPlayerIsWiredAsTheGameExpects) {
    // Spawned away from the origin so that a piece which ignores the requested position is
    // noticed.
    const player::SpawnedPlayer p = spawn_on_ground(Vec3(2.0f, 0.0f, 3.0f));
    ASSERT_NE(p.player, nullptr);
    ASSERT_NE(p.controller, nullptr);
    // The four pieces must be roots of the scene, not children of each other or of the object that
    // grouped them in the file.
    for (GameObject* top : {p.player, p.rig, p.touch_controls, p.hud}) {
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->transform().parent(), nullptr) << top->name();
    }
    EXPECT_EQ(p.player->tag(), "Player");
    EXPECT_EQ(p.player->layer(), player::player_layer());
    EXPECT_TRUE(p.player->transform().position() == Vec3(2.0f, 0.0f, 3.0f));
    EXPECT_TRUE(p.rig->transform().position() == Vec3(2.0f, 0.0f, 3.0f));

    // The rig: the camera at its start distance behind the pivot, followed by the controller.
    const Player_Tps_Controller& c = *p.controller;
    // The offset is negative because the rig faces +Z and the camera sits behind its pivot.
    EXPECT_FLOAT_EQ(p.camera->transform().local_position().z, -player::k_camera_distance);
    EXPECT_EQ(c.main_cam.get(), p.camera->get_component<platform::Camera>());
    EXPECT_EQ(c.camera_pivot.get(), &p.camera->transform().parent()->game_object());
    EXPECT_EQ(c.crosshair.get(), p.camera->transform().find("CrossHair"));
    EXPECT_NE(c.shakeit.get(), nullptr);
    EXPECT_EQ(p.free_look->m_Target.get(), &p.player->transform());

    // Three distinct audio sources, in order; the third is the car door's.
    std::vector<platform::AudioSource*> sources;
    // The controller's three fields are matched by position in this list, so the order of the
    // audio sources in the player prefab matters.
    p.player->get_components(sources);
    // An ASSERT, since the lines below index the list.
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(c.audio_source.get(), sources[0]);
    EXPECT_EQ(c.audio_source2.get(), sources[1]);
    EXPECT_EQ(c.car_door_audio_source.get(), sources[2]);

    // The HUD the stamina, money and ammunition operations write.
    EXPECT_EQ(c.player_health_bar.get(),
              p.hud->transform().find("HealthBar")->game_object().get_component<platform::Image>());
    EXPECT_EQ(c.player_stamina_bar.get(),
              p.hud->transform().find("StaminaBar")->game_object().get_component<platform::Image>());
    EXPECT_EQ(c.total_score_gameplay.get(),
              p.hud->transform().find("Money")->game_object().get_component<platform::Text>());
    ASSERT_NE(c.Stamina_Reward_Panel.get(), nullptr);
    EXPECT_FALSE(c.Stamina_Reward_Panel->active_self());
    // The maxima beside the bars, written at start-up.
    ASSERT_NE(c.total_health_text_show.get(), nullptr);
    EXPECT_EQ(c.total_health_text_show->text, "100%");
    ASSERT_NE(c.total_stamina_text_show.get(), nullptr);
    EXPECT_EQ(c.total_stamina_text_show->text, "100%");
    // The defeat screen and the offers start hidden; the money notes too.
    for (const auto* panel : {&c.Health_Reward_Panel, &c.lose_panel}) {
        ASSERT_NE(panel->get(), nullptr);
        EXPECT_FALSE((*panel)->active_self());
    }
    EXPECT_NE(c.retrieve_money_btn.get(), nullptr);
    EXPECT_NE(c.Retrieve_money_deduction.get(), nullptr);
    ASSERT_EQ(c.money_informer_text.size(), 3u);
    for (const auto& note : c.money_informer_text) {
        ASSERT_NE(note.get(), nullptr);
        EXPECT_FALSE(note->active_self());
        EXPECT_NE(note->get_component<platform::Text>(), nullptr);
    }
    ASSERT_NE(c.bullets_counter_object.get(), nullptr);
    EXPECT_FALSE(c.bullets_counter_object->active_self());
    EXPECT_NE(c.bullets_in_clip_remain.get(), nullptr);
    EXPECT_NE(c.total_bullets.get(), nullptr);
    EXPECT_NE(c.crosshair_ui_anim.get(), nullptr);

    // The touch layout the devices and the bot drive, by name.
    struct Stick {
        // The path runs down from the root of the touch controls, with a slash between child
        // names.
        const char* path;
        const char* x;
        const char* y;
    };
    // The axis names join a stick to the code that reads the input: with another name the stick
    // would still move on screen but steer nothing.
    for (const Stick& s : {Stick{"player_control_ui/Move/MoveStick", "Horizontal", "Vertical"},
                           Stick{"player_control_ui/Rotate/RotateStick", "Mouse X", "Mouse Y"}}) {
        SCOPED_TRACE(s.path);
        platform::Transform* t = p.touch_controls->transform().find(s.path);
        ASSERT_NE(t, nullptr);
        const auto* stick = t->game_object().get_component<platform::TouchJoystick>();
        ASSERT_NE(stick, nullptr);
        EXPECT_EQ(stick->horizontal_axis, s.x);
        EXPECT_EQ(stick->vertical_axis, s.y);
    }
    struct Control {
        const char* name;
        const char* control;
        // True when the button stands for a key and not for a named button: Crouch sends the key
        // "C", while Run and Jump send buttons of those names.
        bool is_key;
    };
    for (const Control& b :
         {Control{"player_control_ui/Run", "Run", false}, Control{"player_control_ui/Jump", "Jump", false},
          Control{"player_control_ui/Crouch", "C", true}}) {
        SCOPED_TRACE(b.name);
        platform::Transform* t = p.touch_controls->transform().find(b.name);
        ASSERT_NE(t, nullptr);
        const auto* button = t->game_object().get_component<platform::TouchButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->button_name, b.control);
        EXPECT_EQ(button->is_key, b.is_key);
    }

    // The start-up writes: one weapon file per entry of the shared table, pools filled.
    ASSERT_EQ(c.guns.size(), std::size(player::k_weapons));
    world_.step();
    EXPECT_EQ(world_.scene().find("SpawnedPlayer"), nullptr);  // the file's grouping is gone
    for (const player::WeaponDesc& desc : player::k_weapons) {
        SCOPED_TRACE(desc.name);
        const auto stored = save::read_weapon_file(desc.name);
        ASSERT_EQ(stored.status, save::LoadStatus::loaded);
        EXPECT_EQ(stored.record.gun_prize_data, desc.price);
        EXPECT_EQ(stored.record.clip_size_data, desc.clip_size);
    }
    EXPECT_EQ(c.all_muzzle_flash_spawned.size(), 6u);
    EXPECT_EQ(c.all_blood_impacts_spawned.size(), 6u);
}

// A copy of the shipped assets with one prefab file replaced, seen through BOROUGH_ASSET_DIR.
class BrokenPrefabTest : public PlayerTest {
protected:
    // The base class has already been constructed on the shipped assets. The folder is copied
    // before the variable is changed, since asset_folder() has to name the original at that point.
    BrokenPrefabTest() {
        if (const char* value = std::getenv("BOROUGH_ASSET_DIR")) saved_ = value;
        std::filesystem::copy(platform::asset_folder(), assets_.path(),
                              std::filesystem::copy_options::recursive);
        ::setenv("BOROUGH_ASSET_DIR", assets_.path().c_str(), 1);
    }
    // Puts the environment back as it was, because it belongs to the whole process and later tests
    // read it. This body runs before assets_ is destroyed, so the variable stops naming the copy
    // first.
    ~BrokenPrefabTest() override {
        if (saved_) {
            ::setenv("BOROUGH_ASSET_DIR", saved_->c_str(), 1);
        } else {
            ::unsetenv("BOROUGH_ASSET_DIR");
        }
    }
    std::filesystem::path prefab(const char* name) const {
        return assets_.path() / "prefabs" / (std::string(name) + ".json");
    }

    test_support::TempDir assets_;
    // Empty when the variable was not set before the test; it is then removed again instead of
    // being set to an empty text.
    std::optional<std::string> saved_;
};

// Each case breaks one file, tries to spawn, and checks that one log line explains the failure and
// that no piece stays in the scene. The spawn is all or nothing: a bad HUD must also leave no
// player body and no camera rig.
TEST_F(BrokenPrefabTest, ABrokenPlayerPrefabIsLoggedOnceAndLeavesNoPlayer) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;  // nullptr: the file is removed
        // Fragments that must all occur in the single log line, so the message names the file and,
        // where there is one, the object and field at fault.
        std::vector<const char*> expected;
    };
    // The cases break different pieces and different stages: unknown field, wrong kind of value,
    // unreadable text, absent file, and a file that loads well but lacks a required part.
    const Case cases[] = {
        {"an unknown field on the controller",
         "player",
         R"({"object": {"name": "Player", "components": [
            {"type": "Player_Tps_Controller", "fields": {"player_helth": 100}}]}})",
         {"player.json", "Player", "player_helth"}},
        {"a field of the wrong kind on the rig",
         "camera_rig",
         R"({"object": {"name": "FreeLookCameraRig", "components": [
            {"type": "FreeLookCam", "fields": {"m_MoveSpeed": "fast"}}]}})",
         {"camera_rig.json", "FreeLookCameraRig", "m_MoveSpeed"}},
        {"not JSON", "touch_controls", "{\"object\": {", {"touch_controls.json", "not valid JSON"}},
        {"a missing file", "player_hud", nullptr, {"player_hud", "no file"}},
        {"a valid file without the body",
         "spawned_player",
         R"({"object": {"name": "SpawnedPlayer", "children": [{"prefab": "camera_rig"}]}})",
         {"spawned_player.json", "must hold", "Player"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Reads the whole file inside a lambda, so the input stream is closed before the same file
        // is overwritten or removed.
        const std::string original = [&] {
            std::ifstream in(prefab(k.file));
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        if (k.text) {
            // The unnamed stream is destroyed at the end of the statement, which writes and closes
            // the file before the spawn reads it.
            std::ofstream(prefab(k.file)) << k.text;
        } else {
            std::filesystem::remove(prefab(k.file));
        }
        const std::size_t before = world_.scene().object_count();
        // Created just before the spawn and anew for each case, so it holds only the lines of this
        // attempt.
        test_support::LogCapture log;
        const player::SpawnedPlayer p =
            player::spawn_player(world_.scene(), Vec3(0.0f), platform::k_identity);
        EXPECT_EQ(p.player, nullptr);
        EXPECT_EQ(p.controller, nullptr);
        // Exactly one line: a failure deep in a nested prefab must not be reported again by every
        // level above it. As an ASSERT it also guards the access to the first line.
        ASSERT_EQ(log.lines().size(), 1u);
        for (const char* part : k.expected)
            EXPECT_NE(log.lines()[0].find(part), std::string::npos) << log.lines()[0] << " lacks " << part;
        // One frame runs before counting, so that pieces discarded during the failed spawn have
        // left the scene.
        world_.step();
        EXPECT_EQ(world_.scene().object_count(), before);
        EXPECT_EQ(world_.scene().find_with_tag("Player"), nullptr);
        EXPECT_EQ(world_.scene().find("FreeLookCameraRig"), nullptr);
        // Also creates the removed file again, so the next case starts with only its own file
        // broken.
        std::ofstream(prefab(k.file)) << original;
    }
}

}  // namespace
}  // namespace player_test
