// The sound output: clip names sorted into synthesised sounds, the mixer's voices, and the SDL device
// (with SDL's dummy driver, which plays nowhere) as the engine's audio backend.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "frontend/audio_mixer.h"
#include "frontend/audio_output.h"
#include "frontend/synthesised_clips.h"
#include "platform/audio/audio_source.h"
#include "test_world.h"

namespace {

using frontend::AudioMixer;
using frontend::ClipKind;

// Many names hold more than one hint, so the order in which they are weighed matters:
// "walksound_withgun" is a footstep despite the gun, and "near_bullet_sound" is a shot. An empty
// name falls back to a click.
TEST(SynthesisedClips, ClipNamesOfTheGameSoundLikeWhatTheyName) {
    struct Case {
        const char* name;
        ClipKind kind;
    };
    const Case cases[] = {
        {"selected_gun_shoot_sound", ClipKind::shot},
        {"fire_sound", ClipKind::shot},
        {"near_bullet_sound", ClipKind::shot},
        {"Left_Punch_Sound_Effect", ClipKind::punch},
        {"Right_Kick_Sound_Effect", ClipKind::punch},
        {"left_punch_hit_audio", ClipKind::punch},
        {"walksound", ClipKind::footstep},
        {"walksound_withgun", ClipKind::footstep},
        {"run_sound_", ClipKind::footstep},
        {"engine_sound", ClipKind::engine},
        {"car_horn", ClipKind::horn},
        {"ReloadSound", ClipKind::reload},
        {"car_door_open_sound", ClipKind::door},
        {"car_collide_sound", ClipKind::crash},
        {"pickup_sound_effect", ClipKind::pickup},
        {"jump_start_sound", ClipKind::whoosh},
        {"Slowmotion_soundeffect", ClipKind::whoosh},
        {"melee_swing_left_leg", ClipKind::whoosh},  // a swing, not a kick landing
        {"button_sound_", ClipKind::click},
        {"click_sound_", ClipKind::click},
        {"", ClipKind::click},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontend::classify_clip(c.name), c.kind) << c.name;
}

TEST(SynthesisedClips, EveryClipIsAudibleAndWithinRangeAndTheEngineLoopsWithoutASeam) {
    for (std::size_t k = 0; k < frontend::k_clip_kind_count; ++k) {
        const auto kind = static_cast<ClipKind>(k);
        SCOPED_TRACE(frontend::clip_kind_name(kind));
        const std::vector<float> clip = frontend::synthesise_clip(kind);
        ASSERT_GT(clip.size(), 100u);
        float peak = 0.0f;
        for (const float v : clip) {
            // Checked before the maximum is taken, because std::max(peak, NaN) returns peak and
            // would hide a bad sample.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f);
    }
    const std::vector<float> engine = frontend::synthesise_clip(ClipKind::engine);
    // The sample after the last would be the first again: the jump across the loop is a normal step.
    EXPECT_LT(std::fabs(engine.front() - engine.back()), 0.1f);
}

// Mixes a block and sums the absolute samples, two per frame for stereo, so 512 frames fill 1024
// floats. Mixing also moves the voices forward, and the tests use a large frame count simply to
// let time pass.
float loudness(AudioMixer& mixer, int frames = 512) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.mix(out.data(), frames);
    float sum = 0.0f;
    for (const float v : out)
        sum += std::fabs(v);
    return sum;
}

TEST(AudioMixer, OneShotsOverlapAndEndWhileASourcesClipIsReplacedAndLoops) {
    AudioMixer mixer(44100);
    // Only the addresses count: the mixer tells owners apart by pointer, and the values are not
    // used.
    const int a = 0, b = 0;
    // With both flags false, the same owner and clip may sound twice at once, giving two voices.
    mixer.play(&a, "fire_sound", false, false, 1.0f, 1.0f);
    mixer.play(&a, "fire_sound", false, false, 1.0f, 1.0f);
    EXPECT_EQ(mixer.sounding_voices(), 2);
    EXPECT_GT(loudness(mixer), 1.0f);
    // A shot lasts 0.35 s: after a second of mixing both are gone.
    loudness(mixer, 44100);
    EXPECT_EQ(mixer.sounding_voices(), 0);
    EXPECT_FLOAT_EQ(loudness(mixer), 0.0f);

    mixer.play(&b, "engine_sound", true, true, 1.0f, 0.5f);
    mixer.play(&b, "engine_sound", true, true, 1.5f, 0.5f);  // play() again restarts, not stacks
    EXPECT_EQ(mixer.sounding_voices(), 1);
    // Three seconds of frames at 44100 per second, enough to carry the clip past its end.
    loudness(mixer, 3 * 44100);
    EXPECT_EQ(mixer.sounding_voices(), 1) << "a looping clip keeps sounding past its length";
    // A last argument of 0 silences the voice exactly, and stop() then removes it from the count.
    mixer.set_parameters(&b, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(loudness(mixer), 0.0f);
    mixer.stop(&b);
    EXPECT_EQ(mixer.sounding_voices(), 0);
}

// Fills each voice and goes four beyond, so the last four plays have to take over voices already
// in use.
TEST(AudioMixer, AFullMixerTakesTheOldestVoiceAndBadNumbersStaySafe) {
    AudioMixer mixer(48000);
    // Sized once and never grown, so each element keeps a distinct address to serve as an owner.
    std::vector<int> owners(AudioMixer::k_voices + 4);
    for (int& owner : owners)
        mixer.play(&owner, "horn", false, false, 1.0f, 1.0f);
    EXPECT_EQ(mixer.sounding_voices(), AudioMixer::k_voices);
    const int odd = 0;
    mixer.play(&odd, "horn", true, true, std::nanf(""), std::numeric_limits<float>::infinity());
    mixer.play(&odd, "horn", true, true, -50.0f, -1.0f);
    // Ten blocks of 512 frames, about 0.11 s at 48000 per second. Many horns sound together at
    // full volume, yet each mixed sample must stay within -1 to 1.
    for (int i = 0; i < 10; ++i) {
        std::vector<float> out(1024);
        mixer.mix(out.data(), 512);
        for (const float v : out)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);
    }
}

TEST(AudioOutput, SourcesPlayThroughTheDeviceWhileItIsInstalled) {
    // Has to be set before open(), since SDL reads the driver name when its audio is initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test_support::TestWorld world;
    platform::GameObject& car = world.create("Car");
    auto& engine_sound = car.add_component<platform::AudioSource>();
    engine_sound.set_clip(platform::AudioClip{"engine_sound", 1.0f});
    engine_sound.set_loop(true);

    frontend::AudioOutput output;
    std::string error;
    // A machine where SDL cannot open even this driver skips the test instead of failing it.
    if (!output.open(error)) GTEST_SKIP() << error;
    // Compares addresses: opening the output must make this very object the engine's backend.
    EXPECT_EQ(&platform::audio_backend(), &output);
    engine_sound.play();
    engine_sound.play_one_shot(platform::AudioClip{"car_horn", 0.6f});
    // The source's own clip and its one-shot take a voice each, and the single stop() below has to
    // end both.
    EXPECT_EQ(output.sounding_voices(), 2);
    engine_sound.stop();
    EXPECT_EQ(output.sounding_voices(), 0);
    output.close();
    // Closing must take the output out of the engine, or sources would go on calling an object
    // about to be destroyed.
    EXPECT_NE(&platform::audio_backend(), &output);
    // Closed: nothing reaches the mixer any more, and nothing breaks.
    engine_sound.play();
    EXPECT_EQ(output.sounding_voices(), 0);
}

}  // namespace
