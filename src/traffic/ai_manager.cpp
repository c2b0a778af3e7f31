#include "traffic/ai_manager.h"

#include <array>

#include "platform/core/time.h"

namespace traffic {
namespace {

struct StarStep {
    std::int32_t offences_needed;  // to rise from this level
    float countdown;               // seconds set when the level rises to the next one
};
// Indexed by the current level, 0..4; at five stars every offence sets 20 s.
constexpr std::array<StarStep, 5> k_star_steps{{{2, 15.0f}, {3, 30.0f}, {5, 40.0f}, {8, 45.0f}, {13, 50.0f}}};
constexpr float k_five_star_countdown = 20.0f;

}  // namespace

void AI_Manager::awake() {
    if (!ai_manager_singleton) ai_manager_singleton = this;
}

void AI_Manager::start() {
    police_star = five_star_police::zero_star;
    counter_increment_star = 0;
    timer_decrement_police_stars = 0.0f;
    offences_reported = 0;
}

void AI_Manager::police_five_stars() {
    ++offences_reported;
    const auto level = static_cast<std::int32_t>(police_star);
    if (level >= 5) {
        timer_decrement_police_stars = k_five_star_countdown;
        return;
    }
    const StarStep& step = k_star_steps[static_cast<std::size_t>(level)];
    if (counter_increment_star < step.offences_needed) {
        ++counter_increment_star;
        return;
    }
    police_star = static_cast<five_star_police>(level + 1);
    timer_decrement_police_stars = step.countdown;
}

void AI_Manager::late_update() {
    if (timer_decrement_police_stars <= 0.0f) return;
    timer_decrement_police_stars -= platform::delta_time();
    if (timer_decrement_police_stars > 0.0f) return;
    counter_increment_star = 0;
    police_star = five_star_police::zero_star;
}

}  // namespace traffic
