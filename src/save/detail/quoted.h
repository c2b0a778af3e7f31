#pragma once

#include <string>
#include <string_view>

namespace save::detail {

// Names in log lines and reasons come from files and scenes: anything but printable ASCII is shown
// as \xNN, so a line stays one line whatever the name holds.
inline std::string quoted(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string shown = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            shown += c;
        } else {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        }
    }
    return shown + "\"";
}

}  // namespace save::detail
