#pragma once
// Removes its object a fixed time after the object first comes alive: the lifetime of the copies a
// shot leaves behind (tracers, sparks), which nothing else ever removes. A reused copy from a shot
// pool is switched off instead, ready for the next shot.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/types.h"

class TimedRemoval : public platform::Behaviour {
    BOROUGH_COMPONENT(TimedRemoval)
public:
    float seconds = 1.0f;  // of game time, >= 0
    // Set on pooled copies before they first come alive (not copied with the object).
    bool switch_off_instead = false;

    void awake() override;
    void on_enable() override;
    void switch_off();

    static void declare(auto& t) {
        t.field("seconds", &TimedRemoval::seconds);
        t.operation("switch_off", &TimedRemoval::switch_off);
    }
};

// Seconds a per-shot copy lives when its template does not say.
inline constexpr float k_shot_copy_lifetime = 2.0f;

// A switched-on copy of `source` at the given world pose that goes away by itself after the
// template's own TimedRemoval time (else k_shot_copy_lifetime seconds). Copies come from `pool`: a
// switched-off entry is reused, and a new copy is added only when every entry is in use.
platform::GameObject& spawn_shot_copy(std::vector<platform::Ref<platform::GameObject>>& pool,
                                      const platform::GameObject& source, platform::Vec3 position,
                                      platform::Quat rotation);
