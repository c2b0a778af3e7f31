#pragma once
// The ad service as the game sees it: set-up with build configuration and privacy flags, banner and
// native views, and one shared object per full-screen advert kind.
//
// Every call returns at once. Everything the service reports (loaded, failed, opened, closed, reward
// earned) is an event raised later on the main thread, when the services deliver their queued events
// at the start of a frame; never inside the call that caused it. A handler may therefore subscribe
// right after the call that triggers its event and still hear it.
//
// The full-screen advert objects belong to the service and outlive scenes: subscribe to them once per
// process. Views are owned by the caller; destroying one drops its events that have not been raised.

#include <memory>
#include <string>
#include <string_view>

#include "platform/math/types.h"
#include "platform/services/listener_list.h"

namespace platform {

enum class AdErrorCode {
    no_fill,          // the network had no advert to give
    not_initialized,  // a load before initialize()
    not_loaded,       // a show with nothing loaded
    already_showing,  // a show while another full-screen advert is on screen
    network_error,
};

struct AdError {
    AdErrorCode code = AdErrorCode::network_error;
    std::string message;

    // The text the game writes after "... with error: ", e.g. "3 (no fill)".
    std::string text() const;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdBuildConfiguration {
    bool adaptive_banners = true;
};

// What the player agreed to. Consent comes from the stored consent answer (privacy_from_stored_answer),
// never assumed.
struct AdPrivacy {
    bool personal_data_consent = false;
    bool ccpa_opt_out = false;
    bool child_directed = false;
};

// consent = the stored "gdpr" answer is non-empty; CCPA opt-out and child-directed are false.
AdPrivacy privacy_from_stored_answer();

enum class AdPosition {
    top_center,
    top_left,
    top_right,
    center_left,
    center,
    center_right,
    bottom_left,
    bottom_center,
    bottom_right,
};
std::string_view ad_position_name(AdPosition position);

// Pixels, at the view's anchor position.
struct AdViewRect {
    int x_offset = 0;
    int y_offset = 0;
    int width = 0;
    int height = 0;
};

// The standard banner, 320 x 50.
inline constexpr int k_banner_width = 320;
inline constexpr int k_banner_height = 50;

class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void load() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool is_loaded() const = 0;
    virtual bool is_visible() const = 0;
    virtual AdPosition position() const = 0;
    virtual AdViewRect rect() const = 0;
    // A one-line JSON object describing the view, for the log.
    virtual std::string description() const = 0;

    ListenerList<> loaded;
    ListenerList<const AdError&> load_failed;
    ListenerList<> opened;  // the player tapped it
    ListenerList<const AdError&> open_failed;
    ListenerList<> closed;
};

class NativeView {
public:
    virtual ~NativeView() = default;

    // Views start loading when created; load() asks again (after a failure).
    virtual void load() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Red, green, blue, alpha in [0, 1].
    virtual void set_background_colour(Vec4 rgba) = 0;
    virtual Vec4 background_colour() const = 0;
    virtual bool is_loaded() const = 0;
    virtual bool is_visible() const = 0;
    virtual AdPosition position() const = 0;
    virtual AdViewRect rect() const = 0;

    ListenerList<> loaded;
    ListenerList<const AdError&> load_failed;
};

enum class AdvertKind { interstitial, rewarded, rewarded_interstitial, app_open };
inline constexpr int k_advert_kind_count = 4;
std::string_view advert_kind_name(AdvertKind kind);
// Rewarded kinds raise `earned` when watched to the end.
bool advert_kind_pays(AdvertKind kind);

class FullScreenAdvert {
public:
    virtual ~FullScreenAdvert() = default;

    virtual AdvertKind kind() const = 0;
    // Loading or already loaded: nothing more happens (no second set of events).
    virtual void load() = 0;
    // Shows the loaded advert. Nothing loaded, or another advert on screen: open_failed is raised.
    virtual void show() = 0;
    // True exactly while an advert is loaded and not yet shown: a show consumes it at once.
    virtual bool is_loaded() const = 0;

    ListenerList<> loaded;
    ListenerList<const AdError&> load_failed;
    ListenerList<> opened;
    ListenerList<const AdError&> open_failed;
    ListenerList<> closed;
    // Rewarded kinds only, raised before `closed` when the advert was watched to the end.
    ListenerList<const AdReward&> earned;
};

class AdService {
public:
    virtual ~AdService() = default;

    virtual void set_build_configuration(const AdBuildConfiguration& configuration) = 0;
    virtual void initialize() = 0;
    virtual bool is_initialized() const = 0;
    virtual void set_privacy(const AdPrivacy& privacy) = 0;
    virtual const AdPrivacy& privacy() const = 0;
    // The consent button: changes only the consent flag.
    virtual void set_personal_data_consent(bool consent) = 0;

    // Put before the game's own log texts, with nothing between.
    virtual std::string_view log_tag() const = 0;

    // A standard-size banner at `position`.
    virtual std::unique_ptr<BannerView> create_banner(AdPosition position) = 0;
    virtual std::unique_ptr<NativeView> create_native(AdPosition position, AdViewRect rect) = 0;

    virtual FullScreenAdvert& advert(AdvertKind kind) = 0;
    FullScreenAdvert& interstitial() { return advert(AdvertKind::interstitial); }
    FullScreenAdvert& rewarded() { return advert(AdvertKind::rewarded); }
    FullScreenAdvert& rewarded_interstitial() { return advert(AdvertKind::rewarded_interstitial); }
    FullScreenAdvert& app_open() { return advert(AdvertKind::app_open); }

    // Main thread, once per frame (the services' engine system does it): advances the service by
    // `real_seconds` of unscaled time, then raises every queued event.
    virtual void update(float real_seconds) = 0;
};

}  // namespace platform
