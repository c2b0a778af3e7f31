/*
 * Picks a sound kind for a clip name by looking for telltale words, and builds the samples for a
 * kind from decaying sines and filtered noise. Synthesis allocates a zeroed buffer for the kind's
 * length, mixes one or more layers into it, then scales the result to a common peak. No state
 * survives a call, so the same kind and rate give the same samples again.
 */
#include "frontend/synthesised_clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace frontend {
namespace {

constexpr float k_two_pi = 6.28318530718f;

struct Word {
    const char* text;
    ClipKind kind;
};

// Checked in order, so the telling word wins: "walksound_withgun" is a footstep, not a shot.
constexpr std::array<Word, 28> k_words = {{
    {"swing", ClipKind::whoosh},  {"reload", ClipKind::reload}, {"walk", ClipKind::footstep},
    {"step", ClipKind::footstep}, {"foot", ClipKind::footstep}, {"run", ClipKind::footstep},
    {"shoot", ClipKind::shot},    {"shot", ClipKind::shot},     {"fire", ClipKind::shot},
    {"gun", ClipKind::shot},      {"bullet", ClipKind::shot},   {"punch", ClipKind::punch},
    {"kick", ClipKind::punch},    {"fight", ClipKind::punch},   {"hit", ClipKind::punch},
    {"blood", ClipKind::punch},   {"engine", ClipKind::engine}, {"horn", ClipKind::horn},
    {"door", ClipKind::door},     {"collide", ClipKind::crash}, {"crash", ClipKind::crash},
    {"impact", ClipKind::crash},  {"pickup", ClipKind::pickup}, {"cash", ClipKind::pickup},
    {"money", ClipKind::pickup},  {"jump", ClipKind::whoosh},   {"slow", ClipKind::whoosh},
    {"click", ClipKind::click},
}};

// Only `name` is folded to lower case, and only for ASCII letters, so `word` must already be lower
// case. The match may start anywhere, even inside a longer word.
bool contains_word(std::string_view name, std::string_view word) {
    if (word.size() > name.size()) return false;
    for (std::size_t i = 0; i + word.size() <= name.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < word.size() && same; ++k) {
            const char c = name[i + k];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == word[k];
        }
        if (same) return true;
    }
    return false;
}

// A fixed-seed noise source, so every run sounds (and tests hash) the same.
class Noise {
public:
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. Values 0 to 16777215
        // divided by 8388608 and shifted down by 1 land in [-1, 1).
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t state_ = 22222u;
};

// Starts from silence because the layer helpers add to what is there. Has at least one sample,
// however short the length.
std::vector<float> make(float seconds, int rate) {
    return std::vector<float>(static_cast<std::size_t>(std::max(1.0f, seconds * static_cast<float>(rate))),
                              0.0f);
}

float t_of(std::size_t i, int rate) {
    return static_cast<float>(i) / static_cast<float>(rate);
}

// Noise through a one-pole low-pass (`smooth` in (0, 1]: 1 is white), under an exponential decay.
void add_noise(std::vector<float>& out, int rate, float gain, float decay_seconds, float smooth,
               float start = 0.0f) {
    Noise noise;
    float low = 0.0f;
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    for (std::size_t i = first; i < out.size(); ++i) {
        // Moves `low` a fraction of the way to each new noise value: 0.15 gives a dull thud, 0.9
        // stays close to raw hiss.
        low += smooth * (noise.next() - low);
        // The decay counts from `start`, so a layer begins at full gain and is down to about 37%
        // after `decay_seconds`.
        out[i] += gain * low * std::exp(-(t_of(i, rate) - start) / decay_seconds);
    }
}

// A sine sweeping from `from_hz` to `to_hz` over the clip, under an exponential decay.
void add_thump(std::vector<float>& out, int rate, float gain, float from_hz, float to_hz, float decay_seconds,
               float start = 0.0f) {
    float phase = 0.0f;
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    const float length = static_cast<float>(out.size() - first);
    for (std::size_t i = first; i < out.size(); ++i) {
        const float u = static_cast<float>(i - first) / length;
        // Phase is accumulated step by step so the wave stays continuous while its frequency
        // changes. Halfway through a 2200 to 1800 Hz sweep at rate 8000 the step is 2000 / 8000 of
        // a turn.
        phase += k_two_pi * (from_hz + (to_hz - from_hz) * u) / static_cast<float>(rate);
        out[i] += gain * std::sin(phase) * std::exp(-(t_of(i, rate) - start) / decay_seconds);
    }
}

void normalise(std::vector<float>& out, float peak) {
    float high = 0.0f;
    for (const float v : out)
        high = std::max(high, std::fabs(v));
    // A silent or empty buffer is left as it is, which avoids dividing by zero.
    if (high <= 0.0f) return;
    for (float& v : out)
        v *= peak / high;
}

}  // namespace

// Table order decides, not position in the name: "gun_reload" gives reload because that entry
// precedes "gun". A name with no known word, or an empty one, becomes a click.
ClipKind classify_clip(std::string_view name) {
    for (const Word& w : k_words) {
        if (contains_word(name, w.text)) return w.kind;
    }
    return ClipKind::click;
}

const char* clip_kind_name(ClipKind kind) {
    // Indexed by the enum's value, so the order here must follow ClipKind.
    static constexpr std::array<const char*, k_clip_kind_count> names = {
        "click",  "shot", "punch", "footstep", "engine", "horn",
        "reload", "door", "crash", "pickup",   "whoosh"};
    const auto i = static_cast<std::size_t>(kind);
    return i < names.size() ? names[i] : "";
}

std::vector<float> synthesise_clip(ClipKind kind, int rate) {
    // The clip is built at the clamped rate, so a request for 4000 yields samples spaced for 8000.
    rate = std::clamp(rate, 8000, 192000);
    std::vector<float> out;
    switch (kind) {
        case ClipKind::click:
            out = make(0.04f, rate);
            add_thump(out, rate, 1.0f, 2200.0f, 1800.0f, 0.008f);
            break;
        case ClipKind::shot:
            out = make(0.35f, rate);
            add_noise(out, rate, 1.0f, 0.05f, 0.9f);
            add_thump(out, rate, 0.8f, 140.0f, 50.0f, 0.08f);
            break;
        case ClipKind::punch:
            out = make(0.18f, rate);
            add_thump(out, rate, 1.0f, 160.0f, 60.0f, 0.05f);
            add_noise(out, rate, 0.4f, 0.015f, 0.4f);
            break;
        case ClipKind::footstep:
            out = make(0.1f, rate);
            add_noise(out, rate, 1.0f, 0.02f, 0.15f);
            break;
        case ClipKind::engine: {
            // 60 waves of 60 Hz: one second that loops seamlessly; a few harmonics for a growl.
            out = make(1.0f, rate);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const float t = t_of(i, rate);
                // Each harmonic is a whole number of hertz, so it also completes full cycles in
                // the second. A fractional frequency or a decay would make the loop point click.
                out[i] = std::sin(k_two_pi * 60.0f * t) + 0.5f * std::sin(k_two_pi * 120.0f * t) +
                         0.3f * std::sin(k_two_pi * 180.0f * t) + 0.2f * std::sin(k_two_pi * 300.0f * t);
            }
            break;
        }
        case ClipKind::horn: {
            out = make(0.6f, rate);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const float t = t_of(i, rate);
                // Fades in over 20 ms and out over 50 ms, whichever limit is lowest: 0.5 at t =
                // 0.01 and again at t = 0.575.
                const float envelope = std::min({1.0f, t / 0.02f, (0.6f - t) / 0.05f});
                const float a = std::sin(k_two_pi * 400.0f * t), b = std::sin(k_two_pi * 500.0f * t);
                // tanh flattens the tops of both sines, adding harmonics that make the tone
                // harsher.
                out[i] = envelope * (std::tanh(3.0f * a) + std::tanh(3.0f * b)) * 0.5f;
            }
            break;
        }
        case ClipKind::reload:
            out = make(0.3f, rate);
            add_thump(out, rate, 1.0f, 1500.0f, 1200.0f, 0.01f);
            // A second, lower click 0.15 s in, when the first has long died away.
            add_thump(out, rate, 1.0f, 1100.0f, 900.0f, 0.012f, 0.15f);
            break;
        case ClipKind::door:
            out = make(0.3f, rate);
            add_thump(out, rate, 1.0f, 90.0f, 60.0f, 0.07f);
            add_noise(out, rate, 0.3f, 0.03f, 0.2f);
            break;
        case ClipKind::crash:
            out = make(0.6f, rate);
            add_noise(out, rate, 1.0f, 0.15f, 0.5f);
            add_thump(out, rate, 0.7f, 70.0f, 40.0f, 0.12f);
            break;
        case ClipKind::pickup:
            out = make(0.3f, rate);
            add_thump(out, rate, 0.8f, 880.0f, 880.0f, 0.08f);
            // Equal start and end frequencies hold the pitch steady. This higher note enters at
            // 0.08 s while the first still rings.
            add_thump(out, rate, 0.8f, 1320.0f, 1320.0f, 0.1f, 0.08f);
            break;
        case ClipKind::whoosh: {
            out = make(0.35f, rate);
            Noise noise;
            float low = 0.0f;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(out.size());
                low += 0.08f * (noise.next() - low);
                // A half-sine swell peaks mid-clip, unlike add_noise, which is loudest at its
                // start.
                out[i] = low * std::sin(3.14159265f * u);
            }
            break;
        }
        case ClipKind::count:
            // Stays silent, but gives the caller a non-empty buffer.
            out = make(0.01f, rate);
            break;
    }
    // Layers can sum past 1 (shot mixes gains of 1.0 and 0.8), so the peak is set once, after
    // mixing.
    normalise(out, 0.9f);
    return out;
}

}  // namespace frontend
