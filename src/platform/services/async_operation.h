#pragma once
// The result of a service request that finishes on a later frame (the analytics dependency check,
// the review flow). Callers hold it as shared_ptr<const AsyncOperation<T>> and poll is_done() once per
// frame, or wait on it in a routine with WaitUntilDone; the service keeps the other reference and
// completes it from its per-frame update, on the main thread.

#include <memory>
#include <string>
#include <utility>

namespace platform {

template <class T>
class AsyncOperation {
public:
    bool is_done() const { return done_; }
    // Only meaningful once done. An operation that failed has a non-empty error text.
    bool has_error() const { return done_ && !error_.empty(); }
    const std::string& error() const { return error_; }
    // The value of a successful operation; the default value until then and after a failure.
    const T& result() const { return result_; }

    // --- the service's side. A second completion is ignored: the first outcome stands.
    void complete(T result) {
        if (done_) return;
        result_ = std::move(result);
        done_ = true;
    }
    void fail(std::string error) {
        if (done_) return;
        error_ = error.empty() ? std::string("failed") : std::move(error);
        done_ = true;
    }

private:
    T result_{};
    std::string error_;
    bool done_ = false;
};

template <class T>
using AsyncHandle = std::shared_ptr<const AsyncOperation<T>>;

}  // namespace platform
