/*
 * Escapes text byte by byte for a log line. The limit counts input bytes, and an escaped byte
 * takes four characters, so 256 newlines become 1024.
 */
#include "platform/log/log_text.h"

namespace platform {

std::string quoted_for_log(std::string_view text, std::size_t max_bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string shown = "\"";
    for (std::size_t i = 0; i < text.size() && i < max_bytes; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            shown += static_cast<char>(byte);
        } else {
            shown += "\\x";
            // High digit first: a newline, 0x0A, gives "0a".
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        }
    }
    if (text.size() > max_bytes) shown += "...";
    return shown + "\"";
}

}  // namespace platform
