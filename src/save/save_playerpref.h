#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The game's access to the preference store; used without an instance. Absent keys read 0 and "".
class Save_Playerpref {
public:
    Save_Playerpref() = delete;

    static void Save_int(std::string_view key, std::int32_t value);
    static void Save_string(std::string_view key, std::string_view value);
    static std::int32_t Get_Save_int(std::string_view key);
    static std::string Get_Save_string(std::string_view key);
    static void delete_playerpref(std::string_view key);
};
