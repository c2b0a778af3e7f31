#include "test_world.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/storage_writer.h"

namespace test_support {

int TestWorld::WorldTimeClock::millisecond() const {
    const double ms = std::floor(engine_.time().unscaled_time * 1000.0);
    return static_cast<int>(static_cast<std::uint64_t>(ms > 0.0 ? ms : 0.0) % 1000u);
}

TestWorld::TestWorld() {
    platform::random_reseed(k_random_seed);
    previous_clock_ = platform::set_wall_clock(&clock_);
}

// Systems go first: they hold pointers into the engine, which unloads its scene after them.
TestWorld::~TestWorld() {
    animation_.reset();
    physics_.reset();
    platform::set_wall_clock(previous_clock_);
}

platform::PhysicsWorld& TestWorld::physics() {
    if (!physics_) physics_ = std::make_unique<platform::PhysicsWorld>(engine_);
    return *physics_;
}

platform::AnimationSystem& TestWorld::animation() {
    if (!animation_) animation_ = std::make_unique<platform::AnimationSystem>(engine_);
    return *animation_;
}

platform::GameObject& TestWorld::create(std::string name, platform::Transform* parent) {
    return engine_.scene().create_object(std::move(name), parent);
}

void TestWorld::step(int frames, float seconds) {
    for (int i = 0; i < frames; ++i) {
        engine_.step(seconds);
        // Saves land between frames on the writer thread; tests look at the disk after a frame.
        platform::flush_storage();
    }
}

void TestWorld::run_for(float seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / k_frame_seconds - 1e-4f));
    step(frames);
}

}  // namespace test_support
