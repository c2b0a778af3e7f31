#pragma once
// On the muzzle-flash template: every time a flash is switched on it leaves a tracer copy at the
// muzzle and switches itself off again after `time_off` seconds, back into the pool.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class muzzleparticle_off : public platform::Behaviour {
    BOROUGH_COMPONENT(muzzleparticle_off)
public:
    float time_off = 0.1f;  // seconds of game time a flash stays on
    // Copied at the flash's pose with every flash; the template carries a TimedRemoval so the copy
    // goes away by itself.
    platform::Ref<platform::GameObject> sniperbullet;
    // This flash's reused tracer copies (not copied with the flash: each copy keeps its own).
    std::vector<platform::Ref<platform::GameObject>> tracers;

    void on_enable() override;
    void off();

    static void declare(auto& t) {
        t.field("time_off", &muzzleparticle_off::time_off);
        t.field("sniperbullet", &muzzleparticle_off::sniperbullet);
        t.operation("off", &muzzleparticle_off::off);
    }
};
