#pragma once
// A headless engine for tests: build small scenes from code, step frames at a fixed rate, read the log.

#include <memory>
#include <string>

#include "log_capture.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/math/random.h"

namespace platform {
class PhysicsWorld;
class AnimationSystem;
}  // namespace platform

namespace test_support {

// Every test world runs the same way each time: the global generator starts from a fixed seed, and the
// clock whose millisecond field the characters reseed from follows this world's own time, not the
// real clock (a test that read the real clock passed or failed by the millisecond it started in).
class TestWorld {
public:
    static constexpr std::uint32_t k_random_seed = 1;
    static constexpr float k_frame_seconds = 1.0f / 60.0f;

    TestWorld();
    ~TestWorld();

    platform::Engine& engine() { return engine_; }
    platform::Scene& scene() { return engine_.scene(); }
    LogCapture& log() { return log_; }
    platform::Input& input() { return input_; }
    // Engine systems on demand, created on first use and destroyed before the engine.
    platform::PhysicsWorld& physics();
    platform::AnimationSystem& animation();

    platform::GameObject& create(std::string name, platform::Transform* parent = nullptr);
    // Steps `frames` frames of `seconds` real time each (1/60 s by default, as headless runs do).
    void step(int frames = 1, float seconds = k_frame_seconds);
    // Steps whole frames until at least `seconds` of real time have passed.
    void run_for(float seconds);

private:
    class WorldTimeClock final : public platform::WallClock {
    public:
        explicit WorldTimeClock(const platform::Engine& engine) : engine_(engine) {}
        int millisecond() const override;

    private:
        const platform::Engine& engine_;
    };

    LogCapture log_;
    platform::Engine engine_;
    platform::Input input_{engine_};
    std::unique_ptr<platform::PhysicsWorld> physics_;
    std::unique_ptr<platform::AnimationSystem> animation_;
    WorldTimeClock clock_{engine_};
    platform::WallClock* previous_clock_ = nullptr;
};

}  // namespace test_support
