#include "player/camera_shake_effect_action.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"

void camera_shake_effect_action::awake() {
    if (!shakeitcam) shakeitcam = this;
    // Blows and shots overlap their shakes; the first ones of a fight find their frames ready.
    platform::warm_routine_frames(4, [this] { return shake(0.0f); });
}

void camera_shake_effect_action::on_disable() {
    // Deactivation stops the routines mid-shake; put the transform back where they found it.
    if (running_ > 0) transform().set_local_position(rest_);
    running_ = 0;
}

platform::Routine camera_shake_effect_action::shake(float duration) {
    return jolt(duration, {0.01f, 0.02f, 0.008f, 0.015f});
}

platform::Routine camera_shake_effect_action::shake_melee(float duration) {
    return jolt(duration, {0.03f, 0.038f, 0.03f, 0.06f});
}

platform::Routine camera_shake_effect_action::jolt(float duration, Offsets offsets) {
    if (running_++ == 0) rest_ = transform().local_position();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float x = platform::random_range_float(offsets.x_min, offsets.x_max);
        const float y = platform::random_range_float(offsets.y_min, offsets.y_max);
        transform().set_local_position(rest_ + platform::Vec3(x, y, 0.0f));
        co_await platform::next_frame();
        elapsed += platform::delta_time();
    }
    if (running_ > 0 && --running_ == 0) transform().set_local_position(rest_);
}
