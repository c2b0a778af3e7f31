#pragma once
// The one way the engine and the game parse a JSON file: a syntax error names the file, the line and the
// column where reading stopped, and the reason, in one wording for every loader:
//
//     assets/cities/first.json:12:7: not valid JSON (unexpected '}')
//
// Nothing here throws; the document is empty (null) when `error` is set.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

struct JsonDocument {
    nlohmann::json root;  // null when the text did not parse
    std::string error;    // "SOURCE:LINE:COLUMN: not valid JSON (why)", empty on success
    // The parts of `error`, for a caller whose message already names the file.
    std::size_t line = 0;
    std::size_t column = 0;
    std::string reason;
    bool ok() const { return error.empty(); }
};

// `source` names the text in the error: a file's path, or a label such as "(settings)".
JsonDocument parse_json_document(std::string_view text, std::string_view source);

// Line and column (both from 1) of the byte at `offset` in `text`; an offset past the end points just
// after the last byte.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextPosition text_position(std::string_view text, std::size_t offset);

}  // namespace platform
