#include "save/save_playerpref.h"

#include "platform/storage/preference_store.h"

void Save_Playerpref::Save_int(std::string_view key, std::int32_t value) {
    platform::preferences().set_int(key, value);
}

void Save_Playerpref::Save_string(std::string_view key, std::string_view value) {
    platform::preferences().set_string(key, value);
}

std::int32_t Save_Playerpref::Get_Save_int(std::string_view key) {
    return platform::preferences().get_int(key);
}

// A copy, not the store's reference: the next write may replace the stored string.
std::string Save_Playerpref::Get_Save_string(std::string_view key) {
    return platform::preferences().get_string(key);
}

void Save_Playerpref::delete_playerpref(std::string_view key) {
    platform::preferences().delete_key(key);
}
