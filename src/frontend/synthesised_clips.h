#pragma once
// The game's sounds, made from a few lines of arithmetic instead of recordings: a clip name is sorted
// into a kind by the words in it ("gun_shoot_sound" is a shot, "Left_Punch_Sound_Effect" a punch,
// "walksound" a footstep, "engine" the engine loop, "horn", "button"/"click" a click, ...), and every
// kind has one synthesised clip. Mono floats in [-1, 1]; deterministic (a fixed noise seed).

#include <cstddef>
#include <string_view>
#include <vector>

namespace frontend {

enum class ClipKind {
    click,
    shot,
    punch,
    footstep,
    engine,
    horn,
    reload,
    door,
    crash,
    pickup,
    whoosh,
    count
};
constexpr std::size_t k_clip_kind_count = static_cast<std::size_t>(ClipKind::count);
constexpr int k_clip_sample_rate = 44100;

// Case-insensitive, by the first matching word; a name with none of them is a click.
ClipKind classify_clip(std::string_view clip_name);
const char* clip_kind_name(ClipKind kind);

// The engine loop lasts exactly a whole number of its waves, so it loops without a seam.
std::vector<float> synthesise_clip(ClipKind kind, int sample_rate = k_clip_sample_rate);

}  // namespace frontend
