#pragma once
// Captures debug log lines for the life of the object, so tests can assert the game's exact texts.

#include <string>
#include <string_view>
#include <vector>

#include "platform/log/log.h"

namespace test_support {

class LogCapture final : public platform::LogSink {
public:
    LogCapture() { previous_ = platform::set_log_sink(this); }
    ~LogCapture() override { platform::set_log_sink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(platform::LogKind kind, std::string_view text) override {
        lines_.emplace_back(text);
        if (kind == platform::LogKind::warning) warnings_.emplace_back(text);
    }

    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::string>& warnings() const { return warnings_; }
    bool contains(std::string_view text) const;
    // How many captured lines contain `text`.
    int count_containing(std::string_view text) const;
    void clear() {
        lines_.clear();
        warnings_.clear();
    }

private:
    platform::LogSink* previous_ = nullptr;
    std::vector<std::string> lines_;
    std::vector<std::string> warnings_;
};

}  // namespace test_support
