#pragma once
// In-app review: ask for a review flow, then launch it with what the request gave. Both finish on a
// later frame. Whether a review sheet appears is the service's decision; a caller treats an error as
// the end of the flow and says nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/async_operation.h"

namespace platform {

// Opaque: only a successful request's result may be launched.
struct ReviewInfo {
    std::uint64_t token = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;

    virtual AsyncHandle<ReviewInfo> request_review_flow() = 0;
    // The result is true once the flow has ended (shown or not).
    virtual AsyncHandle<bool> launch_review_flow(const ReviewInfo& info) = 0;

    // Main thread, once per frame: completes the requests of earlier frames.
    virtual void update() = 0;
};

// The local service: logs each request and launch and shows nothing. Tests script failures.
class LocalReviewService final : public ReviewService {
public:
    AsyncHandle<ReviewInfo> request_review_flow() override;
    AsyncHandle<bool> launch_review_flow(const ReviewInfo& info) override;
    void update() override;

    // The next request (or launch) fails with `error` instead of succeeding.
    void fail_next_request(std::string error = "review unavailable") { request_error_ = std::move(error); }
    void fail_next_launch(std::string error = "launch failed") { launch_error_ = std::move(error); }
    int requests() const { return requests_; }
    int launches() const { return launches_; }

private:
    struct PendingRequest {
        std::shared_ptr<AsyncOperation<ReviewInfo>> operation;
        std::int64_t stamp = 0;
        std::string error;
    };
    struct PendingLaunch {
        std::shared_ptr<AsyncOperation<bool>> operation;
        std::int64_t stamp = 0;
        std::string error;
    };

    std::vector<PendingRequest> requests_pending_;
    std::vector<PendingLaunch> launches_pending_;
    std::vector<std::uint64_t> issued_;  // tokens of successful requests
    std::string request_error_;
    std::string launch_error_;
    std::uint64_t next_token_ = 1;
    std::int64_t updates_ = 0;
    int requests_ = 0;
    int launches_ = 0;
};

}  // namespace platform
