/*
 * Does balance arithmetic in 64 bits and narrows the result through one clamp, so sums, doublings
 * and differences of 32-bit values cannot overflow midway. The balance functions build on these
 * helpers and go through Save_Playerpref for each read and write.
 */
#include "save/money.h"

#include <algorithm>

#include "save/enum_save_var.h"
#include "save/save_playerpref.h"

namespace save {
namespace {

std::int32_t clamp_to_int32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
    return clamp_to_int32(std::int64_t{a} + std::int64_t{b});
}

std::int32_t saturating_double(std::int32_t price) {
    return clamp_to_int32(std::int64_t{price} * 2);
}

std::optional<std::int32_t> checked_add(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    // Clamping changes only values outside the 32-bit range: 2147483647 + 1 clamps back to
    // 2147483647, differs from the sum, and yields nothing.
    if (sum != clamp_to_int32(sum)) return std::nullopt;
    return static_cast<std::int32_t>(sum);
}

std::int32_t money_balance() {
    return Save_Playerpref::Get_Save_int(Enum_save_var::score);
}

std::int32_t add_money(std::int32_t amount) {
    const std::int32_t balance = saturating_add(money_balance(), amount);
    Save_Playerpref::Save_int(Enum_save_var::score, balance);
    return balance;
}

bool try_spend(std::int32_t price) {
    const std::int32_t balance = money_balance();
    // A price equal to the balance is accepted: 100 spent from 100 leaves 0.
    if (balance < price) return false;
    // Prices are >= 0 in practice; a negative one must still not wrap.
    Save_Playerpref::Save_int(Enum_save_var::score,
                              clamp_to_int32(std::int64_t{balance} - std::int64_t{price}));
    return true;
}

}  // namespace save
