#pragma once
// The process-wide services the game reaches: ads, analytics, in-app review and links. The app picks
// the implementations at start-up; until it does, each accessor gives the local one (the simulated ad
// network with default settings, the local analytics sink, the logging review, and a link opener
// with no addresses). They live for the whole process, across scene loads, so the game's one-time
// subscriptions on the shared advert objects stay valid.
//
// Events and completions are delivered on the main thread by ServicesSystem's begin_frame: add it to
// the engine once.

#include <memory>

#include "platform/core/engine_system.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/link_opener.h"
#include "platform/services/review.h"

namespace platform {

AdService& ads();
Analytics& analytics();
ReviewService& review();
LinkOpener& links();

// Each replaces the current service (a null argument restores the local default). References from
// earlier calls must not be used afterwards; tests install fresh services per test.
void set_ads(std::unique_ptr<AdService> service);
void set_analytics(std::unique_ptr<Analytics> service);
void set_review(std::unique_ptr<ReviewService> service);
void set_links(std::unique_ptr<LinkOpener> opener);

// Drops every installed service; the accessors make fresh local ones on next use.
void reset_services();

// Delivers the services' queued events at the start of each frame, before any game code runs, with
// the frame's unscaled time (adverts run in real time, also while a panel has frozen the game).
class ServicesSystem final : public EngineSystem {
public:
    void begin_frame() override;
};

}  // namespace platform
