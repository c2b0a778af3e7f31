/*
 * Turns load and show calls into delayed events. A load draws its outcome and due time at once;
 * update() then moves the clock, settles loads that are due, counts down the showing advert and,
 * last of all, drains the event queue. Listeners therefore run from that drain, not inside the
 * loops over adverts and views, so a listener may create or destroy views. The network owns its
 * full-screen adverts for its whole life, while banners and native views belong to the caller and
 * are reached through a shared registry. A load asked for before initialize() fails.
 */
#include "platform/services/simulated_ad_network.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

// The call log is for tests and debugging; a long run keeps only the recent part.
constexpr std::size_t k_call_log_limit = 4096;

AdError error_of(AdErrorCode code, std::string message = {}) {
    return AdError{code, std::move(message)};
}

}  // namespace

// Named rather than anonymous: the network's nested classes hold these.
namespace simulated_ads {

// A load goes from empty to loading, then to loaded, or back to empty when it fails. A new load
// starts only from empty, so a repeated load() is logged but has no other effect.
enum class LoadState { empty, loading, loaded };

// What the network needs of a view: its drawing state, its load in flight and its two load events.
struct ViewCore {
    std::uint64_t id = 0;
    AdViewState state;
    bool visible = false;
    LoadState load = LoadState::empty;
    // The outcome is fixed when the load starts and stays hidden here until the load comes due.
    bool fills = false;
    double due = 0.0;
    // Both pointers lead to event lists inside the view object itself, so they are valid only
    // while that view lives. Queued events find the view by id before they use them.
    ListenerList<>* loaded = nullptr;
    ListenerList<const AdError&>* load_failed = nullptr;
};

}  // namespace simulated_ads

using simulated_ads::LoadState;
using simulated_ads::ViewCore;

// ------------------------------------------------------------------------------------ full-screen adverts

class SimulatedAdNetwork::Advert final : public FullScreenAdvert {
public:
    Advert(SimulatedAdNetwork& network, AdvertKind kind) : network_(network), kind_(kind) {}

    AdvertKind kind() const override { return kind_; }
    bool is_loaded() const override { return state == LoadState::loaded; }

    void load() override {
        network_.record(std::string(advert_kind_name(kind_)) + ".load");
        if (state != LoadState::empty) return;
        if (!network_.initialized_) {
            // The state stays empty, so the same advert can be loaded again once initialize() has
            // been called.
            network_.queue([this] { load_failed.raise(error_of(AdErrorCode::not_initialized)); });
            return;
        }
        state = LoadState::loading;
        fills = network_.draw_fill();
        // The due time is absolute: a load at now_ = 2.0 with a latency of 1.0 is due at 3.0, and
        // a later change of the latency does not move it.
        due = network_.now_ + network_.settings_.load_latency_seconds;
    }

    // Failures are queued like successes, so the caller hears of them at a drain. The loaded check
    // comes first: showing the running advert a second time reports not_loaded, unless it was
    // loaded again meanwhile, in which case it reports already_showing.
    void show() override {
        network_.record(std::string(advert_kind_name(kind_)) + ".show");
        if (state != LoadState::loaded) {
            network_.queue([this] { open_failed.raise(error_of(AdErrorCode::not_loaded)); });
            return;
        }
        if (network_.showing_ != nullptr) {
            network_.queue([this] { open_failed.raise(error_of(AdErrorCode::already_showing)); });
            return;
        }
        // Each show uses up its load. Emptying the state here also lets the next load start while
        // this advert is still running.
        state = LoadState::empty;
        network_.showing_ = this;
        // The length is copied from the settings now, so set_settings() does not stretch or
        // shorten a running advert.
        seconds_total = network_.settings_.advert_seconds;
        seconds_left = seconds_total;
        shown_at_update = network_.update_count_;
        network_.queue([this] { opened.raise(); });
    }

    // A load in flight that is due by `now` ends now; its event waits in the queue.
    void finish_load_if_due(double now) {
        // A due time equal to now counts as due. With zero latency a load therefore ends at the
        // next update, even one with a step of 0.
        if (state != LoadState::loading || due > now) return;
        if (fills) {
            state = LoadState::loaded;
            network_.queue([this] { loaded.raise(); });
        } else {
            state = LoadState::empty;
            network_.queue([this] { load_failed.raise(error_of(AdErrorCode::no_fill)); });
        }
    }

    LoadState state = LoadState::empty;
    bool fills = false;
    double due = 0.0;
    float seconds_total = 0.0f;
    float seconds_left = 0.0f;
    std::uint64_t shown_at_update = 0;

private:
    SimulatedAdNetwork& network_;
    AdvertKind kind_;
};

// ------------------------------------------------------------------------------------------------ views

// Shared by the network and its views: a view destroyed first leaves the list, a network destroyed
// first leaves its views inert.
struct SimulatedAdNetwork::ViewRegistry {
    // Set to null by the network's destructor; start_load() tests it because a view may still be
    // used after that.
    SimulatedAdNetwork* network = nullptr;
    std::vector<ViewCore*> views;  // creation order
    // Ids only rise and are not reused, so an event queued for a destroyed view cannot reach a
    // newer view that happens to occupy the same address.
    std::uint64_t next_id = 1;

    ViewCore* find(std::uint64_t id) const {
        for (ViewCore* view : views) {
            if (view->id == id) return view;
        }
        return nullptr;
    }
    void add(ViewCore& view) {
        view.id = next_id++;
        views.push_back(&view);
    }
    void remove(const ViewCore& view) { std::erase(views, &view); }

    // The shared load path of both view types; `what` is only the prefix for the call log. A
    // loaded view does not go back to empty, so further loads on it are ignored, while a failed
    // one may be loaded again.
    void start_load(ViewCore& view, std::string_view what) {
        if (network == nullptr) return;
        network->record(std::string(what) + ".load");
        if (view.load != LoadState::empty) return;
        if (!network->initialized_) {
            const std::uint64_t id = view.id;
            // Captures the id and not the view, which its owner may destroy before the queue is
            // drained; find() then returns null and the event is dropped. The raw registry pointer
            // holds because the network keeps the registry alive and clears the queue in its
            // destructor.
            network->queue([this, id] {
                if (ViewCore* v = find(id)) v->load_failed->raise(error_of(AdErrorCode::not_initialized));
            });
            return;
        }
        view.load = LoadState::loading;
        view.fills = network->draw_fill();
        view.due = network->now_ + network->settings_.load_latency_seconds;
    }

    // Called only from the network's own loops, so `network` needs no null test here.
    void finish_load_if_due(ViewCore& view, double now) {
        if (view.load != LoadState::loading || view.due > now) return;
        const std::uint64_t id = view.id;
        if (view.fills) {
            view.load = LoadState::loaded;
            // Mirrors the load state into the copy that visible_views() hands to the frontend,
            // which does not see ViewCore.
            view.state.loaded = true;
            network->queue([this, id] {
                if (ViewCore* v = find(id)) v->loaded->raise();
            });
        } else {
            view.load = LoadState::empty;
            network->queue([this, id] {
                if (ViewCore* v = find(id)) v->load_failed->raise(error_of(AdErrorCode::no_fill));
            });
        }
    }
};

// Registers its core for its whole lifetime. The registry keeps the core's address, so the object
// must stay where it was built. Nothing is loaded until load() is called.
class SimulatedAdNetwork::Banner final : public BannerView {
public:
    Banner(std::shared_ptr<ViewRegistry> registry, AdPosition position) : registry_(std::move(registry)) {
        core_.state.type = AdViewState::Type::banner;
        core_.state.position = position;
        core_.state.rect = AdViewRect{0, 0, k_banner_width, k_banner_height};
        core_.loaded = &loaded;
        core_.load_failed = &load_failed;
        registry_->add(core_);
    }
    // Runs before the core and the inherited event lists are destroyed, so the registry holds no
    // pointer to a dead view.
    ~Banner() override { registry_->remove(core_); }

    void load() override { registry_->start_load(core_, "banner"); }
    void show() override { core_.visible = true; }
    void hide() override { core_.visible = false; }
    bool is_loaded() const override { return core_.load == LoadState::loaded; }
    bool is_visible() const override { return core_.visible; }
    AdPosition position() const override { return core_.state.position; }
    AdViewRect rect() const override { return core_.state.rect; }

    std::string description() const override {
        const nlohmann::json json = {
            {"type", "banner"},
            {"position", ad_position_name(core_.state.position)},
            {"width", core_.state.rect.width},
            {"height", core_.state.rect.height},
            {"loaded", is_loaded()},
            {"visible", core_.visible},
        };
        return json.dump();
    }

private:
    std::shared_ptr<ViewRegistry> registry_;
    ViewCore core_;
};

// Works as Banner does, with a caller-chosen rectangle and a background colour, but starts its
// first load by itself.
class SimulatedAdNetwork::Native final : public NativeView {
public:
    Native(std::shared_ptr<ViewRegistry> registry, AdPosition position, AdViewRect rect)
        : registry_(std::move(registry)) {
        core_.state.type = AdViewState::Type::native;
        core_.state.position = position;
        core_.state.rect = rect;
        core_.loaded = &loaded;
        core_.load_failed = &load_failed;
        registry_->add(core_);
        // Registration has to come first, since it assigns the id that a queued event needs. The
        // event waits for a drain, so listeners added right after create_native() still receive
        // it.
        registry_->start_load(core_, "native");
    }
    ~Native() override { registry_->remove(core_); }

    void load() override { registry_->start_load(core_, "native"); }
    void show() override { core_.visible = true; }
    void hide() override { core_.visible = false; }
    void set_background_colour(Vec4 rgba) override { core_.state.background_colour = rgba; }
    Vec4 background_colour() const override { return core_.state.background_colour; }
    bool is_loaded() const override { return core_.load == LoadState::loaded; }
    bool is_visible() const override { return core_.visible; }
    AdPosition position() const override { return core_.state.position; }
    AdViewRect rect() const override { return core_.state.rect; }

private:
    std::shared_ptr<ViewRegistry> registry_;
    ViewCore core_;
};

// ------------------------------------------------------------------------------------------------ network

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings)
    : settings_(sanitized(std::move(settings))),
      random_(settings_.seed),
      views_(std::make_shared<ViewRegistry>()) {
    // The member order matters above: settings_ is declared before random_, so the seed is read
    // from settings that are already set.
    views_->network = this;
    for (int i = 0; i < k_advert_kind_count; ++i) {
        // Each advert sits at the index of its kind's numeric value, which advert() and
        // set_loaded() rely on.
        adverts_[i] = std::make_unique<Advert>(*this, static_cast<AdvertKind>(i));
    }
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // Queued events hold raw pointers to adverts and to the registry, so they are dropped before
    // those members are destroyed. Views that outlive the network then find a null network and
    // ignore load().
    events_.clear();
    views_->network = nullptr;
}

void SimulatedAdNetwork::set_build_configuration(const AdBuildConfiguration& configuration) {
    configuration_ = configuration;
    record(std::string("configure adaptive_banners=") + (configuration.adaptive_banners ? "1" : "0"));
}

void SimulatedAdNetwork::initialize() {
    record("initialize");
    initialized_ = true;
}

// Consent and the other flags are stored and logged, but they play no part in whether a load
// fills.
void SimulatedAdNetwork::set_privacy(const AdPrivacy& privacy) {
    privacy_ = privacy;
    record(std::string("privacy consent=") + (privacy.personal_data_consent ? "1" : "0") + " ccpa_opt_out=" +
           (privacy.ccpa_opt_out ? "1" : "0") + " child_directed=" + (privacy.child_directed ? "1" : "0"));
}

void SimulatedAdNetwork::set_personal_data_consent(bool consent) {
    privacy_.personal_data_consent = consent;
    record(std::string("privacy consent=") + (consent ? "1" : "0"));
}

std::string_view SimulatedAdNetwork::log_tag() const {
    return "[LocalAds] ";
}

std::unique_ptr<BannerView> SimulatedAdNetwork::create_banner(AdPosition position) {
    record("banner.create " + std::string(ad_position_name(position)));
    return std::make_unique<Banner>(views_, position);
}

std::unique_ptr<NativeView> SimulatedAdNetwork::create_native(AdPosition position, AdViewRect rect) {
    record("native.create " + std::string(ad_position_name(position)) + " " + std::to_string(rect.width) +
           "x" + std::to_string(rect.height));
    return std::make_unique<Native>(views_, position, rect);
}

FullScreenAdvert& SimulatedAdNetwork::advert(AdvertKind kind) {
    return *adverts_[static_cast<int>(kind)];
}

void SimulatedAdNetwork::set_settings(const SimulatedAdSettings& settings) {
    settings_ = sanitized(settings);
}

void SimulatedAdNetwork::update(float real_seconds) {
    // A negative, NaN or infinite step counts as 0. Adding NaN or infinity would spoil now_ for
    // every later load.
    const float step = std::isfinite(real_seconds) && real_seconds > 0.0f ? real_seconds : 0.0f;
    now_ += step;
    ++update_count_;

    // Loads settle before the drain below, so a load that comes due in this update also raises its
    // event in this update.
    for (auto& advert : adverts_)
        advert->finish_load_if_due(now_);
    for (ViewCore* view : views_->views)
        views_->finish_load_if_due(*view, now_);

    // An advert shown since the last update starts counting at the next one, so even a zero-length
    // advert completes in a later frame than the one that showed it.
    if (showing_ != nullptr && showing_->shown_at_update < update_count_) {
        // A long step cannot take the time below zero: 0.3 seconds left with a step of 0.5 gives
        // 0, and the advert completes.
        showing_->seconds_left = std::max(0.0f, showing_->seconds_left - step);
        if (showing_->seconds_left <= 0.0f) complete(*showing_);
    }

    events_.drain();
}

std::optional<ShowingAdvert> SimulatedAdNetwork::showing() const {
    if (showing_ == nullptr) return std::nullopt;
    return ShowingAdvert{showing_->kind(), showing_->seconds_total, showing_->seconds_left,
                         advert_kind_pays(showing_->kind())};
}

// The slot is freed at once but the event is queued, so another loaded advert may be shown before
// this one's closed event is raised.
void SimulatedAdNetwork::close_showing_advert() {
    if (showing_ == nullptr) return;
    record(std::string(advert_kind_name(showing_->kind())) + ".close");
    Advert* advert = showing_;
    showing_ = nullptr;
    queue([advert] { advert->closed.raise(); });
}

// Also reached from complete_showing_advert(), so it sets the remaining time to 0 itself. The
// captured pointer stays good because adverts live as long as the network.
void SimulatedAdNetwork::complete(Advert& advert) {
    showing_ = nullptr;
    advert.seconds_left = 0.0f;
    Advert* target = &advert;
    if (advert_kind_pays(advert.kind())) {
        // The reward comes from the settings at completion, not from those in force when the
        // advert was shown.
        AdReward reward{settings_.reward_label, settings_.reward_amount};
        queue([target, reward] { target->earned.raise(reward); });
    }
    queue([target] { target->closed.raise(); });
}

// Visibility and loading are independent: a view shown before its load ends is listed too, with
// loaded set to false.
std::vector<AdViewState> SimulatedAdNetwork::visible_views() const {
    std::vector<AdViewState> out;
    for (const ViewCore* view : views_->views) {
        if (view->visible) out.push_back(view->state);
    }
    return out;
}

// Counts add up, so calls with 1 and 2 fail the next three loads; a negative count adds nothing.
// Only loads that really start use one up, not those ignored or refused before initialize().
void SimulatedAdNetwork::fail_next_load(int count) {
    forced_failures_ += std::max(count, 0);
}

void SimulatedAdNetwork::set_loaded(AdvertKind kind, bool loaded) {
    // finish_load_if_due() acts only on the loading state, so overwriting it is enough to cancel a
    // load in flight.
    adverts_[static_cast<int>(kind)]->state = loaded ? LoadState::loaded : LoadState::empty;
}

void SimulatedAdNetwork::finish_pending_loads() {
    // Infinity passes the due test for any finite due time, so the loads end without moving now_.
    constexpr double k_forever = std::numeric_limits<double>::infinity();
    for (auto& advert : adverts_)
        advert->finish_load_if_due(k_forever);
    for (ViewCore* view : views_->views)
        views_->finish_load_if_due(*view, k_forever);
}

void SimulatedAdNetwork::complete_showing_advert() {
    if (showing_ != nullptr) complete(*showing_);
}

bool SimulatedAdNetwork::draw_fill() {
    // Forced failures come before the mode, so they work in always mode too, and they take no
    // number from the generator.
    if (forced_failures_ > 0) {
        --forced_failures_;
        return false;
    }
    switch (settings_.mode) {
        case AdFillMode::off:
            return false;
        case AdFillMode::always:
            return true;
        case AdFillMode::fill:
            break;
    }
    // Always one draw per load in fill mode, so the sequence depends on the calls alone, not the rate.
    const double unit = static_cast<double>(random_.next_bits()) / 4294967296.0;  // [0, 1)
    // The strict comparison makes both ends exact: a rate of 0 never fills and a rate of 1 always
    // does, as unit stays below 1. A draw of 2147483648 gives 0.5, which fills at a rate of 0.9.
    return unit < static_cast<double>(settings_.fill_rate);
}

void SimulatedAdNetwork::record(std::string call) {
    // At 4096 entries the oldest 2048 are dropped in one go, so the log then holds 2049 with the
    // new one. Removing a single entry would shift the whole vector on every later call.
    if (calls_.size() >= k_call_log_limit)
        calls_.erase(calls_.begin(), calls_.begin() + k_call_log_limit / 2);
    calls_.push_back(std::move(call));
}

}  // namespace platform
