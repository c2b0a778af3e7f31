#pragma once
// The wanted level's table, and the one call every offence makes.
//
// Offences count towards the next star; the count is not cleared by a rise, only when the countdown
// runs out, so a run of offences from a clean start rises on the 3rd, 5th, 8th, 12th and 18th. Each
// rise (and each direct setter) sets the countdown of the level reached; at five stars every offence
// sets 20 s, also when more was left. The bar shows level / 5.

#include <array>
#include <cstdint>

#include "traffic/ai_manager.h"

namespace traffic {

struct WantedStep {
    std::int32_t offences_needed;  // the count must have reached this for the next offence to rise
    float countdown;               // seconds set on reaching the next level
};
// Indexed by the level the rise starts from, zero .. four stars.
inline constexpr std::array<WantedStep, 5> k_wanted_steps{
    {{2, 15.0f}, {3, 30.0f}, {5, 40.0f}, {8, 45.0f}, {13, 50.0f}}};
inline constexpr float k_five_star_countdown = 20.0f;  // s, set by every offence at five stars

// The countdown a direct setter gives `level` (one .. five stars): the one a rise to it sets.
constexpr float wanted_countdown_of(five_star_police level) {
    const auto to = static_cast<std::int32_t>(level);
    return to >= 1 && to <= 5 ? k_wanted_steps[static_cast<std::size_t>(to - 1)].countdown : 0.0f;
}

constexpr float wanted_bar_fill(five_star_police level) {
    return static_cast<float>(static_cast<std::int32_t>(level)) / 5.0f;
}

// Reports one offence to the scene's manager; a scene without one has no wanted level.
void report_wanted_offence();

}  // namespace traffic
