/*
 * Reads simulated ad settings from a JSON file and brings their numbers into range. The loader
 * overlays the file's keys on a copy of the caller's defaults and stops at the first problem, so a
 * result is either complete or only an error. sanitized() is the last step of a successful load,
 * and the network applies it again to settings it is given directly.
 */
#include "platform/services/simulated_ad_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/json/json_document.h"

#include "platform/storage/game_files.h"

namespace platform {
namespace {

// A settings file is a handful of keys; anything bigger is not one.
constexpr std::size_t k_max_settings_bytes = 64 * 1024;

// The finite test is needed for infinity, which would pass the comparison; NaN fails both.
float non_negative(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

// Leaves ok false and the settings at their built-in values, not the caller's defaults, so the
// settings of a failed load must not be used.
SimulatedAdSettingsLoad failure(const std::filesystem::path& file, const std::string& what) {
    SimulatedAdSettingsLoad load;
    load.error = "ad settings " + file.string() + ": " + what;
    return load;
}

// The document's own message names the file, the line and the column.
SimulatedAdSettingsLoad syntax_failure(std::string located_error) {
    SimulatedAdSettingsLoad load;
    load.error = "ad settings " + located_error;
    return load;
}

}  // namespace

// The match is exact and case-sensitive: "Fill" or an empty text gives none. These names are the
// same ones ad_fill_mode_name() returns.
std::optional<AdFillMode> parse_ad_fill_mode(std::string_view text) {
    if (text == "off") return AdFillMode::off;
    if (text == "fill") return AdFillMode::fill;
    if (text == "always") return AdFillMode::always;
    return std::nullopt;
}

std::string_view ad_fill_mode_name(AdFillMode mode) {
    switch (mode) {
        case AdFillMode::off:
            return "off";
        case AdFillMode::fill:
            return "fill";
        case AdFillMode::always:
            return "always";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "unknown";
}

SimulatedAdSettings sanitized(SimulatedAdSettings settings) {
    // Finiteness is tested before the clamp because std::clamp would pass NaN through. An infinite
    // rate becomes 0, not 1, while 1.7 becomes 1.
    settings.fill_rate =
        std::isfinite(settings.fill_rate) ? std::clamp(settings.fill_rate, 0.0f, 1.0f) : 0.0f;
    settings.load_latency_seconds = non_negative(settings.load_latency_seconds);
    settings.advert_seconds = non_negative(settings.advert_seconds);
    return settings;
}

SimulatedAdSettingsLoad load_simulated_ad_settings(const std::filesystem::path& file,
                                                   const SimulatedAdSettings& defaults) {
    const FileRead read = read_file(file, k_max_settings_bytes);
    switch (read.status) {
        case FileRead::Status::ok:
            break;
        case FileRead::Status::missing:
            return failure(file, "no such file");
        case FileRead::Status::too_large:
            return failure(file, "larger than 64 KiB");
        case FileRead::Status::error:
        case FileRead::Status::unreadable:
            return failure(
                file, "cannot be read" + (read.problem.empty() ? std::string() : " (" + read.problem + ")"));
    }

    // A view into read.bytes, not a copy, so `read` has to stay alive until parsing is done.
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    JsonDocument doc = parse_json_document(text, file.string());
    if (!doc.ok()) return syntax_failure(std::move(doc.error));
    const nlohmann::json& root = doc.root;
    if (!root.is_object()) return failure(file, "the top level must be an object");

    // Keys the file leaves out keep the caller's values. The copy is returned only at the end, so
    // an error halfway through exposes no partly changed settings.
    SimulatedAdSettings settings = defaults;
    for (const auto& [key, value] : root.items()) {
        if (key == "mode") {
            // A value that is not a string ends up as none too, so a wrong type and an unknown
            // word share one message.
            const auto mode = value.is_string() ? parse_ad_fill_mode(value.get<std::string>()) : std::nullopt;
            if (!mode) return failure(file, "\"mode\" must be \"off\", \"fill\" or \"always\"");
            settings.mode = *mode;
        } else if (key == "fill_rate" || key == "load_latency_seconds" || key == "advert_seconds") {
            if (!value.is_number()) return failure(file, "\"" + key + "\" must be a number");
            const auto number = value.get<double>();
            // Out-of-range numbers are refused here rather than clamped, so a mistake in the file
            // is reported. The upper limit applies to the rate alone: 1.5 is an error for
            // fill_rate but a valid latency.
            if (!std::isfinite(number) || number < 0.0 || (key == "fill_rate" && number > 1.0)) {
                return failure(file, "\"" + key + "\" is out of range");
            }
            // A reference, so the assignment below writes into the chosen member of settings.
            float& target = key == "fill_rate"              ? settings.fill_rate
                            : key == "load_latency_seconds" ? settings.load_latency_seconds
                                                            : settings.advert_seconds;
            target = static_cast<float>(number);
        } else if (key == "seed") {
            // The JSON library stores a whole number without a minus sign as unsigned, so -1 and
            // 1.0 are both refused by type; 4294967296 is refused by the range test.
            if (!value.is_number_unsigned() ||
                value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
                return failure(file, "\"seed\" must be an integer in [0, 4294967295]");
            }
            settings.seed = static_cast<std::uint32_t>(value.get<std::uint64_t>());
        } else if (key == "reward_label") {
            if (!value.is_string()) return failure(file, "\"reward_label\" must be a string");
            settings.reward_label = value.get<std::string>();
        } else if (key == "reward_amount") {
            // A number too big for a signed 64-bit integer turns negative in the conversion, so
            // the first comparison catches it: 18446744073709551615 becomes -1.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
                value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
                return failure(file, "\"reward_amount\" must be a non-negative integer");
            }
            settings.reward_amount = static_cast<int>(value.get<std::int64_t>());
        } else {
            return failure(file, "unknown key \"" + key + "\"");
        }
    }

    SimulatedAdSettingsLoad load;
    // The file's numbers were checked above, but the caller's defaults were not, so the whole set
    // goes through the same limits.
    load.settings = sanitized(settings);
    load.ok = true;
    return load;
}

}  // namespace platform
