#include "platform/storage/game_files.h"

namespace platform {

bool is_safe_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte == '/' || byte == '\\' || byte < 0x20 || byte == 0x7f) return false;
        // The C1 control characters U+0080..U+009F, in their UTF-8 form C2 80..C2 9F. Other bytes
        // pass untouched: names are UTF-8 text and are never rewritten.
        if (byte == 0xc2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9f) return false;
        }
    }
    return true;
}

}  // namespace platform
