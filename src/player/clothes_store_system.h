#pragma once
// One outfit of the market: its body texture (the name is the outfit's identity and its ownership
// key), price and the two buttons that show whether it is owned.

#include <cstdint>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/object.h"

struct clothes_store_system {
    std::string texture;  // texture name
    std::int32_t amount_to_buy_this_dress = 0;
    platform::Ref<platform::GameObject> buy_button;
    platform::Ref<platform::GameObject> equipped_btn;

    static void declare_fields(auto& r) {
        r.field("texture", &clothes_store_system::texture);
        r.field("amount_to_buy_this_dress", &clothes_store_system::amount_to_buy_this_dress);
        r.field("buy_button", &clothes_store_system::buy_button);
        r.field("equipped_btn", &clothes_store_system::equipped_btn);
    }
};
