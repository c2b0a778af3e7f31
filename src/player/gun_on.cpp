/*
 * Switches market cards so that one is shown with its button enabled, then moves the tutorial's
 * guides on if the pistol guide is showing.
 */
#include "player/gun_on.h"

#include "missions/tutorial_ingame.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"

namespace {

// The card's buy or upgrade button sits on its last child.
void card_button_interactable(platform::GameObject& card, bool interactable) {
    const auto& children = card.transform().children();
    if (children.empty()) return;
    if (auto* button = children.back()->game_object().get_component<platform::Button>())
        button->set_interactable(interactable);
}

void show(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->set_active(shown);
}

}  // namespace

void gun_on::press() {
    // The others go off before this card comes on, so a card that is also in this list still ends
    // up shown.
    for (const platform::Ref<platform::GameObject>& other : other_gun_details) {
        platform::GameObject* card = other.get();
        if (!card) continue;
        card->set_active(false);
        card_button_interactable(*card, false);
    }
    if (platform::GameObject* card = gun_detail.get()) {
        card->set_active(true);
        card_button_interactable(*card, true);
    }
    if (!Tutorial_ingame::tutorial_mode || game_object().name() != "Pistol") return;
    const platform::GameObject* guide = pistol_btn_guidence.get();
    // Hiding this guide below closes the gate, so a second press does not bring the buying guides
    // back.
    if (!guide || !guide->active_self()) return;
    show(pistol_btn_guidence, false);
    show(money_guidence, true);
    show(pistol_buy_guidence, true);
}
