/*
 * Draws the simulated network's advert across the whole window with ImGui and turns a press on its
 * close button into the network's close call. The network holds the advert's state:
 * showing_advert() hands out what is showing, draw_advert_overlay() paints such a value, and
 * press_advert_overlay() asks the network afresh before it acts. Painting and hit testing both
 * take the button from advert_overlay_layout(), so they must be given the same window size, or the
 * drawn button and the one that answers presses drift apart.
 */
#include "frontend/advert_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/services/services.h"

namespace frontend {
namespace {

constexpr float k_close_size = 72.0f;    // reference pixels
constexpr float k_close_margin = 24.0f;  // from the top and right edges

// The cast yields null when the ad service in use is of another type; both callers test for that
// and then report no advert.
platform::SimulatedAdNetwork* simulated_network() {
    return dynamic_cast<platform::SimulatedAdNetwork*>(&platform::ads());
}

const char* title_of(platform::AdvertKind kind) {
    switch (kind) {
        case platform::AdvertKind::rewarded:
            return "Rewarded advert";
        case platform::AdvertKind::rewarded_interstitial:
            return "Rewarded advert";
        case platform::AdvertKind::app_open:
            return "Advert";
        case platform::AdvertKind::interstitial:
            break;
    }
    return "Advert";
}

}  // namespace

AdvertOverlayLayout advert_overlay_layout(int width, int height) {
    AdvertOverlayLayout layout;
    // At least one pixel each way, so a window reported as 0 x 0 still gives a scale above zero.
    const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
    // The smaller ratio keeps the button in proportion on any window shape: 1920 x 1080 gives 1.5,
    // while 1280 x 1440 gives min(1, 2) = 1.
    layout.scale = std::min(w / 1280.0f, h / 720.0f);
    const float size = k_close_size * layout.scale, margin = k_close_margin * layout.scale;
    // With y growing upwards, subtracting from the height places the button at the top: at 1280 x
    // 720 its corner is (1184, 624) and it is 72 pixels square.
    layout.close_button = platform::ScreenRect{w - margin - size, h - margin - size, size, size};
    return layout;
}

std::optional<platform::ShowingAdvert> showing_advert() {
    const platform::SimulatedAdNetwork* network = simulated_network();
    return network ? network->showing() : std::nullopt;
}

bool press_advert_overlay(platform::Vec2 point, int width, int height) {
    platform::SimulatedAdNetwork* network = simulated_network();
    if (!network || !network->showing()) return false;
    // False here means only that nothing was closed; the advert still covers the screen.
    if (!advert_overlay_layout(width, height).close_button.contains(point)) return false;
    network->close_showing_advert();
    return true;
}

void draw_advert_overlay(ImDrawList& dl, ImFont* font, const platform::ShowingAdvert& advert, int width,
                         int height) {
    const AdvertOverlayLayout layout = advert_overlay_layout(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height), s = layout.scale;
    dl.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(w, h), IM_COL32(30, 40, 90, 255),
                               IM_COL32(80, 30, 90, 255), IM_COL32(20, 20, 30, 255),
                               IM_COL32(20, 30, 40, 255));
    // Without a font only the texts are left out; the background, bar and close button are still
    // drawn.
    if (font) {
        char line[96];
        const float title_size = 56.0f * s;
        const char* title = title_of(advert.kind);
        ImVec2 extent = font->CalcTextSizeA(title_size, 1e9f, 0.0f, title);
        dl.AddText(font, title_size, ImVec2((w - extent.x) * 0.5f, h * 0.38f - extent.y),
                   IM_COL32(255, 255, 255, 255), title);
        // Rounded up, so 0.2 s left still reads 1 and the finished text waits until no time is
        // left.
        const int seconds = static_cast<int>(std::ceil(std::max(advert.seconds_left, 0.0f)));
        if (seconds > 0) {
            std::snprintf(line, sizeof line, advert.pays ? "Reward in %d s" : "Ends in %d s", seconds);
        } else {
            std::snprintf(line, sizeof line, advert.pays ? "Reward earned" : "Advert finished");
        }
        const float text_size = 36.0f * s;
        extent = font->CalcTextSizeA(text_size, 1e9f, 0.0f, line);
        dl.AddText(font, text_size, ImVec2((w - extent.x) * 0.5f, h * 0.5f), IM_COL32(230, 230, 230, 255),
                   line);
    }
    // A progress bar of the time watched.
    const float fraction = advert.seconds_total > 0.0f
                               ? std::clamp(1.0f - advert.seconds_left / advert.seconds_total, 0.0f, 1.0f)
                               : 1.0f;
    const ImVec2 bar_min(w * 0.25f, h * 0.62f), bar_max(w * 0.75f, h * 0.62f + 12.0f * s);
    dl.AddRectFilled(bar_min, bar_max, IM_COL32(255, 255, 255, 60), 4.0f * s);
    // With 30 s in total and 7.5 s left the fraction is 0.75; at 1280 wide the bar runs from 320
    // to 960 and the fill ends at 800.
    dl.AddRectFilled(bar_min, ImVec2(bar_min.x + (bar_max.x - bar_min.x) * fraction, bar_max.y),
                     IM_COL32(255, 200, 60, 255), 4.0f * s);
    // The close button; the UI's y is bottom-left, ImGui's top-left.
    const platform::ScreenRect& r = layout.close_button;
    // At 1280 x 720 the button's centre is 624 + 36 = 660 up from the bottom, which becomes 60
    // down from the top.
    const ImVec2 c(r.x + r.width * 0.5f, h - (r.y + r.height * 0.5f));
    const float radius = r.width * 0.5f, arm = radius * 0.4f;
    dl.AddCircleFilled(c, radius, IM_COL32(0, 0, 0, 170), 32);
    dl.AddCircle(c, radius, IM_COL32(255, 255, 255, 220), 32, 2.0f * s);
    dl.AddLine(ImVec2(c.x - arm, c.y - arm), ImVec2(c.x + arm, c.y + arm), IM_COL32(255, 255, 255, 255),
               4.0f * s);
    dl.AddLine(ImVec2(c.x - arm, c.y + arm), ImVec2(c.x + arm, c.y - arm), IM_COL32(255, 255, 255, 255),
               4.0f * s);
}

}  // namespace frontend
