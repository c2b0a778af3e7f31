/*
 * Holds one owning slot per service behind the free functions. An accessor fills an empty slot
 * with the local default, a setter replaces the slot's content, and begin_frame() updates
 * whichever services exist.
 */
#include "platform/services/services.h"

#include <utility>

#include "platform/core/time.h"
#include "platform/services/simulated_ad_network.h"

namespace platform {
namespace {

struct Installed {
    std::unique_ptr<AdService> ads;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<ReviewService> review;
    std::unique_ptr<LinkOpener> links;
};

// Built on the first call, so it can be used during static initialisation of other files.
Installed& installed() {
    static Installed services;
    return services;
}

}  // namespace

AdService& ads() {
    auto& slot = installed().ads;
    if (!slot) slot = std::make_unique<SimulatedAdNetwork>();
    return *slot;
}

Analytics& analytics() {
    auto& slot = installed().analytics;
    if (!slot) slot = std::make_unique<LocalAnalytics>();
    return *slot;
}

ReviewService& review() {
    auto& slot = installed().review;
    if (!slot) slot = std::make_unique<LocalReviewService>();
    return *slot;
}

LinkOpener& links() {
    auto& slot = installed().links;
    // With empty settings this opener refuses every link until set_links() installs another.
    if (!slot) slot = std::make_unique<LinkOpener>(LinkSettings{});
    return *slot;
}

void set_ads(std::unique_ptr<AdService> service) {
    installed().ads = std::move(service);
}

void set_analytics(std::unique_ptr<Analytics> service) {
    installed().analytics = std::move(service);
}

void set_review(std::unique_ptr<ReviewService> service) {
    installed().review = std::move(service);
}

void set_links(std::unique_ptr<LinkOpener> opener) {
    installed().links = std::move(opener);
}

void reset_services() {
    // The assignment destroys the old services, which ends the life of any reference an accessor
    // returned.
    installed() = Installed{};
}

void ServicesSystem::begin_frame() {
    Installed& services = installed();
    // Reads the slots directly, because ads() and the other accessors would create services nobody
    // has asked for yet.
    if (services.ads) services.ads->update(unscaled_delta_time());
    if (services.analytics) services.analytics->update();
    if (services.review) services.review->update();
}

}  // namespace platform
