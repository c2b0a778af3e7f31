/*
 * Forwards time queries and settings to the current engine, so callers need no Engine reference
 * and no time is stored here. The functions in detail serve the routine waits, which add their
 * delay to the returned time to get a deadline.
 */
#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace platform {

const TimeState& time_state() {
    return engine().time();
}
float delta_time() {
    return engine().time().delta_time;
}
float unscaled_delta_time() {
    return engine().time().unscaled_delta_time;
}
float fixed_delta_time() {
    return engine().time().fixed_delta_time;
}
float time_scale() {
    return engine().time().time_scale;
}
double game_time() {
    return engine().time().time;
}
double unscaled_game_time() {
    return engine().time().unscaled_time;
}
std::int64_t frame_count() {
    return engine().time().frame_count;
}

void set_time_scale(float scale) {
    engine().set_time_scale(scale);
}
void set_fixed_delta_time(float seconds) {
    engine().set_fixed_delta_time(seconds);
}
void set_target_frame_rate(int frames_per_second) {
    engine().set_target_frame_rate(frames_per_second);
}

void set_time_scale_with_physics_step(float scale) {
    Engine& e = engine();
    e.set_time_scale(scale);
    // A scale of 0.5 gives a step of 0.5 * 0.02 = 0.01 scaled seconds, which still lasts 0.02 real
    // seconds.
    if (scale > 0.0f) e.set_fixed_delta_time(scale * k_default_fixed_delta_time);
}

namespace detail {
// Falls back to 0 without a current engine, as do the two below. At time 12, a wait of 0.5 seconds
// ends at 12.5.
double scaled_time_now() {
    return Engine::current() ? Engine::current()->time().time : 0.0;
}
double real_time_now() {
    return Engine::current() ? Engine::current()->time().unscaled_time : 0.0;
}
std::int64_t frame_now() {
    return Engine::current() ? Engine::current()->time().frame_count : 0;
}
}  // namespace detail

}  // namespace platform
