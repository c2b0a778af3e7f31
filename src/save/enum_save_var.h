#pragma once

#include <string_view>

// Names the preference key of the money balance. The key is the empty string on purpose: stored
// balances live under "" and every reader and writer goes through this one constant.
class Enum_save_var {
public:
    static constexpr std::string_view score = "";
};
