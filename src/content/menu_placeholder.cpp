/*
 * Builds a minimal menu on one canvas: a title and two buttons, each made of a centred rectangle
 * with a label stretched over it. A click passes the button's stored scene name to the engine, so
 * these names must match the registered city scenes.
 */
#include "content/menu_placeholder.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec4;

GameObject& centred(platform::Scene& scene, const char* name, GameObject& parent, Vec2 position, Vec2 size) {
    GameObject& object = scene.create_object(name, &parent.transform());
    object.add_component<platform::UiRect>().place(Vec2(0.5f, 0.5f), position, size, Vec2(0.5f, 0.5f));
    return object;
}

void label(platform::Scene& scene, GameObject& parent, const std::string& words, float font_size) {
    GameObject& object = scene.create_object("Label", &parent.transform());
    object.add_component<platform::UiRect>().stretch();
    auto& text = object.add_component<platform::Text>();
    text.text = words;
    text.font_size = font_size;
    text.alignment = platform::TextAlignment::middle_center;
}

void play_button(platform::Scene& scene, GameObject& canvas, const char* city, const char* caption, float y) {
    GameObject& button = centred(scene, city, canvas, Vec2(0.0f, y), Vec2(360.0f, 90.0f));
    button.add_component<platform::Image>().colour = Vec4(0.95f, 0.6f, 0.1f, 1.0f);
    platform::Engine& engine = scene.engine();
    // The listener runs long after this call, so it keeps its own copy of the name. It holds the
    // engine only by reference, so the engine must outlive the button.
    const std::string target = city;
    button.add_component<platform::Button>().add_click_listener(
        [&engine, target] { engine.load_scene(target); });
    label(scene, button, caption, 34.0f);
}

}  // namespace

void build_menu_placeholder(platform::Scene& scene) {
    GameObject& canvas = scene.create_object("MenuCanvas");
    canvas.add_component<platform::Canvas>();
    // Offsets are measured between centres. The title covers 140 to 260, the first button -15 to
    // 75 and the second -135 to -45, which leaves gaps of 65 and 30.
    GameObject& title = centred(scene, "Title", canvas, Vec2(0.0f, 200.0f), Vec2(800.0f, 120.0f));
    label(scene, title, "BOROUGH", 72.0f);
    play_button(scene, canvas, "first", "PLAY: FIRST CITY", 30.0f);
    play_button(scene, canvas, "secnd", "PLAY: SECOND CITY", -90.0f);
}

}  // namespace content
