#pragma once
// The settings panel's four graphics presets, which also size the city population
// (assets/tuning/quality_presets.json):
//
// {
//   "presets": [                          exactly four rows; row n is quality level n
//     {"quality_level": 0,                0 great, 1 normal, 2 low, 3 very low
//      "far_clip": 500,                   gameplay camera's far clip, metres, 1 .. 10000
//      "cars": 10, "human": 10,           the manager's spawn limits, 0 .. 1000
//      "radius_for_creating_ai_cars": 90, the manager's scan radii, metres, 1 .. 1000
//      "radius_for_creating_ai_humans": 80}, ...
//   ]
// }
//
// Unknown fields are errors. A preset is applied as the HUD's preset buttons do it; one picked before a
// city scene starts (the command line's --quality, the settings file) is applied by the scene's
// manager at its start-up, before it copies its radii as the despawn distances. The choice is not
// stored between runs.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace traffic {

class AI_Manager;

struct QualityPreset {
    int quality_level = 0;
    float far_clip = 500.0f;
    int cars = 0;
    int human = 0;
    int radius_for_creating_ai_cars = 0;
    int radius_for_creating_ai_humans = 0;
};

inline constexpr int k_quality_levels = 4;

struct QualityPresetsLoad {
    std::optional<std::array<QualityPreset, k_quality_levels>> presets;
    std::string error;  // "SOURCE: PATH: WHAT" when presets is empty
};

QualityPresetsLoad parse_quality_presets(std::string_view json_text, std::string_view source_name);
QualityPresetsLoad load_quality_presets(const std::filesystem::path& path);
std::filesystem::path quality_presets_path();

// The shipped row for `level`, read from the assets once; null for a level outside 0..3 or when the file
// did not load (logged once, naming the file and the fault).
const QualityPreset* quality_preset(int level);

// What a preset button does: the class-wide quality level, the camera's far clip (the manager's camera,
// else the main camera), the manager's two limits and two scan radii, and the platform's graphics level.
// `manager` null: the scene's manager, if any.
void apply_quality_preset(const QualityPreset& preset, AI_Manager* manager = nullptr);

// Picks the preset for every city scene started from now on in this process (and the platform's
// graphics level at once). False, with nothing changed, for a level outside 0..3 or unloadable presets.
bool choose_quality_preset(int level);
const QualityPreset* quality_preset_chosen_before_start();
void clear_quality_preset_choice();

}  // namespace traffic
