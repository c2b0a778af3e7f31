#pragma once
// The simulated ad network's full-screen advert as the player sees it: the whole window covered, the
// kind of advert, a countdown of the seconds left, and a close button in the top-right corner. While
// it shows, pointers and keys go to the overlay only (a real advert takes the screen the same way);
// the close button is the network's close control (a rewarded advert closed early pays nothing).

#include <optional>

#include "platform/services/simulated_ad_network.h"
#include "platform/ui/screen_rect.h"

struct ImDrawList;
struct ImFont;

namespace frontend {

struct AdvertOverlayLayout {
    platform::ScreenRect close_button;  // screen pixels, bottom-left origin
    float scale = 1.0f;                 // pixels per 720p reference pixel
};

AdvertOverlayLayout advert_overlay_layout(int width, int height);

// The advert showing now, when the ad service in use is the simulated network.
std::optional<platform::ShowingAdvert> showing_advert();
// A pointer went down at `point` (UI pixels) while an advert shows: closes it when on the close
// button. True when the advert was closed.
bool press_advert_overlay(platform::Vec2 point, int width, int height);

void draw_advert_overlay(ImDrawList& draw_list, ImFont* font, const platform::ShowingAdvert& advert,
                         int width, int height);

}  // namespace frontend
