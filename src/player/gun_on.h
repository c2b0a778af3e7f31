#pragma once
// A weapon tab of the market: pressing it shows this weapon's card and hides the others; in the
// tutorial the pistol tab moves the guide on to buying.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class gun_on : public platform::Behaviour {
    BOROUGH_COMPONENT(gun_on)
public:
    platform::Ref<platform::GameObject> gun_detail;  // this weapon's card
    std::vector<platform::Ref<platform::GameObject>> other_gun_details;
    platform::Ref<platform::GameObject> pistol_btn_guidence;
    platform::Ref<platform::GameObject> pistol_buy_guidence;
    platform::Ref<platform::GameObject> money_guidence;

    void press();

    static void declare(auto& t) {
        t.field("gun_detail", &gun_on::gun_detail);
        t.field("other_gun_details", &gun_on::other_gun_details);
        t.field("pistol_btn_guidence", &gun_on::pistol_btn_guidence);
        t.field("pistol_buy_guidence", &gun_on::pistol_buy_guidence);
        t.field("money_guidence", &gun_on::money_guidence);
        t.operation("press", &gun_on::press);
    }
};
