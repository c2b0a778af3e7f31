#pragma once
// The population and wanted-level manager. This holds the wanted level's offence step and its
// countdown, which the player's gunfire raises; the population issue completes the class (pools,
// spawning, the police routines a rise starts, the HUD bar).

#include <cstdint>

#include "platform/core/component.h"

namespace traffic {

enum class five_star_police : std::int32_t {
    zero_star = 0,
    first_star = 1,
    secnd_star = 2,
    third_star = 3,
    fourth_star = 4,
    fifth_star = 5,
};

class AI_Manager : public platform::Behaviour {
    BOROUGH_COMPONENT(AI_Manager)
public:
    static inline platform::Ref<AI_Manager> ai_manager_singleton;  // first instance wins
    static inline five_star_police police_star = five_star_police::zero_star;
    static inline float timer_decrement_police_stars = 0.0f;  // seconds until the level falls to zero
    // Offences since the level was last cleared; a rise does not reset it.
    static inline std::int32_t counter_increment_star = 0;
    // Every call of police_five_stars since the scene started, whatever it did to the level.
    static inline std::int64_t offences_reported = 0;
    // Pedestrian spawns since the last reset at 2: a character switched on while it is 0 walks its
    // path forwards, else backwards, so successive spawns alternate.
    static inline std::int32_t count = 0;

    void awake() override;
    void start() override;
    void late_update() override;

    // One offence: counts towards the next star, or raises the level and sets its countdown.
    void police_five_stars();

    static void declare(auto& t) { t.operation("police_five_stars", &AI_Manager::police_five_stars); }
};

}  // namespace traffic
