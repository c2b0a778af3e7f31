/*
 * Steps a small world and watches what the flicker component does to the light on the same object.
 * The range is set before the first step, so each intensity read after a step must already respect
 * it.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/math/random.h"
#include "platform/render/light.h"
#include "scene_utils/lightflicker.h"
#include "test_world.h"

namespace {

TEST(Lightflicker, intensity_stays_within_its_range_and_changes_with_game_time) {
    test_support::TestWorld world;
    // A fixed seed makes the run repeatable, so the count of distinct values cannot vary from run
    // to run.
    platform::random_reseed(7);
    auto& lamp = world.create("street lamp");
    auto& light = lamp.add_component<platform::Light>();
    auto& flicker = lamp.add_component<scene_utils::Lightflicker>();
    flicker.minFlickerIntensity = 0.8f;
    flicker.maxFlickerIntensity = 1.6f;
    std::set<float> seen;
    for (int frame = 0; frame < 180; ++frame) {
        world.step();
        EXPECT_GE(light.intensity, 0.8f);
        EXPECT_LE(light.intensity, 1.6f);
        seen.insert(light.intensity);
    }
    // 180 frames must give more than 100 different values, which rules out a constant light or a
    // switch between two levels.
    EXPECT_GT(seen.size(), 100u) << "the light flickers over three seconds";
}

TEST(Lightflicker, an_object_without_a_light_is_left_alone) {
    test_support::TestWorld world;
    world.create("bare").add_component<scene_utils::Lightflicker>();
    // Several frames, so a complaint on start and one repeated per update would both show up in
    // the log.
    world.step(3);
    EXPECT_TRUE(world.log().lines().empty());
}

}  // namespace
