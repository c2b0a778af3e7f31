/*
 * Runs the store review flow as a game routine would, request first and launch second, and checks
 * how it ends on success and on each error. The routine waits on async handles that the services
 * system completes over later frames, so its outcome changes as the world steps. The last test
 * calls the local service directly with a result that no request produced.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/routine.h"
#include "platform/services/review.h"
#include "platform/services/services.h"
#include "test_world.h"

namespace {

// The game's review routine: request, then launch with the result, then end; an error ends it
// silently.
class ReviewAsker : public platform::Behaviour {
    BOROUGH_COMPONENT(ReviewAsker)
public:
    // Stays "running" until the routine reaches one of its three ends.
    std::string outcome = "running";

    platform::Routine ask() {
        platform::ReviewService& service = platform::review();
        const auto request = service.request_review_flow();
        co_await platform::wait_until_done(*request);
        // The error is checked before result is read, as a failed request has none to launch with.
        if (request->has_error()) {
            outcome = "ended after request error";
            co_return;
        }
        const auto launch = service.launch_review_flow(request->result());
        co_await platform::wait_until_done(*launch);
        outcome = launch->has_error() ? "ended after launch error" : "launched";
    }
};

// One scripted run: which step fails, how the routine should end and how many launches the service
// should count.
struct Case {
    const char* name;
    bool fail_request;
    bool fail_launch;
    const char* outcome;
    int launches;
};

}  // namespace

TEST(Review, TheFlowEndsOnSuccessAndOnEitherErrorWithoutCrashing) {
    for (const Case c : {Case{"success", false, false, "launched", 1},
                         Case{"request error", true, false, "ended after request error", 0},
                         Case{"launch error", false, true, "ended after launch error", 1}}) {
        SCOPED_TRACE(c.name);
        test_support::TestWorld world;
        platform::ServicesSystem services;
        world.engine().add_system(services);
        auto owned = std::make_unique<platform::LocalReviewService>();
        // Kept because set_review takes the ownership; the counters are read through it until
        // reset_services.
        platform::LocalReviewService& review = *owned;
        if (c.fail_request) review.fail_next_request();
        if (c.fail_launch) review.fail_next_launch();
        platform::set_review(std::move(owned));

        ReviewAsker& asker = world.create("missions").add_component<ReviewAsker>();
        asker.start_routine(asker.ask());
        // The routine has run up to its first wait, and the request must not be done yet.
        EXPECT_EQ(asker.outcome, "running") << "the request finished inside the call";
        // Four frames leave room for the request and the launch to finish one after the other.
        world.step(4);
        EXPECT_EQ(asker.outcome, c.outcome);
        EXPECT_EQ(review.requests(), 1);
        // A failed launch still counts as one, while a failed request never gets that far.
        EXPECT_EQ(review.launches(), c.launches);
        EXPECT_EQ(asker.running_routine_count(), 0);
        EXPECT_EQ(world.log().count_containing("review flow requested"), 1);
        // The launch line is logged on success alone, unlike the launch count.
        EXPECT_EQ(world.log().count_containing("review flow launched"),
                  c.fail_request || c.fail_launch ? 0 : 1);
        platform::reset_services();
    }
}

TEST(Review, OnlyTheResultOfASuccessfulRequestCanBeLaunched) {
    platform::LocalReviewService review;
    // This info was made by hand, so the service must refuse it. The refusal arrives as an error
    // on the handle after an update.
    const auto launch = review.launch_review_flow(platform::ReviewInfo{42});
    review.update();
    ASSERT_TRUE(launch->is_done());
    EXPECT_TRUE(launch->has_error());
}
