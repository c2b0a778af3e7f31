/*
 * Walks the UI nodes in the order the UI system collects them and turns each one's components into
 * ImGui draw commands, so a later node covers an earlier one. Within a node the image or plain
 * button panel goes down first, then the stick, then the touch button, and the text last, on top.
 * Node rects arrive with y pointing up and are converted before drawing, while font sizes and
 * stick travel are multiplied by the node's scale.
 */
#include "frontend/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <string_view>

#include "frontend/text_outline.h"
#include "frontend/texture_pattern.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_system.h"

namespace frontend {
namespace {

using platform::ScreenRect;
using platform::Vec4;

// IM_COL32 shifts each value into place without masking, so a channel above 255 would spill into
// its neighbour; hence the clamp. Adding 0.5 rounds to nearest: 0.5 becomes 128.
ImU32 colour_of(const Vec4& c) {
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.x), b(c.y), b(c.z), b(c.w));
}

struct Box {
    ImVec2 min, max;
};

// The rect's top edge, y + height, becomes the smaller ImGui y. On a 720 px screen a rect with y
// 20 and height 50 spans 650 to 700.
Box to_imgui(const ScreenRect& r, float screen_height) {
    return {ImVec2(r.x, screen_height - (r.y + r.height)), ImVec2(r.x + r.width, screen_height - r.y)};
}

// The text over a ring of eight copies in its outline colour, so it reads on light and dark alike.
void add_outlined_text(ImDrawList& dl, ImFont* font, float size, ImVec2 at, const Vec4& colour,
                       std::string_view line) {
    const ImU32 ring = colour_of(text_outline_colour(colour));
    const float w = text_outline_width(size);
    const char* begin = line.data();
    const char* end = line.data() + line.size();
    for (const ImVec2 d : {ImVec2(-w, 0.0f), ImVec2(w, 0.0f), ImVec2(0.0f, -w), ImVec2(0.0f, w),
                           ImVec2(-w, -w), ImVec2(w, -w), ImVec2(-w, w), ImVec2(w, w)})
        dl.AddText(font, size, ImVec2(at.x + d.x, at.y + d.y), ring, begin, end);
    // Drawn last so the ring copies stay underneath.
    dl.AddText(font, size, at, colour_of(colour), begin, end);
}

void draw_text(ImDrawList& dl, ImFont* font, const platform::Text& text, const ScreenRect& rect, float scale,
               float screen_height) {
    if (text.text.empty() || !font) return;
    const float size = std::max(1.0f, text.font_size * scale);
    const Box box = to_imgui(rect, screen_height);
    // Alignment counts row by row from the top left: 5 gives column 2 and row 1, so right-aligned
    // and vertically centred.
    const int align = static_cast<int>(text.alignment);
    const int column = align % 3, row = align / 3;
    // Count lines first for vertical alignment.
    int lines = 1;
    for (const char c : text.text)
        lines += c == '\n' ? 1 : 0;
    const float line_height = size * 1.15f;
    const float block = line_height * static_cast<float>(lines);
    // Two lines of size 20 make a block 46 px high, so in a 100 px box the middle row starts 27 px
    // below the top. A block taller than its box runs over the edge; nothing is clipped or wrapped
    // here.
    float y = row == 0 ? box.min.y : row == 1 ? (box.min.y + box.max.y - block) * 0.5f : box.max.y - block;
    std::string_view rest = text.text;
    while (true) {
        const std::size_t end = rest.find('\n');
        // On the last line end is npos, and substr then takes all that is left. An empty line
        // draws nothing yet still moves y down, matching the count above.
        const std::string_view line = rest.substr(0, end);
        const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, line.data(), line.data() + line.size());
        const float width = box.max.x - box.min.x;
        const float x = column == 0   ? box.min.x
                        : column == 1 ? box.min.x + (width - extent.x) * 0.5f
                                      : box.max.x - extent.x;
        add_outlined_text(dl, font, size, ImVec2(x, y), text.colour, line);
        y += line_height;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

void draw_image(ImDrawList& dl, const platform::Image& image, const platform::Button* button,
                const ScreenRect& rect, float screen_height) {
    Vec4 colour = image.colour;
    if (button) colour *= button->state_tint();
    const Box box = to_imgui(image.filled_rect(rect), screen_height);
    if (box.max.x - box.min.x <= 0.0f || box.max.y - box.min.y <= 0.0f) return;
    if (image.texture.empty()) {
        dl.AddRectFilled(box.min, box.max, colour_of(colour), button ? 6.0f : 0.0f);
        return;
    }
    // Textured images get a two-tone diagonal of their pattern colour, enough to tell them apart.
    const TexturePattern p = pattern_for(image.texture);
    // The second tone starts from the tinted colour, so a button's state shows in both. The
    // corners below run clockwise from the top left, which puts equal colours on opposite corners.
    const Vec4 second(glm::vec3(colour) * p.second_colour, colour.w);
    dl.AddRectFilledMultiColor(box.min, box.max, colour_of(colour), colour_of(second), colour_of(colour),
                               colour_of(second));
}

// Looks at direct children only, and a disabled Text counts as well.
bool has_label_child(const platform::GameObject& object) {
    for (const platform::Transform* child : object.transform().children()) {
        if (child->game_object().get_component<platform::Text>()) return true;
    }
    return false;
}

}  // namespace

void draw_ui(platform::UiSystem& ui, ImDrawList& dl, ImFont* font, int screen_height_px) {
    const float screen_height = static_cast<float>(screen_height_px);
    for (const platform::UiNode& node : ui.collect()) {
        const platform::GameObject& object = *node.object;
        const auto* button = object.get_component<platform::Button>();
        // A disabled button neither tints its image nor draws a panel of its own, but the image
        // itself still appears.
        if (button && !button->enabled()) button = nullptr;
        const auto* image = object.get_component<platform::Image>();
        if (image && image->enabled()) {
            draw_image(dl, *image, button, node.rect, screen_height);
        } else if (button) {
            const Box box = to_imgui(node.rect, screen_height);
            dl.AddRectFilled(box.min, box.max,
                             colour_of(Vec4(0.95f, 0.95f, 0.95f, 1.0f) * button->state_tint()), 6.0f);
        }
        if (const auto* stick = object.get_component<platform::TouchJoystick>(); stick && stick->enabled()) {
            const Box box = to_imgui(node.rect, screen_height);
            const ImVec2 centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
            // The shorter side sets the circle, so a 200 by 120 rect gets a radius of 60 and the
            // circle stays inside.
            const float outer = std::min(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5f;
            dl.AddCircleFilled(centre, outer, colour_of(stick->colour * Vec4(1, 1, 1, 0.35f)), 32);
            dl.AddCircle(centre, outer, colour_of(stick->colour), 32, 2.0f);
            const float travel = stick->radius * node.scale;
            // The stick's y is positive upwards while ImGui's runs down, hence the minus: value
            // (0, 1) with a travel of 50 puts the knob 50 px above the centre.
            const ImVec2 knob(centre.x + stick->value().x * travel, centre.y - stick->value().y * travel);
            dl.AddCircleFilled(knob, outer * 0.45f,
                               colour_of(stick->colour * Vec4(1, 1, 1, stick->pressed() ? 1.0f : 0.7f)), 24);
        }
        if (const auto* touch = object.get_component<platform::TouchButton>(); touch && touch->enabled()) {
            const Box box = to_imgui(node.rect, screen_height);
            const ImVec2 centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
            const float r = std::min(box.max.x - box.min.x, box.max.y - box.min.y) * 0.5f;
            dl.AddCircleFilled(centre, r,
                               colour_of(touch->colour * Vec4(1, 1, 1, touch->pressed() ? 0.9f : 0.45f)), 32);
            // A button that carries its own label (a Text child) is not named a second time.
            if (font && !touch->button_name.empty() && !has_label_child(object)) {
                const float size = 18.0f * node.scale;
                const std::string_view name = touch->button_name;
                const ImVec2 extent =
                    font->CalcTextSizeA(size, 1e9f, 0.0f, name.data(), name.data() + name.size());
                add_outlined_text(dl, font, size,
                                  ImVec2(centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f),
                                  Vec4(0.08f, 0.08f, 0.08f, 1.0f), name);
            }
        }
        const auto* text = object.get_component<platform::Text>();
        if (text && text->enabled()) draw_text(dl, font, *text, node.rect, node.scale, screen_height);
    }
}

}  // namespace frontend
