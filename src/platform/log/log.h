#pragma once
// The debug log: plain lines, in order, with no levels of their own beyond the one warning kind.
// A run prints them to stderr; tests install a sink and assert the game's exact texts.

#include <string>
#include <string_view>

namespace platform {

enum class LogKind { line, warning };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogKind kind, std::string_view text) = 0;
};

// Writes one debug line. Never throws; safe before any scene exists.
void log(std::string_view text);
void log_warning(std::string_view text);

// Replaces where lines go; nullptr restores stderr. Returns the previous sink.
LogSink* set_log_sink(LogSink* sink);

}  // namespace platform
