#include "test_world.h"

#include <cmath>

namespace test_support {

TestWorld::TestWorld() = default;
TestWorld::~TestWorld() = default;

platform::GameObject& TestWorld::create(std::string name, platform::Transform* parent) {
    return engine_.scene().create_object(std::move(name), parent);
}

void TestWorld::step(int frames, float seconds) {
    for (int i = 0; i < frames; ++i)
        engine_.step(seconds);
}

void TestWorld::run_for(float seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / k_frame_seconds - 1e-4f));
    step(frames);
}

}  // namespace test_support
