#pragma once
// Game time. "delta_time" is the scaled frame time (the fixed step inside a physics step, 0 while the
// time scale is 0); "unscaled" is real time. All are read from the current engine.

#include <cstdint>

namespace platform {

struct TimeState {
    double time = 0.0;           // scaled seconds since the engine started
    double unscaled_time = 0.0;  // real seconds since the engine started
    float delta_time = 0.0f;
    float unscaled_delta_time = 0.0f;
    float fixed_delta_time = 0.02f;  // seconds per physics step, > 0
    float time_scale = 1.0f;         // >= 0
    // Real frame time above this is cut before it is accumulated, so a long stall never replays every
    // missed step (at most 1/3 s of catch-up: 17 steps of 0.02 s).
    float maximum_delta_time = 1.0f / 3.0f;
    std::int64_t frame_count = 0;
    int target_frame_rate = -1;  // -1: the platform default
    bool in_fixed_step = false;
};

const TimeState& time_state();
float delta_time();
float unscaled_delta_time();
float fixed_delta_time();
float time_scale();
double game_time();  // scaled seconds since start
double unscaled_game_time();
std::int64_t frame_count();

void set_time_scale(float scale);
void set_fixed_delta_time(float seconds);
void set_target_frame_rate(int frames_per_second);

// Sets the time scale and, with it, the physics step that keeps 50 steps per real second:
// 1 -> 0.02, 0.1 -> 0.002. A scale of 0 (a frozen panel) leaves the step as it is, so the step is
// never 0. Every slow motion start and end and every panel freeze and restore goes through here.
void set_time_scale_with_physics_step(float scale);

inline constexpr float k_default_fixed_delta_time = 0.02f;

}  // namespace platform
