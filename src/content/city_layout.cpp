/*
 * Turns city JSON into a checked CityLayout, or into an error text and no layout.
 * parse_city_layout hands the root object to read_layout, which runs one section reader after
 * another; each stops at its first problem and passes false up the chain. Order matters: the grid
 * is read early, because street counts and block cells are checked against its columns and rows.
 * The ranges enforced here let the city planner index streets, blocks and colours without checks
 * of its own.
 */
#include "content/city_layout.h"

#include <cmath>
#include <initializer_list>

#include "platform/json/json_document.h"
#include "platform/json/json_fields.h"
#include "platform/scene_file/asset_folder.h"
#include "platform/storage/game_files.h"

namespace content {
namespace {

using json = nlohmann::json;

constexpr std::size_t k_max_layout_bytes = 1u << 20;
constexpr float k_min_lane_width = 3.0f;     // the nodes' arrival radius: opposite lanes stay apart
constexpr float k_max_city_extent = 600.0f;  // metres

using Reader = platform::JsonFields;

bool colour_value(Reader& r, const json& value, const std::string& path, platform::Vec3& out) {
    return r.numbers_value(value, path, 3, 0.0, 1.0, &out[0], "[r, g, b]");
}

// Cells count from zero, so a grid of 5 columns takes 0 to 4; the grid must be read before this is
// called. out is written only after both numbers pass, so a bad cell leaves it as it was.
bool cell_value(Reader& r, const json& value, const std::string& path, int columns, int rows,
                BlockCell& out) {
    if (!value.is_array() || value.size() != 2) return r.fail(path, "must be [column, row]");
    long long c = 0, row = 0;
    if (!r.integer_value(value[0], path + "[0]", 0, columns - 1, c)) return false;
    if (!r.integer_value(value[1], path + "[1]", 0, rows - 1, row)) return false;
    out = {static_cast<int>(c), static_cast<int>(row)};
    return true;
}

// Appends one street per entry, in the order listed. The count must match exactly: a grid of 5
// columns needs 6 streets_x, since plan_city reads a street before each block and one more after
// the last.
bool read_streets(Reader& r, const json& root, std::string_view key, int expected,
                  std::vector<StreetDesc>& out) {
    const std::string path(key);
    const json* list = r.array(root, "", key, true);
    if (!list) return false;
    if (static_cast<int>(list->size()) != expected)
        return r.fail(path, "must list " + std::to_string(expected) + " streets (is " +
                                std::to_string(list->size()) + ")");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const json& item = (*list)[i];
        if (!item.is_object()) return r.fail(at, "must be an object");
        if (!r.only(item, at, {"width", "lanes"})) return false;
        StreetDesc street;
        long long lanes = 0;
        if (!r.number(item, at, "width", 6.0f, 40.0f, street.width)) return false;
        if (!r.integer(item, at, "lanes", 1, 3, lanes)) return false;
        street.lanes = static_cast<int>(lanes);
        // Half the width serves each direction, so a lane is width / (2 * lanes): 14 m with 2
        // lanes gives 3.5 m and passes, 14 m with 3 lanes gives 2.33 m and fails.
        if (street.width / (2.0f * static_cast<float>(street.lanes)) < k_min_lane_width)
            return r.fail(at + ".lanes", std::to_string(street.lanes) + " lanes each way leave lanes under " +
                                             Reader::text(k_min_lane_width) + " m wide");
        out.push_back(street);
    }
    return true;
}

bool read_buildings(Reader& r, const json& root, CityLayout& city) {
    const json* b = r.object(root, "", "buildings", true);
    if (!b) return false;
    if (!r.only(*b, "buildings", {"min_height", "max_height", "max_per_block", "colours"})) return false;
    long long per_block = 0;
    if (!r.number(*b, "buildings", "min_height", 3.0f, 300.0f, city.building_min_height)) return false;
    if (!r.number(*b, "buildings", "max_height", 3.0f, 300.0f, city.building_max_height)) return false;
    // plan_houses draws heights between these two, so the pair must be in order; equal values
    // pass.
    if (city.building_max_height < city.building_min_height)
        return r.fail("buildings.max_height", "must not be below min_height");
    if (!r.integer(*b, "buildings", "max_per_block", 1, 6, per_block)) return false;
    city.buildings_per_block = static_cast<int>(per_block);
    const json* colours = r.array(*b, "buildings", "colours", true);
    if (!colours) return false;
    // plan_houses picks a colour by random index, so at least one entry has to exist.
    if (colours->empty() || colours->size() > 32)
        return r.fail("buildings.colours", "must list 1 to 32 colours");
    for (std::size_t i = 0; i < colours->size(); ++i) {
        platform::Vec3 c{0.0f};
        if (!colour_value(r, (*colours)[i], "buildings.colours[" + std::to_string(i) + "]", c)) return false;
        city.building_colours.push_back(c);
    }
    return true;
}

// A block holds at most one park or landmark.
bool claim(Reader& r, std::vector<BlockCell>& taken, BlockCell cell, const std::string& path) {
    for (const BlockCell& other : taken) {
        if (other == cell) return r.fail(path, "block already holds a park or landmark");
    }
    taken.push_back(cell);
    return true;
}

bool read_parks_and_landmarks(Reader& r, const json& root, CityLayout& city) {
    // One list serves both kinds. Parks claim their blocks first, so when a park and a landmark
    // name the same block the error points at the landmark.
    std::vector<BlockCell> taken;
    if (const json* parks = r.array(root, "", "parks", false)) {
        for (std::size_t i = 0; i < parks->size(); ++i) {
            const std::string at = "parks[" + std::to_string(i) + "]";
            BlockCell cell;
            if (!cell_value(r, (*parks)[i], at, city.columns, city.rows, cell)) return false;
            if (!claim(r, taken, cell, at)) return false;
            city.parks.push_back(cell);
        }
    }
    // A null parks pointer means either that the field is absent, which is fine, or that it has
    // the wrong type, which the reader has recorded. Only failed() tells the two apart.
    if (r.failed()) return false;
    const json* landmarks = r.array(root, "", "landmarks", false);
    if (!landmarks) return !r.failed();
    for (std::size_t i = 0; i < landmarks->size(); ++i) {
        const std::string at = "landmarks[" + std::to_string(i) + "]";
        const json& item = (*landmarks)[i];
        if (!item.is_object()) return r.fail(at, "must be an object");
        if (!r.only(item, at, {"kind", "block", "height", "colour"})) return false;
        LandmarkDesc mark;
        const json* kind = r.member(item, at, "kind", true);
        if (!kind) return false;
        // get<std::string>() throws on a value that is not text, so such a kind becomes an empty
        // string and ends in the same error as an unknown word.
        const std::string kind_text = kind->is_string() ? kind->get<std::string>() : std::string();
        if (kind_text == "tower") {
            // Each kind sets its default height here, before the optional height is read below; in
            // the reverse order a given height would be overwritten.
            mark.kind = LandmarkKind::tower;
            mark.height = 80.0f;
        } else if (kind_text == "plaza") {
            mark.kind = LandmarkKind::plaza;
            mark.height = 3.0f;
        } else if (kind_text == "monument") {
            mark.kind = LandmarkKind::monument;
            mark.height = 18.0f;
        } else {
            return r.fail(at + ".kind", "must be \"tower\", \"plaza\" or \"monument\"");
        }
        const json* block = r.member(item, at, "block", true);
        if (!block || !cell_value(r, *block, at + ".block", city.columns, city.rows, mark.block))
            return false;
        if (!claim(r, taken, mark.block, at + ".block")) return false;
        if (!r.number(item, at, "height", 1.0f, 300.0f, mark.height, false)) return false;
        if (const json* colour = r.member(item, at, "colour", false)) {
            if (!colour_value(r, *colour, at + ".colour", mark.colour)) return false;
        }
        city.landmarks.push_back(mark);
    }
    return true;
}

// Reads over the defaults already in lamps: the whole section may be absent, and so may each
// field. An absent section returns true with the defaults untouched, one of the wrong type returns
// false.
bool read_lamps(Reader& r, const json& root, LampDesc& lamps) {
    const json* l = r.object(root, "", "lamps", false);
    if (!l) return !r.failed();
    if (!r.only(*l, "lamps", {"per_block", "height", "range", "colour", "min_intensity", "max_intensity"}))
        return false;
    // The reader works in long long, so the int default is copied out first; starting from 0
    // instead would turn an omitted per_block into no lamps at all.
    long long per_block = lamps.per_block;
    if (!r.integer(*l, "lamps", "per_block", 0, 4, per_block, false)) return false;
    lamps.per_block = static_cast<int>(per_block);
    if (!r.number(*l, "lamps", "height", 2.0f, 15.0f, lamps.height, false)) return false;
    if (!r.number(*l, "lamps", "range", 1.0f, 60.0f, lamps.range, false)) return false;
    if (const json* colour = r.member(*l, "lamps", "colour", false)) {
        if (!colour_value(r, *colour, "lamps.colour", lamps.colour)) return false;
    }
    if (!r.number(*l, "lamps", "min_intensity", 0.0f, 10.0f, lamps.min_intensity, false)) return false;
    if (!r.number(*l, "lamps", "max_intensity", 0.0f, 10.0f, lamps.max_intensity, false)) return false;
    return true;
}

bool read_paths(Reader& r, const json& root, CityLayout& city) {
    const json* p = r.object(root, "", "paths", false);
    if (!p) return !r.failed();
    if (!r.only(*p, "paths", {"car_node_spacing", "walk_node_spacing"})) return false;
    // Well above the 3 m arrival radius, so a node is never reached before the one before it.
    if (!r.number(*p, "paths", "car_node_spacing", 4.0f, 40.0f, city.car_node_spacing, false)) return false;
    return r.number(*p, "paths", "walk_node_spacing", 4.0f, 20.0f, city.walk_node_spacing, false);
}

// The start block only has to lie in the grid. It may hold houses, a park or a landmark, because
// plan_start uses the sidewalk ring around the block and not the lot inside it.
bool read_start(Reader& r, const json& root, CityLayout& city) {
    const json* s = r.object(root, "", "start", true);
    if (!s) return false;
    if (!r.only(*s, "start", {"block", "side"})) return false;
    const json* block = r.member(*s, "start", "block", true);
    if (!block || !cell_value(r, *block, "start.block", city.columns, city.rows, city.start_block))
        return false;
    const json* side = r.member(*s, "start", "side", true);
    if (!side) return false;
    const std::string text = side->is_string() ? side->get<std::string>() : std::string();
    if (text == "north") {
        city.start_side = BlockSide::north;
    } else if (text == "east") {
        city.start_side = BlockSide::east;
    } else if (text == "south") {
        city.start_side = BlockSide::south;
    } else if (text == "west") {
        city.start_side = BlockSide::west;
    } else {
        return r.fail("start.side", "must be \"north\", \"east\", \"south\" or \"west\"");
    }
    return true;
}

// Refuses unknown keys before reading any section. The sections fill city directly, so after a
// false return it may be half filled and the caller must drop it, as parse_city_layout does.
bool read_layout(Reader& r, const json& root, CityLayout& city) {
    if (!root.is_object()) return r.fail("(top level)", "must be an object");
    if (!r.only(root, "",
                {"name", "seed", "grid", "streets_x", "streets_z", "sidewalk", "buildings", "parks",
                 "landmarks", "lamps", "paths", "start"}))
        return false;
    const json* name = r.member(root, "", "name", true);
    if (!name) return false;
    if (!name->is_string() || name->get<std::string>().empty())
        return r.fail("name", "must be a non-empty text");
    city.name = name->get<std::string>();
    long long seed = 0;
    // A long long holds the whole range up to 4294967295, so the cast to 32 bits below loses
    // nothing.
    if (!r.integer(root, "", "seed", 0, 0xFFFFFFFFLL, seed)) return false;
    city.seed = static_cast<std::uint32_t>(seed);

    const json* grid = r.object(root, "", "grid", true);
    if (!grid) return false;
    if (!r.only(*grid, "grid", {"columns", "rows", "block_width", "block_depth"})) return false;
    long long columns = 0, rows = 0;
    if (!r.integer(*grid, "grid", "columns", 1, 12, columns)) return false;
    if (!r.integer(*grid, "grid", "rows", 1, 12, rows)) return false;
    city.columns = static_cast<int>(columns);
    city.rows = static_cast<int>(rows);
    // The 16 m minimum works together with the 6 m sidewalk maximum: 16 - 2 * 6 leaves a lot 4 m
    // across, so the space inside the sidewalk ring never shrinks to nothing.
    if (!r.number(*grid, "grid", "block_width", 16.0f, 200.0f, city.block_width)) return false;
    if (!r.number(*grid, "grid", "block_depth", 16.0f, 200.0f, city.block_depth)) return false;

    if (!read_streets(r, root, "streets_x", city.columns + 1, city.streets_x)) return false;
    if (!read_streets(r, root, "streets_z", city.rows + 1, city.streets_z)) return false;
    // The navigation mesh's build time and memory grow with the area: keep a city to what loads quickly.
    float width = city.block_width * static_cast<float>(city.columns);
    float depth = city.block_depth * static_cast<float>(city.rows);
    // Adds up the same streets and blocks that plan_city lays end to end. Five 34 m blocks and six
    // 10 m streets make 230 m; four 200 m blocks are refused whatever the streets.
    for (const StreetDesc& s : city.streets_x)
        width += s.width;
    for (const StreetDesc& s : city.streets_z)
        depth += s.width;
    if (width > k_max_city_extent || depth > k_max_city_extent)
        return r.fail("grid", "the city is " + Reader::text(width) + " x " + Reader::text(depth) +
                                  " m; at most " + Reader::text(k_max_city_extent) + " m each way");

    const json* walk = r.object(root, "", "sidewalk", true);
    if (!walk) return false;
    if (!r.only(*walk, "sidewalk", {"width", "height"})) return false;
    if (!r.number(*walk, "sidewalk", "width", 2.0f, 6.0f, city.sidewalk_width)) return false;
    // Below the walkers' 0.4 m step, so kerbs never cut the walkable mesh apart.
    if (!r.number(*walk, "sidewalk", "height", 0.0f, 0.3f, city.sidewalk_height)) return false;

    // The chain stops at the first section that fails, so later ones are not read and cannot
    // replace its error.
    return read_buildings(r, root, city) && read_parks_and_landmarks(r, root, city) &&
           read_lamps(r, root, city.lamps) && read_paths(r, root, city) && read_start(r, root, city);
}

}  // namespace

// The reader is given result.error to write to, so result has to outlive it. The layout is moved
// in only when all sections passed, which keeps a half-read city from reaching the caller.
CityLayoutLoad parse_city_layout(std::string_view json_text, std::string_view source_name) {
    CityLayoutLoad result;
    platform::JsonDocument doc = platform::parse_json_document(json_text, source_name);
    if (!doc.ok()) {
        result.error = std::move(doc.error);
        return result;
    }
    const json& root = doc.root;
    CityLayout city;
    Reader reader(source_name, result.error);
    if (read_layout(reader, root, city)) result.layout = std::move(city);
    return result;
}

// File trouble is reported in the same form as a bad field, with "(file)" where the field name
// would stand, so a caller has one error text to show either way.
CityLayoutLoad load_city_layout(const std::filesystem::path& path) {
    const platform::FileRead read = platform::read_file(path, k_max_layout_bytes);
    if (read.status != platform::FileRead::Status::ok) {
        CityLayoutLoad result;
        const char* why = read.status == platform::FileRead::Status::missing     ? "no such file"
                          : read.status == platform::FileRead::Status::too_large ? "larger than 1 MiB"
                                                                                 : "cannot be read";
        result.error = path.string() + ": (file): " + why;
        return result;
    }
    // The view borrows read.bytes without copying. That is long enough, since read lives until the
    // return and the layout keeps its own strings.
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    return parse_city_layout(text, path.string());
}

std::filesystem::path city_layout_path(std::string_view city_name) {
    return platform::asset_path("cities/" + std::string(city_name) + ".json");
}

}  // namespace content
