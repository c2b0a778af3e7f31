/*
 * Drives the simulated advert network through its public calls and checks which events come out,
 * in what order and on which frame. Calls such as load, show and complete queue their events, and
 * a later pump or update delivers them, so the tests look at the journal both before and after
 * that step. Time moves through update, which runs down the load latency and the showing advert's
 * length. The last two tests widen the view: one runs the network inside the engine's services
 * system, the other checks how settings files are parsed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/random.h"
#include "platform/services/ads.h"
#include "platform/services/services.h"
#include "platform/services/simulated_ad_network.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/preference_store.h"
#include "temp_dir.h"
#include "test_world.h"

using platform::AdError;
using platform::AdErrorCode;
using platform::AdFillMode;
using platform::AdPosition;
using platform::AdReward;
using platform::AdvertKind;
using platform::FullScreenAdvert;
using platform::SimulatedAdNetwork;
using platform::SimulatedAdSettings;

namespace {

// Zero latency lets a load finish at the next pump with no time passed. The five-second length is
// the figure the timing tests count down from.
SimulatedAdSettings instant(AdFillMode mode = AdFillMode::always) {
    SimulatedAdSettings settings;
    settings.mode = mode;
    settings.load_latency_seconds = 0.0f;
    settings.advert_seconds = 5.0f;
    return settings;
}

// Writes every event of an advert into one journal, with the thread it arrived on.
struct Journal {
    // Both vectors grow together in note, but tests clear events alone, so threads keeps the ids
    // of earlier events too and the two indexes stop matching after a clear.
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    void note(std::string event) {
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    }
    // The handlers capture this, so the journal has to stay where it is for as long as the advert
    // can raise events.
    void watch(FullScreenAdvert& advert) {
        advert.loaded.add([this] { note("loaded"); });
        advert.load_failed.add([this](const AdError& e) { note("load_failed " + e.text()); });
        advert.opened.add([this] { note("opened"); });
        advert.open_failed.add([this](const AdError& e) { note("open_failed " + e.text()); });
        advert.closed.add([this] { note("closed"); });
        // Label and amount are joined into one string: the default reward gives "earned reward 1".
        advert.earned.add(
            [this](const AdReward& r) { note("earned " + r.label + " " + std::to_string(r.amount)); });
    }
};

// The second field is left empty, so comparing against this text also requires that the network's
// own error adds no detail to the code.
std::string error_text(AdErrorCode code) {
    return AdError{code, {}}.text();
}

}  // namespace

// Each stage is checked twice, once straight after the call and once after the pump, because game
// code calls show from its own handlers and must not be re-entered by an event.
TEST(SimulatedAds, RewardedAdvertRaisesEarnedThenClosedOnTheMainThreadAfterPumpingNeverInsideShow) {
    SimulatedAdNetwork network(instant());
    network.initialize();
    Journal journal;
    journal.watch(network.rewarded());

    network.rewarded().load();
    EXPECT_TRUE(journal.events.empty()) << "load raised an event inside the call";
    // Latency is zero, yet the event still waits for the pump.
    network.pump();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"loaded"}));

    journal.events.clear();
    network.rewarded().show();
    EXPECT_TRUE(journal.events.empty()) << "show raised an event inside the call";
    // The advert counts as showing as soon as show returns, before its opened event has been
    // delivered.
    ASSERT_TRUE(network.showing().has_value());
    EXPECT_EQ(network.showing()->kind, AdvertKind::rewarded);
    EXPECT_TRUE(network.showing()->pays);

    network.pump();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"opened"}));

    // Ends the advert without waiting out its five seconds. Earned and closed are only queued
    // here, so the journal still holds the single opened entry.
    network.complete_showing_advert();
    EXPECT_EQ(journal.events.size(), 1u) << "completion raised events inside the call";
    EXPECT_FALSE(network.showing().has_value());
    network.pump();
    // Earned comes before closed, so a closed handler can already know whether the reward was
    // paid.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"opened", "earned reward 1", "closed"}));
    // The threads were not cleared along with the events, so the loaded event is checked here as
    // well.
    for (const std::thread::id id : journal.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(SimulatedAds, AnAdvertRunsItsLengthInRealTimeAndClosingEarlyPaysNothing) {
    SimulatedAdNetwork network(instant());
    network.initialize();
    Journal journal;
    journal.watch(network.rewarded());

    network.rewarded().load();
    network.pump();
    network.rewarded().show();
    // The countdown starts at the full length: 5 - 2 leaves 3, the next 2 leave 1, and the third
    // update passes the end.
    EXPECT_FLOAT_EQ(network.showing()->seconds_left, 5.0f);
    network.update(2.0f);
    EXPECT_FLOAT_EQ(network.showing()->seconds_left, 3.0f);
    network.update(2.0f);
    // One second is left, so nothing has been paid. The opened entry also shows that update
    // delivers queued events without a separate pump.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"loaded", "opened"}));
    network.update(2.0f);
    // The same update that passes the end both clears the showing advert and delivers its closing
    // events.
    EXPECT_FALSE(network.showing().has_value());
    EXPECT_EQ(journal.events, (std::vector<std::string>{"loaded", "opened", "earned reward 1", "closed"}));

    // The overlay's close control before the end: closed, never earned.
    journal.events.clear();
    // The first advert was used up by its show, so a new one has to be loaded.
    network.rewarded().load();
    network.pump();
    network.rewarded().show();
    // Two of the five seconds pass before the close, so the advert is well short of paying.
    network.update(1.0f);
    network.update(1.0f);
    network.close_showing_advert();
    network.pump();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
}

// With no length to count down, the end could be reached before opened was delivered. A single
// update must still give opened, earned and closed in that order.
TEST(SimulatedAds, AZeroLengthAdvertCompletesAtTheNextUpdateInEventOrder) {
    SimulatedAdSettings settings = instant();
    settings.advert_seconds = 0.0f;
    SimulatedAdNetwork network(settings);
    network.initialize();
    Journal journal;
    journal.watch(network.rewarded());
    network.rewarded().load();
    network.pump();
    network.rewarded().show();
    // Even at zero length, show itself neither opens nor completes the advert as far as listeners
    // can tell.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"loaded"}));
    network.update(1.0f / 60.0f);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"loaded", "opened", "earned reward 1", "closed"}));
}

TEST(SimulatedAds, IsLoadedIsTruthfulBeforeDuringAndAfterAShow) {
    SimulatedAdSettings settings = instant();
    // A real latency is needed here, to observe the state between the load call and its
    // completion.
    settings.load_latency_seconds = 1.0f;
    SimulatedAdNetwork network(settings);
    network.initialize();
    FullScreenAdvert& rewarded = network.rewarded();
    Journal journal;
    journal.watch(rewarded);

    EXPECT_FALSE(rewarded.is_loaded());
    rewarded.show();  // nothing loaded: fails, later
    network.pump();
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"open_failed " + error_text(AdErrorCode::not_loaded)}));

    rewarded.load();
    // Two halves add up to exactly 1.0 in floating point, so the second update reaches the latency
    // with no rounding gap.
    network.update(0.5f);
    EXPECT_FALSE(rewarded.is_loaded()) << "loaded before the latency passed";
    network.update(0.5f);
    EXPECT_TRUE(rewarded.is_loaded());

    rewarded.show();
    EXPECT_FALSE(rewarded.is_loaded()) << "a shown advert is consumed at once";
    // Completing the advert must not bring the consumed one back, so is_loaded is asked again
    // after the pump.
    network.complete_showing_advert();
    network.pump();
    EXPECT_FALSE(rewarded.is_loaded());

    // One full-screen advert at a time.
    network.set_loaded(AdvertKind::interstitial, true);
    // Setting the state directly skips the load and its latency. It raises no loaded event, or the
    // exact comparison below would fail.
    network.set_loaded(AdvertKind::rewarded, true);
    // The journal watches the rewarded advert alone, so the interstitial's own opened event does
    // not appear in it.
    network.interstitial().show();
    journal.events.clear();
    rewarded.show();
    network.pump();
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"open_failed " + error_text(AdErrorCode::already_showing)}));
    EXPECT_TRUE(rewarded.is_loaded()) << "a refused show keeps the loaded advert";
}

// Both modes ignore chance, so each load has a certain outcome and the counts can be exact.
TEST(SimulatedAds, OffModeFailsEveryLoadAndAlwaysModeFillsEvery) {
    struct Case {
        AdFillMode mode;
        bool fills;
    };
    for (const Case c : {Case{AdFillMode::off, false}, Case{AdFillMode::always, true}}) {
        SCOPED_TRACE(std::string(platform::ad_fill_mode_name(c.mode)));
        SimulatedAdNetwork network(instant(c.mode));
        network.initialize();
        int loaded = 0;
        int failed = 0;
        // The kinds are numbered from zero without gaps, which lets the loop cast its index to
        // each one.
        for (int k = 0; k < platform::k_advert_kind_count; ++k) {
            FullScreenAdvert& advert = network.advert(static_cast<AdvertKind>(k));
            advert.loaded.add([&] { ++loaded; });
            advert.load_failed.add([&](const AdError& e) {
                // A refusal by mode is reported as no_fill, the same code a scripted failure
                // gives.
                EXPECT_EQ(e.code, AdErrorCode::no_fill);
                ++failed;
            });
            advert.load();
        }
        auto banner = network.create_banner(AdPosition::top_center);
        banner->loaded.add([&] { ++loaded; });
        banner->load_failed.add([&](const AdError&) { ++failed; });
        banner->load();
        auto native = network.create_native(AdPosition::center_left, {0, 0, 360, 300});
        native->loaded.add([&] { ++loaded; });
        native->load_failed.add([&](const AdError&) { ++failed; });
        // One pump delivers the results of all the requests. The native view needs no load call,
        // as creating it starts one.
        network.pump();
        // Six is one result per request: one for the banner, one for the native view and four from
        // the loop over the kinds.
        EXPECT_EQ(loaded, c.fills ? 6 : 0);
        EXPECT_EQ(failed, c.fills ? 0 : 6);
    }
}

// Always mode is used so that the failures can't come from the fill decision.
TEST(SimulatedAds, ScriptedFailuresAndLoadsBeforeInitialisationFail) {
    SimulatedAdNetwork network(instant(AdFillMode::always));
    Journal journal;
    journal.watch(network.interstitial());
    network.interstitial().load();
    network.pump();
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"load_failed " + error_text(AdErrorCode::not_initialized)}));

    network.initialize();
    journal.events.clear();
    // The scripted failure is used up by one load: the first attempt below fails and the second
    // succeeds.
    network.fail_next_load();
    network.interstitial().load();
    network.pump();
    network.interstitial().load();
    network.pump();
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"load_failed " + error_text(AdErrorCode::no_fill), "loaded"}));

    // A load while one is loaded changes nothing and raises nothing.
    journal.events.clear();
    network.interstitial().load();
    network.pump();
    EXPECT_TRUE(journal.events.empty());
    EXPECT_TRUE(network.interstitial().is_loaded());
}

// Collects one character per load, '1' for filled and '0' for not, so that whole runs can be
// compared as strings.
TEST(SimulatedAds, SeededFillIsDeterministicAndLeavesTheGameGeneratorAlone) {
    auto outcomes = [](std::uint32_t seed) {
        SimulatedAdSettings settings = instant(AdFillMode::fill);
        // An even chance makes both outcomes turn up within 64 loads, which the last two checks
        // need.
        settings.fill_rate = 0.5f;
        settings.seed = seed;
        SimulatedAdNetwork network(settings);
        network.initialize();
        std::string fills;
        FullScreenAdvert& advert = network.interstitial();
        advert.loaded.add([&] { fills += '1'; });
        advert.load_failed.add([&](const AdError&) { fills += '0'; });
        for (int i = 0; i < 64; ++i) {
            // A load on an already loaded advert raises nothing, so without this reset the string
            // would stop growing after a fill and end up shorter than 64.
            network.set_loaded(AdvertKind::interstitial, false);
            advert.load();
            network.pump();
        }
        return fills;
    };

    // Puts the game's generator in a known state. An unchanged state afterwards proves the network
    // keeps a generator of its own.
    platform::random_reseed(1234);
    const platform::Random::State before = platform::random_state();
    const std::string first = outcomes(7);
    EXPECT_EQ(platform::random_state(), before) << "the network drew from the game's generator";

    EXPECT_EQ(first.size(), 64u);
    // The same seed must repeat the whole sequence in a new network, so nothing carries over from
    // the first run.
    EXPECT_EQ(first, outcomes(7));
    EXPECT_NE(first, outcomes(8));
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
}

TEST(SimulatedAds, ConsentFollowsTheStoredAnswer) {
    // An empty data folder stands for a fresh installation, where no consent answer has been
    // stored.
    test_support::TempDir folder;
    platform::set_data_folder(folder.path());

    platform::AdPrivacy privacy = platform::privacy_from_stored_answer();
    EXPECT_FALSE(privacy.personal_data_consent) << "consent assumed on a fresh installation";
    EXPECT_FALSE(privacy.ccpa_opt_out);
    EXPECT_FALSE(privacy.child_directed);

    // Storing the answer changes the consent flag alone; the other two flags stay as they were.
    platform::preferences().set_string("gdpr", "gdpr");
    privacy = platform::privacy_from_stored_answer();
    EXPECT_TRUE(privacy.personal_data_consent);
    EXPECT_FALSE(privacy.ccpa_opt_out);
    EXPECT_FALSE(privacy.child_directed);

    SimulatedAdNetwork network;
    // Starts from default privacy so that the consent below is the one thing that changes.
    network.set_privacy(platform::AdPrivacy{});
    network.set_personal_data_consent(true);
    EXPECT_TRUE(network.privacy().personal_data_consent);
    // Setting consent alone is logged as a privacy call, and it is the latest entry.
    EXPECT_EQ(network.call_log().back(), "privacy consent=1");

    // The data folder is process-wide state, so it is put back before the temporary folder goes
    // away.
    platform::set_data_folder({});
}

// Changes made to the listener list during a raise must hold in two ways: a listener added takes
// part from the next raise, and one removed is not called even in the current one.
TEST(SimulatedAds, ListenersAddedOrRemovedWhileAnEventIsRaised) {
    SimulatedAdNetwork network(instant());
    network.initialize();
    FullScreenAdvert& advert = network.interstitial();
    std::vector<std::string> calls;
    platform::ListenerId late = 0;
    platform::ListenerId removed_by_first = 0;

    advert.loaded.add([&] {
        calls.push_back("first");
        // Zero means not added yet, so the second raise does not add another copy.
        if (late == 0) late = advert.loaded.add([&] { calls.push_back("added during raise"); });
        // On the second raise this id is already gone, and removing it again has to be harmless.
        advert.loaded.remove(removed_by_first);
    });
    removed_by_first = advert.loaded.add([&] { calls.push_back("removed during raise"); });

    advert.load();
    network.pump();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    calls.clear();
    // The advert is still loaded from the first round, and loading it again would raise nothing.
    network.set_loaded(AdvertKind::interstitial, false);
    advert.load();
    network.pump();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added during raise"}));

    // Remove tells whether the listener was there: true the first time, false the second.
    EXPECT_TRUE(advert.loaded.remove(late));
    EXPECT_FALSE(advert.loaded.remove(late));
}

TEST(SimulatedAds, ViewsLoadDescribeThemselvesAndDropTheirEventsWhenDestroyed) {
    SimulatedAdNetwork network(instant());
    network.initialize();

    auto banner = network.create_banner(AdPosition::top_center);
    int banner_loads = 0;
    banner->loaded.add([&] { ++banner_loads; });
    banner->load();
    network.pump();
    EXPECT_EQ(banner_loads, 1);
    // The description is JSON text, so it is parsed and checked by key rather than by exact
    // wording.
    const nlohmann::json description = nlohmann::json::parse(banner->description());
    EXPECT_EQ(description["position"], "top_center");
    EXPECT_EQ(description["width"], platform::k_banner_width);
    EXPECT_EQ(description["height"], platform::k_banner_height);
    EXPECT_EQ(description["loaded"], true);

    // A native view loads on its own; subscribing right after creating it still hears the event.
    auto left = network.create_native(AdPosition::center_left, {0, 0, 360, 300});
    auto right = network.create_native(AdPosition::center_right, {0, 0, 360, 300});
    int native_loads = 0;
    left->loaded.add([&] { ++native_loads; });
    right->loaded.add([&] { ++native_loads; });
    left->set_background_colour({0.5f, 0.5f, 0.5f, 1.0f});
    // The listener still points at native_loads, so a delivered event would make the count 2.
    // Destroying the view must drop its event before the pump.
    right.reset();  // destroyed with its event still queued
    network.pump();
    EXPECT_EQ(native_loads, 1);

    left->show();
    // The banner is loaded but was never shown, so the left view is the single entry.
    const std::vector<platform::AdViewState> visible = network.visible_views();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].type, platform::AdViewState::Type::native);
    EXPECT_EQ(visible[0].position, AdPosition::center_left);
    EXPECT_EQ(visible[0].rect.width, 360);
    EXPECT_EQ(visible[0].rect.height, 300);
    EXPECT_EQ(visible[0].background_colour, platform::Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    left->hide();
    EXPECT_TRUE(network.visible_views().empty());
}

// A view can be held longer than the network that made it, for example when services are torn down
// first. Its calls must then do nothing instead of reaching the destroyed network.
TEST(SimulatedAds, AViewOutlivingItsNetworkIsInert) {
    std::unique_ptr<platform::BannerView> banner;
    {
        SimulatedAdNetwork network(instant());
        network.initialize();
        banner = network.create_banner(AdPosition::top_center);
        // Leaves a load pending when the network is destroyed at the end of this block.
        banner->load();
    }
    banner->load();
    banner->show();
    EXPECT_FALSE(banner->is_loaded());
    // Destroying the view is part of the test, since that too must work without the network.
    banner.reset();
}

// Checks the path used in the game: the engine's services system, not the test, updates the
// network once per frame.
TEST(SimulatedAds, EventsArriveAtTheStartOfALaterFrameThroughTheServicesSystem) {
    test_support::TempDir folder;
    platform::set_data_folder(folder.path());
    test_support::TestWorld world;
    platform::ServicesSystem services;
    world.engine().add_system(services);
    auto owned = std::make_unique<SimulatedAdNetwork>(instant());
    // The services take ownership below, so this reference is kept for later calls. It is valid
    // until reset_services.
    SimulatedAdNetwork& network = *owned;
    platform::set_ads(std::move(owned));
    ASSERT_EQ(&platform::ads(), &network);

    network.initialize();
    // Frame counts start at zero or above, so -1 means the event has not come.
    std::int64_t loaded_frame = -1;
    std::int64_t earned_frame = -1;
    network.rewarded().loaded.add([&] { loaded_frame = platform::frame_count(); });
    network.rewarded().earned.add([&](const AdReward&) { earned_frame = platform::frame_count(); });

    network.rewarded().load();
    world.step();
    // Loaded before the first step, so the event arrives in frame 1.
    EXPECT_EQ(loaded_frame, 1);
    network.rewarded().show();
    const std::int64_t shown_frame = platform::frame_count();
    // 4.9 seconds stay under the five-second length; the further 0.2 bring the total to 5.1 and
    // pass it.
    world.run_for(4.9f);
    EXPECT_EQ(earned_frame, -1) << "paid before the advert's five seconds";
    world.run_for(0.2f);
    EXPECT_GT(earned_frame, shown_frame);

    platform::reset_services();
    platform::set_data_folder({});
}

TEST(SimulatedAdSettings, ModeStringsAndSettingsFiles) {
    EXPECT_EQ(platform::parse_ad_fill_mode("off"), AdFillMode::off);
    EXPECT_EQ(platform::parse_ad_fill_mode("fill"), AdFillMode::fill);
    EXPECT_EQ(platform::parse_ad_fill_mode("always"), AdFillMode::always);
    // Matching is exact: a capital letter, a trailing space or extra text makes the mode unknown.
    for (const char* bad : {"", "Off", "on", "always ", "fill=1"}) {
        EXPECT_FALSE(platform::parse_ad_fill_mode(bad).has_value()) << bad;
    }

    test_support::TempDir folder;
    const auto write = [&](const std::string& text) {
        const std::filesystem::path path = folder.path() / "ads.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Each call overwrites the same file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };

    const platform::SimulatedAdSettingsLoad good = platform::load_simulated_ad_settings(
        write(R"({"mode": "always", "fill_rate": 0.25, "load_latency_seconds": 0, "advert_seconds": 3,
                 "seed": 99, "reward_label": "coins", "reward_amount": 5})"));
    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.settings.mode, AdFillMode::always);
    EXPECT_FLOAT_EQ(good.settings.fill_rate, 0.25f);
    EXPECT_FLOAT_EQ(good.settings.advert_seconds, 3.0f);
    EXPECT_EQ(good.settings.seed, 99u);
    EXPECT_EQ(good.settings.reward_amount, 5);

    // Pairs a faulty file with a fragment its error must contain, so the message has to name the
    // key or the kind of fault.
    struct Bad {
        const char* text;
        const char* error;
    };
    for (const Bad bad :
         {Bad{R"({"mode": "sometimes"})", "\"mode\""}, Bad{R"({"fill_rate": 1.5})", "\"fill_rate\""},
          Bad{R"({"advert_seconds": "long"})", "\"advert_seconds\""}, Bad{R"({"seed": -1})", "\"seed\""},
          Bad{R"({"colour": 1})", "unknown key \"colour\""}, Bad{R"([1, 2])", "top level"},
          Bad{R"({"mode": )", "not valid JSON"}}) {
        const platform::SimulatedAdSettingsLoad load = platform::load_simulated_ad_settings(write(bad.text));
        EXPECT_FALSE(load.ok) << bad.text;
        EXPECT_NE(load.error.find(bad.error), std::string::npos) << load.error;
        // The message must also name the file, whatever the fault was.
        EXPECT_NE(load.error.find("ads.json"), std::string::npos) << load.error;
    }
    // A missing file is reported through ok like any other failure.
    EXPECT_FALSE(platform::load_simulated_ad_settings(folder.path() / "missing.json").ok);
}
