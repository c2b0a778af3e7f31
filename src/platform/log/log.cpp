#include "platform/log/log.h"

#include <cstdio>

namespace platform {
namespace {

class StderrSink final : public LogSink {
public:
    void write(LogKind kind, std::string_view text) override {
        const char* prefix = kind == LogKind::warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
};

StderrSink stderr_sink;
LogSink* current_sink = &stderr_sink;

}  // namespace

void log(std::string_view text) {
    current_sink->write(LogKind::line, text);
}

void log_warning(std::string_view text) {
    current_sink->write(LogKind::warning, text);
}

LogSink* set_log_sink(LogSink* sink) {
    LogSink* previous = current_sink;
    current_sink = sink ? sink : &stderr_sink;
    return previous == &stderr_sink ? nullptr : previous;
}

}  // namespace platform
