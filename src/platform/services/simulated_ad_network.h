#pragma once
// The local ad service: a simulated network that fills loads by the settings' rule after the
// settings' latency, runs full-screen adverts for the settings' length, and raises the same events a
// real network would, all on the main thread from update(). Deterministic under its seed: the same
// calls and update steps give the same fills and the same events.
//
// While a full-screen advert runs, showing() describes it for the frontend's overlay (what, seconds
// left); close_showing_advert() is the overlay's close control. An advert that runs to the end
// completes: rewarded kinds raise earned, then closed. Closing early raises closed only.
//
// Tests use the same class with its scripting: zero latency or always-fill settings,
// fail_next_load(), set_loaded(), complete_showing_advert(), and the call log.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/random.h"
#include "platform/services/ads.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/simulated_ad_settings.h"

namespace platform {

struct ShowingAdvert {
    AdvertKind kind = AdvertKind::interstitial;
    float seconds_total = 0.0f;
    float seconds_left = 0.0f;  // counts down in real time; 0 once it has run to the end
    bool pays = false;          // a rewarded kind: earned is raised if it runs to the end
};

// A banner or native view as the frontend draws it.
struct AdViewState {
    enum class Type { banner, native };
    Type type = Type::banner;
    AdPosition position = AdPosition::top_center;
    AdViewRect rect;
    Vec4 background_colour{0.0f, 0.0f, 0.0f, 0.0f};
    bool loaded = false;
};

class SimulatedAdNetwork final : public AdService {
public:
    explicit SimulatedAdNetwork(SimulatedAdSettings settings = {});
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // --- AdService
    void set_build_configuration(const AdBuildConfiguration& configuration) override;
    void initialize() override;
    bool is_initialized() const override { return initialized_; }
    void set_privacy(const AdPrivacy& privacy) override;
    const AdPrivacy& privacy() const override { return privacy_; }
    void set_personal_data_consent(bool consent) override;
    std::string_view log_tag() const override;
    std::unique_ptr<BannerView> create_banner(AdPosition position) override;
    std::unique_ptr<NativeView> create_native(AdPosition position, AdViewRect rect) override;
    FullScreenAdvert& advert(AdvertKind kind) override;
    void update(float real_seconds) override;

    // --- settings. Changing them affects loads started afterwards; the generator is reseeded only by
    // reseed().
    const SimulatedAdSettings& settings() const { return settings_; }
    void set_settings(const SimulatedAdSettings& settings);
    void set_fill_mode(AdFillMode mode) { settings_.mode = mode; }
    void reseed(std::uint32_t seed) { random_.reseed(seed); }
    const AdBuildConfiguration& build_configuration() const { return configuration_; }

    // --- the frontend's overlay
    std::optional<ShowingAdvert> showing() const;
    // The close control. Before the end a rewarded advert pays nothing. No advert showing: nothing.
    void close_showing_advert();
    // Visible views, in creation order.
    std::vector<AdViewState> visible_views() const;

    // --- scripting for tests
    // The next `count` loads (of any kind or view) fail with no fill, whatever the mode.
    void fail_next_load(int count = 1);
    // Puts the advert straight into the loaded (or empty) state, with no event; a load in flight is
    // dropped.
    void set_loaded(AdvertKind kind, bool loaded);
    // Finishes every load in flight now; their events are raised at the next update.
    void finish_pending_loads();
    // Runs the showing advert to its end now (earned for rewarded kinds, then closed, at the next update).
    void complete_showing_advert();
    // Raises everything queued, without advancing time.
    void pump() { update(0.0f); }
    // One entry per call the game made, e.g. "initialize", "rewarded.load", "rewarded.show",
    // "privacy consent=1 ccpa_opt_out=0 child_directed=0", "banner.create top_center".
    const std::vector<std::string>& call_log() const { return calls_; }
    void clear_call_log() { calls_.clear(); }
    double now() const { return now_; }

private:
    class Advert;
    class Banner;
    class Native;
    struct ViewRegistry;

    // A load's outcome is drawn when it starts, so the draws follow the order of the calls only.
    bool draw_fill();
    void record(std::string call);
    void queue(std::function<void()> event) { events_.post(std::move(event)); }
    void complete(Advert& advert);

    SimulatedAdSettings settings_;
    Random random_;
    AdBuildConfiguration configuration_;
    AdPrivacy privacy_;
    bool initialized_ = false;
    int forced_failures_ = 0;
    double now_ = 0.0;  // real seconds since creation, advanced by update()
    std::uint64_t update_count_ = 0;
    std::array<std::unique_ptr<Advert>, k_advert_kind_count> adverts_;
    Advert* showing_ = nullptr;
    std::shared_ptr<ViewRegistry> views_;  // shared with the views, which may outlive the network
    MainThreadQueue events_;
    std::vector<std::string> calls_;
};

}  // namespace platform
