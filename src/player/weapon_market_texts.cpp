/*
 * Copies the figures of one Guns entry into its labels, then sets its buttons from the ownership
 * flag. Data flows one way, from entry to interface, so a changed figure shows only after another
 * call. Both helpers tolerate empty references, which lets a card omit parts.
 */
#include "player/weapon_market_texts.h"

#include <string>

#include "platform/math/scalar.h"
#include "player/guns.h"

namespace {

using platform::int_to_text;

void write(const platform::Ref<platform::Text>& text, std::string value) {
    if (platform::Text* t = text.get()) t->text = std::move(value);
}

void set_interactable(const platform::Ref<platform::Button>& button, bool value) {
    if (platform::Button* b = button.get()) b->set_interactable(value);
}

}  // namespace

void refresh_weapon_market_texts(Guns& g) {
    // The currency sign follows the number, so a gun_prize of 500 reads "500$"; upgrade costs also
    // get a leading plus, as in "+500$".
    write(g.gun_price_text, int_to_text(g.gun_prize) + "$");
    write(g.gun_damage_text_store, "Damage : " + int_to_text(g.damage));
    write(g.damage_increment_cost_text_store, "+" + int_to_text(g.damage_gain_cost) + "$");
    write(g.gun_max_damage_text_store, "(Max : " + int_to_text(g.max_damage_reach) + ")");
    write(g.gun_clipsize_text_store, "ClipSize : " + int_to_text(g.clip_size) + " Bullets");
    write(g.clipsize_increment_cost_text_store, "+" + int_to_text(g.clipsize_gain_cost) + "$");
    write(g.gun_max_clipsize_text_store, "(Max : " + int_to_text(g.max_clipsize_reach) + ")");
    write(g.gun_bullets_text_store, "Bullets : " + int_to_text(g.total_bullets));
    write(g.bullets_increment_cost_text_store, "+" + int_to_text(g.bullets_gain_cost) + "$");
    write(g.gun_range_text_store, "Range : " + int_to_text(g.gun_Range));
    write(g.range_increment_cost_text_store, "+" + int_to_text(g.range_gain_cost) + "$");
    write(g.gun_max_range_text_store, "(Max : " + int_to_text(g.max_gunrange_reach) + ")");

    // Upgrade buttons are set in both directions, so a refresh can also disable them.
    const bool owned = g.equipped_gun_bool;
    set_interactable(g.damage_increment_btn, owned);
    set_interactable(g.clipsize_increment_btn, owned);
    set_interactable(g.bullets_increment_btn, owned);
    set_interactable(g.range_increment_btn, owned);
    // For a weapon not owned, the buy and equip buttons keep whatever visibility they already had.
    if (!owned) return;
    if (platform::Button* buy = g.buy_btn.get()) buy->game_object().set_active(false);
    if (platform::GameObject* equip = g.Eqp_btn.get()) equip->set_active(true);
}
