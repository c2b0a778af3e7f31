#include "platform/json/json_document.h"

#include <algorithm>

namespace platform {
namespace {

// The parser's own message reads "[json.exception.parse_error.101] parse error at line 1, column 9:
// syntax error while parsing object - unexpected '}'; expected string literal". Keep the part after the
// last " - ", which says what was found, and drop the library's numbering and its own position.
std::string short_reason(std::string_view what) {
    if (!what.empty() && what.front() == '[') {
        const std::size_t close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    const std::size_t dash = what.rfind(" - ");
    std::string_view reason = dash == std::string_view::npos ? what : what.substr(dash + 3);
    if (dash == std::string_view::npos) {
        const std::size_t colon = what.rfind(": ");
        if (colon != std::string_view::npos) reason = what.substr(colon + 2);
    }
    return std::string(reason);
}

}  // namespace

TextPosition text_position(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPosition at;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

JsonDocument parse_json_document(std::string_view text, std::string_view source) {
    JsonDocument doc;
    try {
        doc.root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` counts the bytes read, the offending one included.
        const TextPosition at = text_position(text, e.byte == 0 ? 0 : e.byte - 1);
        doc.root = nullptr;
        doc.line = at.line;
        doc.column = at.column;
        doc.reason = short_reason(e.what());
        doc.error = std::string(source) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                    ": not valid JSON (" + doc.reason + ")";
    } catch (const nlohmann::json::exception& e) {
        doc.root = nullptr;
        doc.reason = short_reason(e.what());
        doc.error = std::string(source) + ": not valid JSON (" + doc.reason + ")";
    }
    return doc;
}

}  // namespace platform
