/*
 * Keeps dependency checks waiting in memory until a later update() and writes events straight to
 * disk as they are logged. update() compares the frame stamp of each waiting check with the
 * current one and completes the older ones with whatever result is set at that moment. Events pass
 * through log_event(), including the session start that set_collection_enabled() sends.
 */
#include "platform/services/analytics.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/services/detail/frame_stamp.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/data_folder_lock.h"

namespace platform {

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path LocalAnalytics::file() const {
    return file_.empty() ? data_folder() / "analytics.jsonl" : file_;
}

AsyncHandle<DependencyStatus> LocalAnalytics::check_and_fix_dependencies() {
    auto operation = std::make_shared<AsyncOperation<DependencyStatus>>();
    pending_.push_back(Pending{operation, detail::frame_stamp(updates_)});
    return operation;
}

void LocalAnalytics::update() {
    ++updates_;
    const std::int64_t now = detail::frame_stamp(updates_);
    std::erase_if(pending_, [&](Pending& pending) {
        // A check made earlier in the same engine frame has an equal stamp and waits. With no
        // engine, one made at update count 0 completes when the next update makes it 1.
        if (pending.stamp >= now) return false;
        pending.operation->complete(dependency_result_);
        return true;
    });
}

void LocalAnalytics::set_collection_enabled(bool enabled) {
    enabled_ = enabled;
    if (enabled_ && !session_started_) {
        // enabled_ is already set here, or log_event() would drop the session event. The flag
        // stays set when collection is switched off, so switching it on again logs no second
        // start.
        session_started_ = true;
        log_event("session_start");
    }
}

void LocalAnalytics::log_event(std::string_view name, const AnalyticsParameters& parameters) {
    if (!enabled_) return;
    // A read-only run (another copy of the game owns the data folder) writes nothing there.
    if (file_.empty() && data_folder_read_only()) return;

    nlohmann::json line;
    line["event"] = std::string(name);
    // Starting from an explicit object makes an event without parameters write {} instead of null.
    // A repeated parameter name keeps the last value.
    nlohmann::json& fields = line["parameters"] = nlohmann::json::object();
    for (const AnalyticsParameter& parameter : parameters) {
        std::visit([&](const auto& value) { fields[parameter.name] = value; }, parameter.value);
    }
    line["unix_time"] =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Invalid UTF-8 in a name is replaced, never thrown on.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    const std::filesystem::path path = file();
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text << '\n';
    // Flushing first brings a buffered write error into the stream state, so the check below sees
    // it as well as a failed open.
    out.flush();
    if (!out) log("analytics: cannot append to " + path.string());
}

}  // namespace platform
