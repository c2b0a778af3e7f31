/*
 * Reads the four quality presets from a JSON tuning file, checks them strictly and applies one to
 * the camera, the traffic manager and the platform. Lookups by level index a table that the first
 * lookup loads and the process then keeps. A failed read or parse gives an error text and no
 * presets at all. A choice made before a scene starts is held as a bare level number, and its row
 * is looked up when asked for.
 */
#include "traffic/quality_presets.h"

#include "platform/core/application.h"
#include "platform/core/camera.h"
#include "platform/json/json_document.h"
#include "platform/json/json_fields.h"
#include "platform/log/log.h"
#include "platform/scene_file/asset_folder.h"
#include "platform/storage/game_files.h"
#include "traffic/ai_manager.h"

namespace traffic {
namespace {

using json = nlohmann::json;
constexpr std::size_t k_max_presets_bytes = 64 * 1024;

// Checks one row and copies it to `out`. On failure `out` may already hold far_clip, so after a
// false result the row must be dropped, as parse_quality_presets does.
bool read_preset(platform::JsonFields& r, const json& item, const std::string& at, int level,
                 QualityPreset& out) {
    if (!item.is_object()) return r.fail(at, "must be an object");
    if (!r.only(item, at,
                {"quality_level", "far_clip", "cars", "human", "radius_for_creating_ai_cars",
                 "radius_for_creating_ai_humans"}))
        return false;
    // Integers are read as long long and range-checked first; the casts to int below lose nothing,
    // since no upper bound is above 1000.
    long long quality = 0, cars = 0, human = 0, car_radius = 0, human_radius = 0;
    if (!r.integer(item, at, "quality_level", 0, k_quality_levels - 1, quality)) return false;
    // Lookups index by position, so a row's stated level must match it: a row 2 that says 3 fails
    // with "row 2 must be level 2 (is 3)".
    if (quality != level)
        return r.fail(at + ".quality_level", "row " + std::to_string(level) + " must be level " +
                                                 std::to_string(level) + " (is " + std::to_string(quality) +
                                                 ")");
    if (!r.number(item, at, "far_clip", 1.0, 10000.0, out.far_clip)) return false;
    if (!r.integer(item, at, "cars", 0, 1000, cars) || !r.integer(item, at, "human", 0, 1000, human) ||
        !r.integer(item, at, "radius_for_creating_ai_cars", 1, 1000, car_radius) ||
        !r.integer(item, at, "radius_for_creating_ai_humans", 1, 1000, human_radius))
        return false;
    out.quality_level = level;
    out.cars = static_cast<int>(cars);
    out.human = static_cast<int>(human);
    out.radius_for_creating_ai_cars = static_cast<int>(car_radius);
    out.radius_for_creating_ai_humans = static_cast<int>(human_radius);
    return true;
}

struct Shipped {
    QualityPresetsLoad load;
    bool read = false;
};

// The rows are not replaced once loaded, so pointers into them stay valid while the program runs.
Shipped& shipped() {
    static Shipped presets;
    if (!presets.read) {
        // Set before the load, so a missing or faulty file is tried and logged once, not at each
        // lookup.
        presets.read = true;
        presets.load = load_quality_presets(quality_presets_path());
        if (!presets.load.presets)
            platform::log_warning("quality presets unavailable: " + presets.load.error);
    }
    return presets;
}

// Empty until choose_quality_preset succeeds; apply_quality_preset neither reads nor clears it.
std::optional<int> g_chosen_level;

}  // namespace

QualityPresetsLoad parse_quality_presets(std::string_view json_text, std::string_view source_name) {
    QualityPresetsLoad result;
    platform::JsonDocument doc = platform::parse_json_document(json_text, source_name);
    if (!doc.ok()) {
        result.error = std::move(doc.error);
        return result;
    }
    platform::JsonFields r(source_name, result.error);
    if (!doc.root.is_object()) {
        r.fail("(root)", "must be an object");
        return result;
    }
    if (!r.only(doc.root, "", {"comment", "presets"})) return result;
    const json* list = r.array(doc.root, "", "presets", true);
    if (!list) return result;
    if (list->size() != k_quality_levels) {
        r.fail("presets", "must list " + std::to_string(k_quality_levels) + " presets (is " +
                              std::to_string(list->size()) + ")");
        return result;
    }
    // Rows go to a local array and reach the result only after all have passed: a bad row 3 leaves
    // `presets` empty although rows 0 to 2 were fine.
    std::array<QualityPreset, k_quality_levels> presets{};
    for (int level = 0; level < k_quality_levels; ++level) {
        const std::string at = "presets[" + std::to_string(level) + "]";
        if (!read_preset(r, (*list)[static_cast<std::size_t>(level)], at, level,
                         presets[static_cast<std::size_t>(level)]))
            return result;
    }
    result.presets = presets;
    return result;
}

QualityPresetsLoad load_quality_presets(const std::filesystem::path& path) {
    const platform::FileRead read = platform::read_file(path, k_max_presets_bytes);
    if (read.status != platform::FileRead::Status::ok) {
        QualityPresetsLoad result;
        const char* why = read.status == platform::FileRead::Status::missing     ? "no such file"
                          : read.status == platform::FileRead::Status::too_large ? "larger than 64 KiB"
                                                                                 : "cannot be read";
        result.error = path.string() + ": (file): " + why;
        return result;
    }
    // The view borrows the bytes held by `read`, which outlives the parse.
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    return parse_quality_presets(text, path.string());
}

std::filesystem::path quality_presets_path() {
    return platform::asset_path("tuning/quality_presets.json");
}

const QualityPreset* quality_preset(int level) {
    if (level < 0 || level >= k_quality_levels) return nullptr;
    const Shipped& presets = shipped();
    if (!presets.load.presets) return nullptr;
    return &(*presets.load.presets)[static_cast<std::size_t>(level)];
}

// Works with whatever is there: without a manager the far clip still goes to the main camera, and
// without a camera both quality levels are still set.
void apply_quality_preset(const QualityPreset& preset, AI_Manager* manager) {
    if (!manager) manager = AI_Manager::ai_manager_singleton.get();
    AI_Manager::quality_level = preset.quality_level;
    platform::Camera* camera = manager ? manager->cam.get() : nullptr;
    if (!camera) camera = platform::main_camera();
    if (camera) camera->far_clip = preset.far_clip;
    if (manager) {
        manager->cars = preset.cars;
        manager->human = preset.human;
        manager->radius_for_creating_ai_cars = preset.radius_for_creating_ai_cars;
        manager->radius_for_creating_ai_humans = preset.radius_for_creating_ai_humans;
    }
    platform::set_quality_level(preset.quality_level);
}

// The lookup comes first, so level 4 or a failed load returns before an earlier choice is touched.
// AI_Manager::quality_level changes only when the preset is applied.
bool choose_quality_preset(int level) {
    if (!quality_preset(level)) return false;
    g_chosen_level = level;
    platform::set_quality_level(level);
    return true;
}

const QualityPreset* quality_preset_chosen_before_start() {
    return g_chosen_level ? quality_preset(*g_chosen_level) : nullptr;
}

void clear_quality_preset_choice() {
    g_chosen_level.reset();
}

}  // namespace traffic
