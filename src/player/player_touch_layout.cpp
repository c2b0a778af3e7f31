/*
 * Builds two separate canvases in code, the touch controls and the HUD, from small helpers that
 * create an object, give it a UiRect and add the component it needs. The controls are tied to the
 * game by name: a stick carries two axis names and a button the name of a button or key, such as
 * the "Run" that the controller's running step reads. The HUD goes the other way, handing back
 * pointers to its parts so that the caller can wire them.
 */
#include "player/player_touch_layout.h"

#include "platform/math/types.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_rect.h"

namespace player {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec4;

// The anchor is a corner or centre of the parent, with y 0 at the bottom and 1 at the top, so
// offsets from the right or upper edge are negative.
GameObject& element(platform::Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 position,
                    Vec2 size) {
    GameObject& e = scene.create_object(name, &parent.transform());
    e.add_component<platform::UiRect>().place(anchor, position, size);
    return e;
}

// The stick's rect fills its area, so the size given to the area also sizes the stick; the radius
// of 90 stays within half of the 260-wide areas used below.
void stick(platform::Scene& scene, GameObject& area, const char* name, const char* x_axis,
           const char* y_axis) {
    GameObject& s = scene.create_object(name, &area.transform());
    s.add_component<platform::UiRect>().stretch();
    auto& joystick = s.add_component<platform::TouchJoystick>();
    joystick.horizontal_axis = x_axis;
    joystick.vertical_axis = y_axis;
    joystick.radius = 90.0f;
}

// The name is both the object's name and the visible label, while control is what the input side
// sees: "Crouch" is shown, but key "C" is driven.
void button(platform::Scene& scene, GameObject& canvas, const char* name, const char* control, bool is_key,
            Vec2 position) {
    GameObject& b = element(scene, name, canvas, Vec2(1.0f, 0.0f), position, Vec2(110.0f, 110.0f));
    auto& touch = b.add_component<platform::TouchButton>();
    touch.button_name = control;
    touch.is_key = is_key;
    GameObject& label = scene.create_object("Label", &b.transform());
    label.add_component<platform::UiRect>().stretch();
    auto& text = label.add_component<platform::Text>();
    text.text = name;
    text.font_size = 22.0f;
    text.alignment = platform::TextAlignment::middle_center;
}

}  // namespace

GameObject& build_touch_layout(platform::Scene& scene) {
    GameObject& canvas = scene.create_object("TouchControls");
    canvas.add_component<platform::Canvas>().sort_order = 1;
    GameObject& move =
        element(scene, "Move", canvas, Vec2(0.0f, 0.0f), Vec2(190.0f, 190.0f), Vec2(260.0f, 260.0f));
    stick(scene, move, "MoveStick", "Horizontal", "Vertical");
    GameObject& rotate =
        element(scene, "Rotate", canvas, Vec2(1.0f, 0.0f), Vec2(-190.0f, 190.0f), Vec2(260.0f, 260.0f));
    stick(scene, rotate, "RotateStick", "Mouse X", "Mouse Y");
    // The three buttons form a column in steps of 140, which leaves 30 between squares of 110.
    button(scene, canvas, "Run", "Run", false, Vec2(-390.0f, 110.0f));
    button(scene, canvas, "Jump", "Jump", false, Vec2(-390.0f, 250.0f));
    button(scene, canvas, "Crouch", "C", true, Vec2(-390.0f, 390.0f));
    return canvas;
}

// Every pointer in the result is set, so the caller need not test them.
HudParts build_player_hud(platform::Scene& scene) {
    HudParts hud;
    GameObject& canvas = scene.create_object("PlayerHud");
    canvas.add_component<platform::Canvas>();
    hud.root = &canvas;

    const auto bar = [&](const char* name, float y, Vec4 colour) {
        GameObject& b = element(scene, name, canvas, Vec2(0.0f, 1.0f), Vec2(170.0f, y), Vec2(300.0f, 22.0f));
        auto& image = b.add_component<platform::Image>();
        image.colour = colour;
        image.fill_method = platform::FillMethod::horizontal;
        // A bar only displays a value, so it must not catch touches.
        image.raycast_target = false;
        return &b;
    };
    hud.health_bar = bar("HealthBar", -30.0f, Vec4(0.85f, 0.15f, 0.15f, 0.9f));
    hud.stamina_bar = bar("StaminaBar", -60.0f, Vec4(0.95f, 0.75f, 0.1f, 0.9f));

    GameObject& money =
        element(scene, "Money", canvas, Vec2(1.0f, 1.0f), Vec2(-120.0f, -35.0f), Vec2(200.0f, 40.0f));
    auto& money_text = money.add_component<platform::Text>();
    money_text.font_size = 26.0f;
    money_text.alignment = platform::TextAlignment::middle_right;
    hud.money_text = &money;

    GameObject& panel =
        element(scene, "Stamina_Reward_Panel", canvas, Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(520.0f, 240.0f));
    panel.add_component<platform::Image>().colour = Vec4(0.1f, 0.1f, 0.12f, 0.9f);
    GameObject& message = scene.create_object("Message", &panel.transform());
    message.add_component<platform::UiRect>().stretch(20.0f);
    auto& text = message.add_component<platform::Text>();
    text.text = "Out of stamina";
    text.font_size = 30.0f;
    text.colour = Vec4(1.0f);
    text.alignment = platform::TextAlignment::middle_center;
    // The message is a child of the panel, so this one switch hides or shows both.
    panel.set_active(false);
    hud.stamina_panel = &panel;
    return hud;
}

}  // namespace player
