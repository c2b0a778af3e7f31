#pragma once
// Removes its object a fixed time after the object first comes alive: the lifetime of the copies a
// shot leaves behind (tracers, sparks), which nothing else ever removes.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/types.h"

class TimedRemoval : public platform::Behaviour {
    BOROUGH_COMPONENT(TimedRemoval)
public:
    float seconds = 1.0f;  // of game time, >= 0

    void awake() override;

    static void declare(auto& t) { t.field("seconds", &TimedRemoval::seconds); }
};

// Seconds a per-shot copy lives when its template does not say.
inline constexpr float k_shot_copy_lifetime = 2.0f;

// A switched-on copy of `source` at the given world pose that removes itself: the template's own
// TimedRemoval when it has one, else one of k_shot_copy_lifetime seconds.
platform::GameObject& spawn_shot_copy(const platform::GameObject& source, platform::Vec3 position,
                                      platform::Quat rotation);
