#include "ads/ads_ai.h"

#include "platform/services/services.h"
#include "traffic/ai_manager.h"

namespace ads {

void Ads_AI::start() {
    invoke_repeating("after_sometime", k_advert_period, k_advert_period);
}

void Ads_AI::after_sometime() {
    if (platform::GameObject* notice = ad_show_guidence_panel.get()) notice->set_active(true);
    invoke("show", k_notice_before_show);
}

void Ads_AI::show() {
    // Setting the service up and loading the advert belong to the placements' start-up; an advert
    // not loaded yet is simply not shown, and the stars come all the same.
    platform::ads().interstitial().show();
    if (traffic::AI_Manager* manager = traffic::AI_Manager::ai_manager_singleton.get())
        manager->star_change_secnd();
    invoke("off", k_notice_after_show);
}

void Ads_AI::off() {
    if (platform::GameObject* notice = ad_show_guidence_panel.get()) notice->set_active(false);
}

}  // namespace ads
