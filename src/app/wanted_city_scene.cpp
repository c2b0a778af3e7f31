/*
 * Puts a translucent red button in the touch controls whose click reports one offence through the
 * traffic code. Nothing here keeps a reference to the button, so it belongs to the scene of the
 * controls passed in.
 */
#include "app/wanted_city_scene.h"

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "traffic/wanted_level.h"

namespace app {

void add_offence_button(platform::GameObject& touch_controls) {
    platform::Scene& scene = touch_controls.scene();
    platform::GameObject& button = scene.create_object("Offence", &touch_controls.transform());
    auto& rect = button.add_component<platform::UiRect>();
    // Equal anchors pin the rect to one corner, so size_delta is its full size and the negative
    // offsets go left and down from the top right.
    rect.anchor_min = rect.anchor_max = platform::Vec2(1.0f, 1.0f);
    rect.anchored_position = platform::Vec2(-260.0f, -270.0f);  // clear of the money notes and Fly
    rect.size_delta = platform::Vec2(110.0f, 110.0f);
    button.add_component<platform::Image>().colour = platform::Vec4(0.6f, 0.1f, 0.1f, 0.7f);
    button.add_component<platform::Button>().add_click_listener([] { traffic::report_wanted_offence(); });
    platform::GameObject& label = scene.create_object("Label", &button.transform());
    // Filling the button lets middle_center centre the word on it.
    label.add_component<platform::UiRect>().stretch();
    auto& text = label.add_component<platform::Text>();
    text.text = "Offence";
    text.font_size = 22.0f;
    text.colour = platform::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    text.alignment = platform::TextAlignment::middle_center;
}

}  // namespace app
