#include "platform/math/scalar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform {

float clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    if (t >= 1.0f) return b;  // a + (b - a) can miss b by a rounding step
    return lerp_unclamped(a, b, clamp01(t));
}

float lerp_unclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverse_lerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

float move_towards(float current, float target, float max_step) {
    if (std::fabs(target - current) <= max_step) return target;
    return current + sign(target - current) * max_step;
}

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land a tiny negative t on length itself, which is the same point of the cycle as 0.
    if (wrapped >= length || wrapped < 0.0f) return 0.0f;
    return wrapped;
}

float delta_angle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float lerp_angle(float a, float b, float t) {
    return a + delta_angle(a, b) * clamp01(t);
}

float move_towards_angle(float current, float target, float max_step) {
    const float delta = delta_angle(current, target);
    if (std::fabs(delta) <= max_step) return target;
    return move_towards(current, current + delta, max_step);
}

float sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

float smooth_step(float from, float to, float t) {
    t = clamp01(t);
    t = 3.0f * t * t - 2.0f * t * t * t;
    return from + (to - from) * t;
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed) {
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float max_change = max_speed * smooth_time;
    const float change = clamp(current - target, -max_change, max_change);
    const float clamped_target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = clamped_target + (change + temp) * decay;
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        // The formula's (out - target) / dt is +0 for every dt > 0; written as 0 so that a frozen frame
        // (dt 0) at the target does not store 0 / 0 = NaN in the caller's velocity.
        velocity = 0.0f;
    }
    return out;
}

float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float dt,
                        float max_speed) {
    return smooth_damp(current, current + delta_angle(current, target), velocity, smooth_time, dt, max_speed);
}

bool approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), k_smallest_float * 8.0f);
}

int round_to_int(float value) {
    if (std::isnan(value)) return 0;
    const float rounded = std::round(value);
    // 2^31 is exactly representable; int's maximum is not.
    if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (rounded <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

std::string format_whole(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
    const double rounded = std::round(static_cast<double>(value));
    if (rounded == 0.0) return "0";  // also -0 and -0.4
    char text[64];  // the largest float has 39 digits; "%.0f" of a whole value prints it exactly
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
}

std::string int_to_text(int value) {
    return std::to_string(value);
}

}  // namespace platform
