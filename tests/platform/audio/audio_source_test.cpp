/*
 * Drives audio sources in a stepped world and reads the outcome from a backend that records calls,
 * so no sound device is involved. The fixture installs its own recorder for each test and puts the
 * earlier backend back afterwards. Tests set up a source, play it, advance the world, then compare
 * is_playing with the clip length or inspect the records. The last two tests stand outside the
 * fixture: one installs a tiny recorder itself, the other covers the global clip catalogue.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "test_world.h"

using platform::AudioClip;
using platform::AudioRecord;
using platform::AudioSource;
using platform::RecordingAudioBackend;
using test_support::TestWorld;

namespace {

class Audio : public ::testing::Test {
protected:
    // set_audio_backend hands back the backend it replaces. Keeping that pointer lets the
    // destructor restore it, so no later test is left with a pointer to this fixture's dead
    // recorder.
    Audio() { previous_ = platform::set_audio_backend(&recording_); }
    ~Audio() override { platform::set_audio_backend(previous_); }

    // Each call creates a new object, even for a name already used, and the world owns it, so the
    // reference must not outlive world_.
    AudioSource& source(const std::string& name) { return world_.create(name).add_component<AudioSource>(); }

    // The second value is the length in seconds. The playback tests count on door_ lasting exactly
    // one second.
    const AudioClip shot_{"fire_sound", 0.4f};
    const AudioClip engine_{"engine_loop", 2.0f};
    const AudioClip door_{"car_door_open_sound", 1.0f};
    RecordingAudioBackend recording_;
    TestWorld world_;

private:
    platform::AudioBackend* previous_ = nullptr;
};

}  // namespace

TEST_F(Audio, OneShotsAreRecordedWithObjectTimePitchAndVolumeAndOverlap) {
    AudioSource& player = source("player");
    player.transform().set_position({1.0f, 2.0f, 3.0f});
    player.set_pitch(1.5f);
    player.set_volume(0.5f);
    // Thirty steps put the shots on frame 30, which the records are compared with.
    world_.step(30);

    player.play_one_shot(shot_);
    player.play_one_shot(shot_, 0.5f);  // the same frame: both sound
    // Read before the next step, so both shots must carry this very time.
    const double when = platform::game_time();
    world_.step();
    player.play_one_shot(door_);

    // Picks records by clip name, so the later door sound does not disturb the count of two.
    const std::vector<AudioRecord> shots = recording_.plays_of("fire_sound");
    ASSERT_EQ(shots.size(), 2u);
    for (const AudioRecord& shot : shots) {
        EXPECT_EQ(shot.kind, AudioRecord::Kind::one_shot);
        EXPECT_EQ(shot.object_name, "player");
        EXPECT_EQ(shot.object.get(), &player.game_object());
        EXPECT_DOUBLE_EQ(shot.game_time, when);
        EXPECT_EQ(shot.frame, 30);
        EXPECT_FLOAT_EQ(shot.pitch, 1.5f);
        EXPECT_EQ(shot.position, platform::Vec3(1.0f, 2.0f, 3.0f));
    }
    // The recorded volume is the source's volume times the shot's scale: 0.5 * 1 = 0.5 and 0.5 *
    // 0.5 = 0.25.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(shots[1].volume, 0.25f);
    EXPECT_EQ(recording_.play_count("car_door_open_sound"), 1);
    EXPECT_FALSE(player.is_playing()) << "one-shots do not make the source's own clip play";
}

TEST_F(Audio, ClipPlaybackLoopPitchAndStopStates) {
    struct Case {
        const char* name;
        bool loop;
        float pitch;
        float seconds;
        bool playing_after;
    };
    // A clip ends after its length divided by the pitch. The 1 s clip is still going at 0.9 s and
    // over at 1.1 s; at pitch 2 it takes 0.5 s, so it is over at 0.6 s. Pitch 0 makes no progress
    // at all.
    for (const Case c : {Case{"a clip plays for its length", false, 1.0f, 0.9f, true},
                         Case{"and then ends", false, 1.0f, 1.1f, false},
                         Case{"twice as fast at pitch 2", false, 2.0f, 0.6f, false},
                         Case{"a loop keeps playing", true, 1.0f, 10.0f, true},
                         Case{"pitch 0 never ends", false, 0.0f, 5.0f, true}}) {
        SCOPED_TRACE(c.name);
        // A fresh source for each case, so loop, pitch and playing state do not carry over.
        AudioSource& door = source("door");
        door.set_clip(door_);
        door.set_loop(c.loop);
        door.set_pitch(c.pitch);
        EXPECT_FALSE(door.is_playing());
        door.play();
        EXPECT_TRUE(door.is_playing());
        world_.run_for(c.seconds);
        EXPECT_EQ(door.is_playing(), c.playing_after);
        // Also reached when the clip has already ended, so stopping an idle source must be
        // harmless.
        door.stop();
        EXPECT_FALSE(door.is_playing());
    }
    ASSERT_FALSE(recording_.records().empty());
    // The last case, pitch 0, is still playing when it is stopped, so a stop record must close the
    // list.
    EXPECT_EQ(recording_.records().back().kind, AudioRecord::Kind::stop);
}

TEST_F(Audio, PlaybackRunsInRealTimeWhileTheGameIsFrozen) {
    AudioSource& menu = source("menu");
    menu.set_clip(door_);
    // The time scale is global. It is set back to 1 at the end, or later tests would run frozen.
    platform::set_time_scale(0.0f);
    menu.play();
    // No game time passes here, yet 1.1 s of real time outlasts the 1 s clip. Playback counted in
    // game time would still be going.
    world_.run_for(1.1f);
    EXPECT_FALSE(menu.is_playing());
    platform::set_time_scale(1.0f);
}

TEST_F(Audio, PitchChangesOfASoundingSourceReachTheBackendAndBadValuesAreRefused) {
    AudioSource& car = source("car");
    car.set_clip(engine_);
    car.set_loop(true);
    car.play();
    // Taken after play(), so updates sent while starting are not counted.
    const std::uint64_t before = recording_.parameter_updates();
    car.set_pitch(1.8f);  // the engine pitch follows the speed every frame
    EXPECT_EQ(recording_.parameter_updates(), before + 1);
    car.set_pitch(1.8f);
    EXPECT_EQ(recording_.parameter_updates(), before + 1) << "an unchanged pitch was sent again";
    // NaN compares unequal to everything, so a plain "has it changed" test would let it through.
    // The setter must keep 1.8.
    car.set_pitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(car.pitch(), 1.8f);
    // Volume is clamped to [0, 1] and not refused: 3 becomes 1 and -1 becomes 0. A bad pitch, by
    // contrast, leaves the old value.
    car.set_volume(3.0f);
    EXPECT_FLOAT_EQ(car.volume(), 1.0f);
    car.set_volume(-1.0f);
    EXPECT_FLOAT_EQ(car.volume(), 0.0f);
}

// Choice: a disabled source, or one on an inactive object, ignores play calls and records nothing;
// disabling a playing source stops it.
TEST_F(Audio, ADisabledOrInactiveSourcePlaysNothingAndDisablingStopsIt) {
    AudioSource& car = source("car");
    car.set_clip(engine_);
    car.set_loop(true);

    car.set_enabled(false);
    car.play();
    car.play_one_shot(shot_);
    EXPECT_FALSE(car.is_playing());
    car.set_enabled(true);
    // The source itself is enabled again here, so the object's inactive state alone has to block
    // the shot.
    car.game_object().set_active(false);
    car.play_one_shot(shot_);
    car.game_object().set_active(true);
    // An empty list also shows that disabling a source that was not playing records no stop.
    EXPECT_TRUE(recording_.records().empty());

    car.play();
    ASSERT_TRUE(car.is_playing());
    car.set_enabled(false);
    EXPECT_FALSE(car.is_playing());
    EXPECT_EQ(recording_.records().back().kind, AudioRecord::Kind::stop);
    car.set_enabled(true);
    EXPECT_FALSE(car.is_playing()) << "re-enabling resumed a source without play_on_awake";
}

TEST_F(Audio, PlayOnAwakeStartsTheClipAtEveryEnabling) {
    platform::GameObject& car = world_.create("car");
    // The object is inactive before the source is added, so the clip and flag are in place by the
    // first activation. On an active object the source would be enabled before it had a clip.
    car.set_active(false);
    AudioSource& engine = car.add_component<AudioSource>();
    engine.set_clip(engine_);
    engine.set_loop(true);
    engine.set_play_on_awake(true);
    EXPECT_TRUE(recording_.records().empty());
    car.set_active(true);
    EXPECT_TRUE(engine.is_playing());
    car.set_active(false);
    car.set_active(true);
    // One start for each of the two activations; switching the object off in between must not
    // count as a play.
    EXPECT_EQ(recording_.play_count("engine_loop"), 2);
}

TEST(AudioBackend, RecordingIsTheDefaultAndKeepsABoundedHistory) {
    // The cast gives null for any other backend type. It holds as long as every test that swaps
    // the backend restores it.
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(&platform::audio_backend()), nullptr);

    // Room for four records. After ten shots the history holds at most four, the newest included,
    // while total_records still counts all ten.
    RecordingAudioBackend small(4);
    platform::AudioBackend* previous = platform::set_audio_backend(&small);
    {
        // The inner block destroys the world, and with it the source, while the small recorder is
        // still installed.
        TestWorld world;
        AudioSource& gun = world.create("gun").add_component<AudioSource>();
        for (int i = 0; i < 10; ++i)
            gun.play_one_shot(AudioClip{"shot" + std::to_string(i), 0.1f});
        EXPECT_LE(small.records().size(), 4u);
        EXPECT_EQ(small.total_records(), 10u);
        EXPECT_EQ(small.records().back().clip, "shot9");
    }
    // small is a local, so leaving it installed would give later tests a dangling pointer.
    platform::set_audio_backend(previous);
}

TEST(AudioClips, TheCatalogueFindsClipsByName) {
    platform::register_audio_clip({"walk_sound", 0.3f});
    platform::register_audio_clip({"bad_length", -2.0f});
    platform::register_audio_clip({"", 1.0f});
    EXPECT_EQ(platform::find_audio_clip("walk_sound"), (AudioClip{"walk_sound", 0.3f}));
    // A negative length does not keep the clip out of the catalogue; it is stored with length 0.
    EXPECT_FLOAT_EQ(platform::find_audio_clip("bad_length")->length_seconds, 0.0f);
    EXPECT_FALSE(platform::find_audio_clip("").has_value());
    // Names are matched with regard to case.
    EXPECT_FALSE(platform::find_audio_clip("Walk_sound").has_value());
    // The catalogue is global, so clearing it also keeps these entries out of other tests.
    platform::clear_audio_clips();
    EXPECT_FALSE(platform::find_audio_clip("walk_sound").has_value());
}
