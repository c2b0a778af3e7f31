/*
 * Gathers what one weapon needs into a plain record: its model, its numbers, its upgrade steps,
 * limits and costs, its sounds and muzzle objects, and the widgets of its market card. The record
 * has no rules of its own, so code that changes an entry has to keep values within their limits
 * and the card's texts in step. Its fields are registered by name through declare_fields, while
 * gun_name reads the key from the model.
 */
#pragma once
// One weapon entry of the player's `guns` table. The name of `Gun` (the model in the right hand) is
// the weapon's key everywhere: its save file, the animator bool of its firing pose, its pick-up and
// its instant-action icon. The six saved values are replaced at start-up from the weapon file.

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

// Numbers start at 0 and the owned flag at false, so an entry is of no use until its fields have
// been filled in.
struct Guns {
    // The key is read from this object's current name and not stored, so renaming the object
    // changes the key. Entries without a model all share the key "".
    platform::Ref<platform::GameObject> Gun;
    std::int32_t gun_prize = 0;      // dollars (saved)
    // Rounds in the clip are not counted here: 30 in reserve with 10 in the clip makes 40 in all.
    std::int32_t total_bullets = 0;  // reserve outside the clip (saved)
    std::int32_t clip_size = 0;      // (saved)
    std::int32_t damage = 0;         // per hit (saved)
    std::int32_t gun_Range = 0;      // metres of shot ray (saved)
    // Steps for the four upgrades, in whole numbers; each has its cost further down.
    std::int32_t how_much_bullets_add = 0;
    std::int32_t how_much_damage_add = 0;
    std::int32_t how_much_clipsize_add = 0;
    std::int32_t how_much_range_add = 0;
    // Only damage, clip size and range have a limit. The bullet reserve has none in this record,
    // and its part of the card has no maximum text either.
    std::int32_t max_damage_reach = 0;
    std::int32_t max_clipsize_reach = 0;
    std::int32_t max_gunrange_reach = 0;
    // One cost per upgrade, with no table by level.
    std::int32_t bullets_gain_cost = 0;
    std::int32_t damage_gain_cost = 0;
    std::int32_t clipsize_gain_cost = 0;
    std::int32_t range_gain_cost = 0;
    // Whole degrees per axis, so a fraction cannot be stored.
    std::int32_t offsetX_for_spine = 0;  // degrees, applied to the spine while aiming
    std::int32_t offsetY_for_spine = 0;
    std::int32_t offsetZ_for_spine = 0;
    platform::AudioClip fire_sound;
    platform::AudioClip reload_sound;
    // These two are references to objects and can be empty, so test what get() returns before use,
    // as gun_name does for the model.
    platform::Ref<platform::GameObject> muzzleEffectPlace;
    platform::Ref<platform::GameObject> muzzle_Effect;
    // The weapon's market card.
    platform::Ref<platform::Text> gun_price_text;
    // Damage, clip size and range each have the same four widgets: current value, maximum, cost
    // and button.
    platform::Ref<platform::Text> gun_damage_text_store;
    platform::Ref<platform::Text> gun_max_damage_text_store;
    platform::Ref<platform::Text> damage_increment_cost_text_store;
    platform::Ref<platform::Button> damage_increment_btn;
    platform::Ref<platform::Text> gun_clipsize_text_store;
    platform::Ref<platform::Text> gun_max_clipsize_text_store;
    platform::Ref<platform::Text> clipsize_increment_cost_text_store;
    platform::Ref<platform::Button> clipsize_increment_btn;
    // Bullets have three widgets, as there is no maximum to show.
    platform::Ref<platform::Text> gun_bullets_text_store;
    platform::Ref<platform::Text> bullets_increment_cost_text_store;
    platform::Ref<platform::Button> bullets_increment_btn;
    platform::Ref<platform::Text> gun_range_text_store;
    platform::Ref<platform::Text> gun_max_range_text_store;
    platform::Ref<platform::Text> range_increment_cost_text_store;
    platform::Ref<platform::Button> range_increment_btn;
    platform::Ref<platform::Button> buy_btn;
    // A whole object, where buy_btn is the button component itself: this one can be shown or
    // hidden directly, but its button has to be looked up on it.
    platform::Ref<platform::GameObject> Eqp_btn;
    bool equipped_gun_bool = false;  // owned (saved)

    // Takes any registrar with a field(name, member pointer) call, and needs no entry because
    // member pointers name a field without an object. Every member above is listed; a new one left
    // out here still compiles but is not registered.
    static void declare_fields(auto& r) {
        // The strings are keys independent of the C++ names: renaming a member leaves its key
        // alone, while editing a string changes the key under which the field is known.
        r.field("Gun", &Guns::Gun);
        r.field("gun_prize", &Guns::gun_prize);
        r.field("total_bullets", &Guns::total_bullets);
        r.field("clip_size", &Guns::clip_size);
        r.field("damage", &Guns::damage);
        r.field("gun_Range", &Guns::gun_Range);
        r.field("how_much_bullets_add", &Guns::how_much_bullets_add);
        r.field("how_much_damage_add", &Guns::how_much_damage_add);
        r.field("how_much_clipsize_add", &Guns::how_much_clipsize_add);
        r.field("how_much_range_add", &Guns::how_much_range_add);
        r.field("max_damage_reach", &Guns::max_damage_reach);
        r.field("max_clipsize_reach", &Guns::max_clipsize_reach);
        r.field("max_gunrange_reach", &Guns::max_gunrange_reach);
        r.field("bullets_gain_cost", &Guns::bullets_gain_cost);
        r.field("damage_gain_cost", &Guns::damage_gain_cost);
        r.field("clipsize_gain_cost", &Guns::clipsize_gain_cost);
        r.field("range_gain_cost", &Guns::range_gain_cost);
        r.field("offsetX_for_spine", &Guns::offsetX_for_spine);
        r.field("offsetY_for_spine", &Guns::offsetY_for_spine);
        r.field("offsetZ_for_spine", &Guns::offsetZ_for_spine);
        r.field("fire_sound", &Guns::fire_sound);
        r.field("reload_sound", &Guns::reload_sound);
        r.field("muzzleEffectPlace", &Guns::muzzleEffectPlace);
        r.field("muzzle_Effect", &Guns::muzzle_Effect);
        r.field("gun_price_text", &Guns::gun_price_text);
        r.field("gun_damage_text_store", &Guns::gun_damage_text_store);
        r.field("gun_max_damage_text_store", &Guns::gun_max_damage_text_store);
        r.field("damage_increment_cost_text_store", &Guns::damage_increment_cost_text_store);
        r.field("damage_increment_btn", &Guns::damage_increment_btn);
        r.field("gun_clipsize_text_store", &Guns::gun_clipsize_text_store);
        r.field("gun_max_clipsize_text_store", &Guns::gun_max_clipsize_text_store);
        r.field("clipsize_increment_cost_text_store", &Guns::clipsize_increment_cost_text_store);
        r.field("clipsize_increment_btn", &Guns::clipsize_increment_btn);
        r.field("gun_bullets_text_store", &Guns::gun_bullets_text_store);
        r.field("bullets_increment_cost_text_store", &Guns::bullets_increment_cost_text_store);
        r.field("bullets_increment_btn", &Guns::bullets_increment_btn);
        r.field("gun_range_text_store", &Guns::gun_range_text_store);
        r.field("gun_max_range_text_store", &Guns::gun_max_range_text_store);
        r.field("range_increment_cost_text_store", &Guns::range_increment_cost_text_store);
        r.field("range_increment_btn", &Guns::range_increment_btn);
        r.field("buy_btn", &Guns::buy_btn);
        r.field("Eqp_btn", &Guns::Eqp_btn);
        r.field("equipped_gun_bool", &Guns::equipped_gun_bool);
    }
};

// The weapon's name: its `Gun` object's name, or "" when the entry has no model.
std::string gun_name(const Guns& entry);
