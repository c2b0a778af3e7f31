#pragma once
// A particle effect: played and stopped by game code, drawn as simple billboards by the renderer.
// Headless runs only keep the state (tests read it).

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace platform {

class ParticleEffect : public Behaviour {
    BOROUGH_COMPONENT(ParticleEffect)
public:
    float duration = 0.5f;  // seconds of scaled time one play lasts
    bool loop = false;
    Vec4 colour{1.0f, 0.8f, 0.3f, 1.0f};
    float size = 0.3f;  // metres per billboard

    static void declare(auto& t) {
        t.field("duration", &ParticleEffect::duration);
        t.field("loop", &ParticleEffect::loop);
        t.field("colour", &ParticleEffect::colour);
        t.field("size", &ParticleEffect::size);
    }

    // Registers with the engine's drawn list while switched on.
    void on_enable() override;
    void on_disable() override;

    void play();
    void stop();
    bool is_playing() const;
    int play_count() const { return play_count_; }
    double started_at() const { return started_at_; }

private:
    bool playing_ = false;
    int play_count_ = 0;
    double started_at_ = 0.0;
};

}  // namespace platform
