/*
 * Settles each request's or launch's outcome partly at the call and delivers it from update() on a
 * later frame. Successful requests put their token in issued_, and a launch is accepted only with
 * a token found there, so a request must have completed before its result can be launched.
 */
#include "platform/services/review.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/log/log.h"
#include "platform/services/detail/frame_stamp.h"

namespace platform {

AsyncHandle<ReviewInfo> LocalReviewService::request_review_flow() {
    ++requests_;
    log("review: review flow requested");
    auto operation = std::make_shared<AsyncOperation<ReviewInfo>>();
    requests_pending_.push_back(
        PendingRequest{operation, detail::frame_stamp(updates_), std::move(request_error_)});
    // The scripted error applies to one request only; clear() is needed because a moved-from
    // string has an unspecified value.
    request_error_.clear();
    return operation;
}

AsyncHandle<bool> LocalReviewService::launch_review_flow(const ReviewInfo& info) {
    ++launches_;
    auto operation = std::make_shared<AsyncOperation<bool>>();
    std::string error = std::move(launch_error_);
    launch_error_.clear();
    // A scripted error takes precedence over the token check. Tokens start at 1, so a default
    // ReviewInfo, which is what result() holds before completion or after a failure, is turned
    // down here.
    if (error.empty() && std::find(issued_.begin(), issued_.end(), info.token) == issued_.end()) {
        error = "not the result of a review request";
    }
    if (error.empty()) log("review: review flow launched (nothing is shown locally)");
    launches_pending_.push_back(PendingLaunch{operation, detail::frame_stamp(updates_), std::move(error)});
    return operation;
}

void LocalReviewService::update() {
    ++updates_;
    const std::int64_t now = detail::frame_stamp(updates_);
    std::erase_if(requests_pending_, [&](PendingRequest& pending) {
        if (pending.stamp >= now) return false;
        if (!pending.error.empty()) {
            pending.operation->fail(std::move(pending.error));
        } else {
            // The token is made on completion, not at the request, so failed requests use none up.
            const std::uint64_t token = next_token_++;
            issued_.push_back(token);
            pending.operation->complete(ReviewInfo{token});
        }
        return true;
    });
    std::erase_if(launches_pending_, [&](PendingLaunch& pending) {
        if (pending.stamp >= now) return false;
        if (!pending.error.empty()) {
            pending.operation->fail(std::move(pending.error));
        } else {
            pending.operation->complete(true);
        }
        return true;
    });
}

}  // namespace platform
