#pragma once
// How the local simulated ad network behaves: how often a load fills, how long it takes, how long an
// advert runs. Set from the command line (--ads=off|fill|always) or a small JSON settings file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class AdFillMode {
    off,     // every load fails with no fill
    fill,    // a load fills with probability fill_rate
    always,  // every load fills
};

struct SimulatedAdSettings {
    AdFillMode mode = AdFillMode::fill;
    float fill_rate = 0.9f;             // [0, 1], used in fill mode
    float load_latency_seconds = 1.0f;  // real seconds from load() to its loaded or failed event, >= 0
    float advert_seconds = 5.0f;        // real seconds a full-screen advert runs before it completes, >= 0
    std::uint32_t seed = 1;             // the network's own generator; the game's is never touched
    std::string reward_label = "reward";
    int reward_amount = 1;
};

// "off", "fill" or "always"; anything else is none.
std::optional<AdFillMode> parse_ad_fill_mode(std::string_view text);
std::string_view ad_fill_mode_name(AdFillMode mode);

// Negative or non-finite numbers are taken as 0 and rates are clamped to [0, 1], so no setting can
// stall the network or make an advert run forever.
SimulatedAdSettings sanitized(SimulatedAdSettings settings);

struct SimulatedAdSettingsLoad {
    SimulatedAdSettings settings;  // the defaults overlaid with the file's keys, when ok
    bool ok = false;
    std::string error;  // names the file and what was wrong
};

// Reads a JSON object with any of the keys "mode" ("off"/"fill"/"always"), "fill_rate",
// "load_latency_seconds", "advert_seconds", "seed", "reward_label", "reward_amount". An unknown key, a
// value of the wrong type or an unreadable file fails the whole load (the caller keeps its settings).
SimulatedAdSettingsLoad load_simulated_ad_settings(const std::filesystem::path& file,
                                                   const SimulatedAdSettings& defaults = {});

}  // namespace platform
