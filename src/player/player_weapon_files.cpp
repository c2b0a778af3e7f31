#include "platform/log/log.h"
#include "platform/storage/game_files.h"
#include "player/player_tps_controller.h"
#include "player/weapon_market_texts.h"
#include "save/save_files.h"

void Player_Tps_Controller::Save_ALL(const std::string& filename, std::int32_t gun_prize,
                                     std::int32_t total_bullets_value, std::int32_t clip_size,
                                     std::int32_t damage, std::int32_t gun_range, bool equipped) {
    serialized_objects record;
    record.gun_prize_data = gun_prize;
    record.total_bullets_data = total_bullets_value;
    record.clip_size_data = clip_size;
    record.damage_data = damage;
    record.gun_range_data = gun_range;
    record.equipped_or_not = equipped;
    // The same record for the same, still present file: the save layer would skip it too, but only
    // after encoding it and building its path.
    if (!last_weapon_path_.empty() && filename == last_weapon_written_ && record == last_weapon_record_ &&
        platform::file_exists(last_weapon_path_)) {
        return;
    }
    last_weapon_path_.clear();
    if (!save::write_weapon_file(filename, record)) return;
    if (std::optional<std::filesystem::path> path = save::save_file_path(filename)) {
        last_weapon_written_ = filename;
        last_weapon_record_ = record;
        last_weapon_path_ = std::move(*path);
    }
}

void Player_Tps_Controller::Load(const std::string& filename) {
    const save::LoadResult<serialized_objects> result = save::read_weapon_file(filename);
    // Set only after a whole, valid decode: a broken file must read as missing so start-up rewrites it.
    loaded = result.status == save::LoadStatus::loaded;
    if (!loaded) return;
    const serialized_objects& r = result.record;
    for (Guns& entry : guns) {
        if (gun_name(entry) != filename) continue;
        entry.gun_prize = r.gun_prize_data;
        entry.total_bullets = r.total_bullets_data;
        entry.clip_size = r.clip_size_data;
        entry.damage = r.damage_data;
        entry.gun_Range = r.gun_range_data;
        entry.equipped_gun_bool = r.equipped_or_not;
        refresh_weapon_market_texts(entry);
    }
}

void Player_Tps_Controller::load_weapons() {
    // By index: Load writes into every entry of the same name while we walk.
    for (std::size_t i = 0; i < guns.size(); ++i) {
        const std::string name = gun_name(guns[i]);
        Load(name);
        if (loaded) continue;
        const Guns& g = guns[i];
        Save_ALL(name, g.gun_prize, g.total_bullets, g.clip_size, g.damage, g.gun_Range, g.equipped_gun_bool);
        Load(name);
        // The file could not be written (or read back): the market still shows the scene's values.
        if (!loaded) refresh_weapon_market_texts(guns[i]);
    }
}
