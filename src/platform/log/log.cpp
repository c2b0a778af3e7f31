#include "platform/log/log.h"

#include <cstdio>
#include <mutex>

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
// The storage writer thread logs its failures too; lines stay whole and sinks see one writer at a time.
std::mutex sink_mutex;

}  // namespace

void log(std::string_view text) {
    const std::lock_guard lock(sink_mutex);
    current_sink->write(LogKind::line, text);
}

void log_warning(std::string_view text) {
    const std::lock_guard lock(sink_mutex);
    current_sink->write(LogKind::warning, text);
}

LogSink* set_log_sink(LogSink* sink) {
    const std::lock_guard lock(sink_mutex);
    LogSink* previous = current_sink;
    current_sink = sink ? sink : &stderr_sink;
    return previous == &stderr_sink ? nullptr : previous;
}

}  // namespace platform
