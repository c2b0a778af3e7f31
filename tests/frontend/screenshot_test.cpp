// A real frame, drawn offscreen (SDL's offscreen driver, no display) and read back from the PNG: the
// scene's box and humanoid, the UI's text, filled bar and button. Skipped where no GL context can be
// made at all.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <set>
#include <string>

#include "app/ui_demo_scene.h"
#include "frontend/advert_overlay.h"
#include "frontend/scene_panel.h"
#include "frontend/window.h"
#include "platform/core/application.h"
#include "platform/core/camera.h"
#include "platform/humanoid/humanoid.h"
#include "platform/math/geometry.h"
#include "platform/math/rotation.h"
#include "platform/render/particle_effect.h"
#include "platform/services/services.h"
#include "platform/services/simulated_ad_network.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "temp_dir.h"
#include "test_world.h"
#include "traffic/path_drawing.h"
#include "traffic/path_maker.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // top row first

    glm::ivec3 at(int x, int y_from_top) const {
        const std::size_t i = (static_cast<std::size_t>(y_from_top) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              3u;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Mean colour of a rectangle given bottom-left based, as the UI lays it out.
    glm::vec3 mean(const platform::ScreenRect& r) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; ++y) {
            for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.width) - 2; ++x) {
                sum += glm::vec3(at(x, height - 1 - y));
                ++n;
            }
        }
        return n > 0 ? sum / static_cast<float>(n) : sum;
    }
};

Picture load_png(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data,
                     data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3u);
        stbi_image_free(data);
    }
    return p;
}

float difference(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x + d.y + d.z;
}

// Where a world point lands on the 1280x720 frame of the scene's main camera (pixels, top-left).
glm::ivec2 project(const platform::Camera& camera, platform::Vec3 point) {
    const platform::Mat4 view_proj =
        platform::perspective_lh(camera.field_of_view, 1280.0f / 720.0f, camera.near_clip, camera.far_clip) *
        platform::view_matrix_lh(camera.transform().position(), camera.transform().rotation());
    const glm::vec4 clip = view_proj * glm::vec4(point, 1.0f);
    return {static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 1280.0f),
            static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * 720.0f)};
}

bool is_skin(glm::ivec3 c) {
    return c.x > c.z + 40 && c.x > 120;
}

const platform::UiNode* node_named(const platform::UiSystem& ui, const std::string& name) {
    for (const platform::UiNode& node : ui.nodes()) {
        if (node.object->name() == name) return &node;
    }
    return nullptr;
}

// The demo scene in a 1280x720 offscreen window.
class DemoFrame : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        world.engine().register_scene(app::k_ui_demo_scene, app::build_ui_demo_scene);
        ASSERT_TRUE(world.engine().load_scene_now("ui_demo"));
        frontend::WindowOptions options;
        options.offscreen = true;
        options.width = 1280;
        options.height = 720;
        std::string error;
        if (!window.open(options, error)) GTEST_SKIP() << "no OpenGL here: " << error;
        ASSERT_EQ(window.pixel_width(), 1280);
        ASSERT_EQ(window.pixel_height(), 720);
        platform::set_screen_size(1280, 720);
    }
    void TearDown() override { platform::reset_services(); }

    // Renders the current frame and reads it back through a PNG, keeping a copy named `keep` beside
    // the test binary for a person to look at.
    Picture shoot(const char* keep) {
        window.render(world.engine(), ui);
        const std::string path = (dir.path() / keep).string();
        std::string error;
        EXPECT_TRUE(window.save_screenshot(path, error)) << error;
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
        return load_png(path);
    }

    test_support::TestWorld world;
    platform::UiSystem ui{world.engine()};
    frontend::Window window;
    test_support::TempDir dir;
};

TEST_F(DemoFrame, ShowsItsBoxHumanoidTextFilledBarAndButton) {
    world.step(3);
    const Picture picture = shoot("screenshot_test.png");
    EXPECT_GT(window.last_draw_calls(), 0);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);

    // Not blank: a real frame has many colours, not one clear colour.
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3 * 97)
        colours.insert((picture.rgb[i] >> 3) << 10 | (picture.rgb[i + 1] >> 3) << 5 |
                       (picture.rgb[i + 2] >> 3));
    EXPECT_GT(colours.size(), 30u);

    // The button stands out from the sky just left of it.
    const platform::UiNode* button = node_named(ui, "PlayButton");
    ASSERT_NE(button, nullptr);
    platform::ScreenRect beside = button->rect;
    beside.x -= beside.width + 20.0f;
    EXPECT_GT(difference(picture.mean(button->rect), picture.mean(beside)), 90.0f);

    // The health bar is filled to 65 %: its left part is the fill colour, its right part the back.
    const platform::UiNode* bar = node_named(ui, "HealthBack");
    ASSERT_NE(bar, nullptr);
    platform::ScreenRect filled = bar->rect, empty = bar->rect;
    filled.width *= 0.3f;
    empty.x += empty.width * 0.75f;
    empty.width *= 0.2f;
    const glm::vec3 fill_colour = picture.mean(filled), back_colour = picture.mean(empty);
    EXPECT_GT(fill_colour.y, 150.0f);
    EXPECT_LT(back_colour.y, 100.0f);

    // The title's text draws light pixels over the sky inside its rectangle.
    const platform::UiNode* title = node_named(ui, "Title");
    ASSERT_NE(title, nullptr);
    int light = 0;
    for (int y = 0; y < 110; ++y) {
        for (int x = 30; x < 200; ++x)
            light += picture.at(x, y).x > 240 && picture.at(x, y).y > 240 ? 1 : 0;
    }
    EXPECT_GT(light, 200);

    // The humanoid's head is drawn where the camera sees it: skin, not sky.
    platform::GameObject* figure = world.engine().scene().find("Humanoid");
    ASSERT_NE(figure, nullptr);
    const auto* humanoid = figure->get_component<platform::Humanoid>();
    ASSERT_NE(humanoid, nullptr);
    const platform::Transform* head = humanoid->bone(platform::HumanBone::head);
    ASSERT_NE(head, nullptr);
    const platform::Camera* camera = world.engine().main_camera();
    ASSERT_NE(camera, nullptr);
    const platform::Mat4 view_proj =
        platform::perspective_lh(camera->field_of_view, 1280.0f / 720.0f, camera->near_clip,
                                 camera->far_clip) *
        platform::view_matrix_lh(camera->transform().position(), camera->transform().rotation());
    const glm::vec4 clip = view_proj * glm::vec4(head->position() + platform::Vec3(0, 0.1f, 0), 1.0f);
    const int hx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 1280.0f);
    const int hy = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * 720.0f);
    ASSERT_TRUE(hx >= 0 && hx < 1280 && hy >= 0 && hy < 720);
    const glm::ivec3 skin = picture.at(hx, hy);
    EXPECT_GT(skin.x, skin.z + 40) << "head pixel " << skin.x << "," << skin.y << "," << skin.z;
}

TEST_F(DemoFrame, AShowingAdvertCoversTheScreenUntilItsCloseButtonIsPressed) {
    platform::SimulatedAdSettings settings;
    settings.mode = platform::AdFillMode::always;
    settings.load_latency_seconds = 0.0f;
    settings.advert_seconds = 5.0f;
    auto owned = std::make_unique<platform::SimulatedAdNetwork>(settings);
    platform::SimulatedAdNetwork& network = *owned;
    platform::set_ads(std::move(owned));
    network.initialize();
    network.interstitial().load();
    network.finish_pending_loads();
    network.pump();
    network.interstitial().show();
    network.pump();
    ASSERT_TRUE(frontend::showing_advert().has_value());
    world.step();

    const Picture picture = shoot("advert_overlay_test.png");
    // The sky and the PLAY button are hidden: the top-middle of the screen is the overlay's backdrop.
    const glm::ivec3 top = picture.at(640, 60);
    EXPECT_LT(top.y, 120) << "expected the advert backdrop, got " << top.x << "," << top.y << "," << top.z;
    // The close button's cross is white at its centre.
    const frontend::AdvertOverlayLayout layout = frontend::advert_overlay_layout(1280, 720);
    const platform::Vec2 close = layout.close_button.center();
    const glm::ivec3 cross = picture.at(static_cast<int>(close.x), 719 - static_cast<int>(close.y));
    EXPECT_GT(cross.x + cross.y + cross.z, 600);

    // A tap anywhere else does nothing; a tap on the button closes the advert.
    EXPECT_FALSE(frontend::press_advert_overlay(platform::Vec2(640.0f, 360.0f), 1280, 720));
    EXPECT_TRUE(frontend::showing_advert().has_value());
    EXPECT_TRUE(frontend::press_advert_overlay(close, 1280, 720));
    EXPECT_FALSE(frontend::showing_advert().has_value());
}

}  // namespace

namespace {

TEST_F(DemoFrame, TheDebugViewsDrawTheScenePanelAndTheWaypointPaths) {
    // A yellow waypoint ring on the floor in front of the camera.
    platform::GameObject& ring = world.create("Ring");
    ring.add_component<traffic::Path_maker>().line_color = platform::Vec4(1.0f, 1.0f, 0.0f, 1.0f);
    for (const platform::Vec3 corner : {platform::Vec3(-1, 0.05f, -3), platform::Vec3(1, 0.05f, -3),
                                        platform::Vec3(1, 0.05f, -1), platform::Vec3(-1, 0.05f, -1)})
        world.create("Node", &ring.transform()).transform().set_local_position(corner);
    world.step();
    const Picture plain = shoot("debug_views_off.png");

    window.debug_draw().add_source(&traffic::add_path_debug_lines);
    window.show_debug_lines(true);
    window.show_scene_panel(true);
    window.scene_panel().select(world.engine().scene().find("Crate"));
    const Picture debug = shoot("debug_views_test.png");

    int yellow_before = 0, yellow_after = 0, changed_top_left = 0;
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const glm::ivec3 a = plain.at(x, y), b = debug.at(x, y);
            yellow_before += a.x > 220 && a.y > 220 && a.z < 60 ? 1 : 0;
            yellow_after += b.x > 220 && b.y > 220 && b.z < 60 ? 1 : 0;
            if (x < 400 && y < 400 && a != b) ++changed_top_left;
        }
    }
    EXPECT_GT(yellow_after, yellow_before + 200) << "the ring's lines are drawn";
    EXPECT_GT(changed_top_left, 20000) << "the scene panel covers the top left";
}

}  // namespace

namespace {

TEST_F(DemoFrame, EveryEnabledCameraDrawsAndTheMainCameraStaysOnTop) {
    // A second camera far from everything (only sky within its far clip), like the market room's.
    platform::GameObject& market = world.create("MarketCamera");
    market.transform().set_position(platform::Vec3(0.0f, 2.0f, -500.0f));
    market.add_component<platform::Camera>().far_clip = 100.0f;
    world.step();
    const Picture both = shoot("cameras_both.png");
    const glm::vec3 sky(both.at(640, 5));
    const platform::ScreenRect floor_patch{600.0f, 40.0f, 80.0f, 60.0f};  // the floor in front of the feet
    EXPECT_GT(difference(both.mean(floor_patch), sky), 60.0f) << "the gameplay view is on top";

    world.engine().main_camera()->set_enabled(false);  // into the market: only its camera draws
    world.step();
    const Picture market_only = shoot("cameras_market.png");
    EXPECT_LT(difference(market_only.mean(floor_patch), sky), 10.0f);
}

}  // namespace

namespace {

TEST_F(DemoFrame, AHumanoidIsDrawnFromItsBones) {
    auto* humanoid = world.engine().scene().find("Humanoid")->get_component<platform::Humanoid>();
    ASSERT_NE(humanoid, nullptr);
    const platform::Camera& camera = *world.engine().main_camera();
    platform::Transform* arm = humanoid->bone(platform::HumanBone::left_upper_arm);
    platform::Transform* hand = humanoid->bone(platform::HumanBone::left_hand);
    ASSERT_TRUE(arm && hand);
    world.step();
    const platform::Vec3 hand_at_rest = hand->position();

    // Raise the arm sideways, as a pose or a ragdoll would: the hand's box goes with the bone.
    arm->set_rotation(platform::quat_from_euler(platform::Vec3(0.0f, 0.0f, 100.0f)) * arm->rotation());
    const platform::Vec3 hand_raised = hand->position();
    ASSERT_GT(glm::distance(hand_at_rest, hand_raised), 0.3f);
    const Picture raised = shoot("humanoid_arm_raised.png");
    const glm::ivec2 now = project(camera, hand_raised), before = project(camera, hand_at_rest);
    EXPECT_TRUE(is_skin(raised.at(now.x, now.y))) << "the hand is drawn where its bone is";
    EXPECT_FALSE(is_skin(raised.at(before.x, before.y))) << "and no longer where it hung";
}

}  // namespace

namespace {

TEST_F(DemoFrame, APlayingEffectIsDrawnAsPuffsFacingTheCamera) {
    platform::GameObject& smoke = world.create("Smoke");
    smoke.transform().set_position(platform::Vec3(-1.0f, 2.5f, -2.0f));
    auto& effect = smoke.add_component<platform::ParticleEffect>();
    effect.colour = platform::Vec4(0.1f, 0.1f, 1.0f, 1.0f);
    effect.size = 0.4f;
    effect.duration = 1.0f;
    effect.loop = true;
    world.step();
    auto blue_pixels = [](const Picture& p) {
        int n = 0;
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 1280; ++x) {
                const glm::ivec3 c = p.at(x, y);
                n += c.z > 200 && c.x < 90 && c.y < 90 ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_EQ(blue_pixels(shoot("effect_off.png")), 0);
    effect.play();
    world.step(20);  // a third of the play: the puffs have spread
    EXPECT_GT(blue_pixels(shoot("effect_playing.png")), 500);
}

// Black text on a near-black panel (the money text against a dark wall) is unreadable without its
// outline: the ring of light pixels round the letters is what shows it.
TEST_F(DemoFrame, ADarkTextOnADarkPanelIsRingedByLightPixels) {
    platform::GameObject& canvas = world.create("OverlayCanvas");
    canvas.add_component<platform::Canvas>().sort_order = 50;
    platform::GameObject& panel = world.create("DarkPanel", &canvas.transform());
    panel.add_component<platform::UiRect>().place({0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 200.0f});
    panel.add_component<platform::Image>().colour = platform::Vec4(0.08f, 0.08f, 0.08f, 1.0f);
    platform::GameObject& label = world.create("DarkText", &panel.transform());
    label.add_component<platform::UiRect>().stretch();
    auto& text = label.add_component<platform::Text>();
    text.text = "$12345";
    text.font_size = 64.0f;
    text.colour = platform::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    text.alignment = platform::TextAlignment::middle_center;
    world.step();
    const Picture picture = shoot("dark_text.png");
    const platform::UiNode* node = node_named(ui, "DarkPanel");
    ASSERT_NE(node, nullptr);
    int light = 0;
    const int top = picture.height - static_cast<int>(node->rect.y + node->rect.height);
    for (int y = top + 4; y < top + static_cast<int>(node->rect.height) - 4; ++y) {
        for (int x = static_cast<int>(node->rect.x) + 4;
             x < static_cast<int>(node->rect.x + node->rect.width) - 4; ++x)
            light += picture.at(x, y).x > 180 && picture.at(x, y).y > 180 && picture.at(x, y).z > 180 ? 1 : 0;
    }
    EXPECT_GT(light, 300) << "light outline pixels round the dark letters";
}

}  // namespace
