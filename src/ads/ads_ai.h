#pragma once
// The city's timed advert: every 250 s of game time a notice shows, 2 s later an interstitial with it
// and the wanted level set to two stars (which may lower it), and 1 s after that the notice goes.
// The delays count scaled time, so a frozen game holds them.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace ads {

inline constexpr float k_advert_period = 250.0f;     // s between adverts, the first 250 s after start
inline constexpr float k_notice_before_show = 2.0f;  // s
inline constexpr float k_notice_after_show = 1.0f;   // s

class Ads_AI : public platform::Behaviour {
    BOROUGH_COMPONENT(Ads_AI)
public:
    platform::Ref<platform::GameObject> ad_show_guidence_panel;  // the notice; optional

    void start() override;
    void after_sometime();  // the notice, then the advert
    void show();            // the interstitial and two stars
    void off();             // the notice hidden

    static void declare(auto& t) {
        t.field("ad_show_guidence_panel", &Ads_AI::ad_show_guidence_panel);
        t.operation("after_sometime", &Ads_AI::after_sometime);
        t.operation("show", &Ads_AI::show);
        t.operation("off", &Ads_AI::off);
    }
};

}  // namespace ads
