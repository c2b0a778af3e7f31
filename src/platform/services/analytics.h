#pragma once
// Start-up analytics: a dependency check that finishes on a later frame, then collection switched on.
// Nothing is recorded while collection is off.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/async_operation.h"

namespace platform {

enum class DependencyStatus { available, unavailable };

struct AnalyticsParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class Analytics {
public:
    virtual ~Analytics() = default;

    // Done on a later frame, never inside the call.
    virtual AsyncHandle<DependencyStatus> check_and_fix_dependencies() = 0;
    virtual void set_collection_enabled(bool enabled) = 0;
    virtual bool collection_enabled() const = 0;
    // Dropped while collection is off.
    virtual void log_event(std::string_view name, const AnalyticsParameters& parameters = {}) = 0;

    // Main thread, once per frame: completes the requests of earlier frames.
    virtual void update() = 0;
};

// The local sink: one JSON object per line, appended to a file in the data folder
// ({"event": name, "parameters": {...}, "unix_time": seconds}). Switching collection on writes a
// "session_start" event the first time. A file that cannot be written logs one line per failure and
// changes nothing else.
class LocalAnalytics final : public Analytics {
public:
    // An empty `file` means data_folder() / "analytics.jsonl", resolved at each write.
    explicit LocalAnalytics(std::filesystem::path file = {});

    AsyncHandle<DependencyStatus> check_and_fix_dependencies() override;
    void set_collection_enabled(bool enabled) override;
    bool collection_enabled() const override { return enabled_; }
    void log_event(std::string_view name, const AnalyticsParameters& parameters = {}) override;
    void update() override;

    // What the next dependency checks report (tests).
    void set_dependency_result(DependencyStatus status) { dependency_result_ = status; }
    std::filesystem::path file() const;

private:
    struct Pending {
        std::shared_ptr<AsyncOperation<DependencyStatus>> operation;
        std::int64_t stamp = 0;
    };

    std::filesystem::path file_;
    std::vector<Pending> pending_;
    std::int64_t updates_ = 0;
    DependencyStatus dependency_result_ = DependencyStatus::available;
    bool enabled_ = false;
    bool session_started_ = false;
};

}  // namespace platform
