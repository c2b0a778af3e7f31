#pragma once
// The fixed preference keys the game reads and writes (all case-sensitive). Outfit ownership and
// tutorial steps use keys that come from data (the texture's name, the step's save key).

#include <string_view>

namespace save::keys {

inline constexpr std::string_view health = "health";  // int: upgraded maximum; 0 = never upgraded
inline constexpr std::string_view stamina = "stamina";
inline constexpr std::string_view health_inc_price = "health_inc_price";  // int: 0 = scene price
inline constexpr std::string_view stamina_inc_price = "stamina_inc_price";
inline constexpr std::string_view clothes_save = "Clothes_save";  // string: worn texture name
inline constexpr std::string_view p1_text = "p1_text";            // string: always "p1_tex"
inline constexpr std::string_view combo2 = "Combo2";              // string: owned when equal to the key
inline constexpr std::string_view combo3 = "Combo3";
inline constexpr std::string_view gdpr = "gdpr";                        // string: non-empty = consent given
inline constexpr std::string_view tutorial_ingame = "Tutorial_ingame";  // string: non-empty = done
// int: what each completed rewarded advert pays (500-1999); read and written on the store directly.
inline constexpr std::string_view reward = "Reward";

}  // namespace save::keys
