#pragma once
// Scalar helpers the game calls every frame: clamped interpolation, angle arithmetic in degrees,
// critically damped smoothing, and the number formats shown on screen. None of them turns an input
// the game can produce (zero lengths, zero times, empty ranges) into NaN.

#include <string>

#include "platform/math/types.h"

namespace platform {

// Never undefined when min > max (std::clamp is): below min gives min, else above max gives max.
float clamp(float value, float min, float max);
int clamp(int value, int min, int max);
float clamp01(float value);

// t is clamped to [0, 1]; t >= 1 gives b itself, so "get there now" factors land bit-exactly.
float lerp(float a, float b, float t);
float lerp_unclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverse_lerp(float a, float b, float value);

// Steps towards target by at most max_step and lands exactly on it when within the step.
// A negative step moves away.
float move_towards(float current, float target, float max_step);

// Wraps t into [0, length); length must be > 0 (a length <= 0 gives 0 rather than NaN).
float repeat(float t, float length);

// Shortest signed difference target - current in degrees, in (-180, 180].
float delta_angle(float current, float target);
// Interpolates along the shortest arc; t clamped to [0, 1]. The result is not wrapped.
float lerp_angle(float a, float b, float t);
// move_towards along the shortest arc; returns target itself when within the step.
float move_towards_angle(float current, float target, float max_step);

// +1 for zero (and for -0), -1 for negatives.
float sign(float value);

// t clamped, t' = 3t^2 - 2t^3, from + (to - from) * t'.
float smooth_step(float from, float to, float t);

// Critically damped approach to target that never overshoots it. velocity is the caller's state
// (units per second), smooth_time is roughly the time to reach the target in seconds and is clamped to
// at least 0.0001, dt is this step's time in seconds (0 while the game is frozen: nothing moves),
// max_speed caps the speed in units per second.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed = k_infinity);
// smooth_damp in degrees towards the target reached by the shortest arc; the result is not wrapped.
float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float dt,
                        float max_speed = k_infinity);

// Equal within a relative 1e-6 (with a floor of a few denormals near zero).
bool approximately(float a, float b);

// Rounds half away from zero; saturates at the int limits and gives 0 for NaN.
int round_to_int(float value);

// The format "0": rounded to a whole number, half away from zero, "-" for negatives, never "-0".
// Non-finite values read "Infinity", "-Infinity" and "NaN".
std::string format_whole(float value);
// Plain decimal, "-" for negatives.
std::string int_to_text(int value);

}  // namespace platform
