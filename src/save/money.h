#pragma once
// The money balance, in whole dollars, stored under Enum_save_var::score. Every operation reads the
// stored balance, changes it and writes it back at once: nothing is cached between calls. Arithmetic
// never wraps: a wrapped balance would turn negative, and a negative balance disables paid revival.

#include <cstdint>
#include <limits>
#include <optional>

namespace save {

inline constexpr std::int32_t max_money = std::numeric_limits<std::int32_t>::max();

// a + b, clamped to the 32-bit range at both ends.
std::int32_t saturating_add(std::int32_t a, std::int32_t b);
// Twice `price`, clamped; a price that reached the top stays there.
std::int32_t saturating_double(std::int32_t price);
// a + b, or nothing when it does not fit (for the upgrades that are refused on overflow).
std::optional<std::int32_t> checked_add(std::int32_t a, std::int32_t b);

std::int32_t money_balance();

// Adds `amount` (a payout; negative takes money away) with saturation; returns the new balance.
std::int32_t add_money(std::int32_t amount);

// A purchase: when the balance is at least `price`, takes it and returns true; otherwise returns
// false and writes nothing.
bool try_spend(std::int32_t price);

}  // namespace save
