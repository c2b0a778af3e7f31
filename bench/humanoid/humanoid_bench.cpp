// Cost and heap allocations of a frame's animation slot for a crowd: each character has an animator
// playing a small locomotion controller (blend on "Forward" / "Turn", a punch, footstep events) and a
// procedural humanoid pose. A driver changes the parameters every frame as the locomotion code does.
// Once warm, a frame must not touch the heap.

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "frame_measure.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/humanoid/humanoid.h"
#include "platform/humanoid/humanoid_builder.h"
#include "platform/humanoid/humanoid_pose_system.h"

namespace {

// Blend positions are in the order of "parameters", so [0, 1] means Turn 0, Forward 1. Parameter
// and event names here must agree with the strings in Driver: the floats steer the blend,
// Melee_attack starts the punch, and each event name has an operation declared there. The way back
// from the punch has no condition, only an exit time.
constexpr std::string_view k_locomotion = R"({
  "parameters": [
    {"name": "Forward", "type": "float", "default": 0},
    {"name": "Turn", "type": "float", "default": 0},
    {"name": "OnGround", "type": "bool", "default": true},
    {"name": "Crouch", "type": "bool", "default": false},
    {"name": "Melee_attack", "type": "bool", "default": false},
    {"name": "has_short_guns", "type": "bool", "default": false}
  ],
  "layers": [{
    "name": "Base", "default_state": "Grounded",
    "states": [
      {"name": "Grounded", "blend": {"parameters": ["Turn", "Forward"], "loop": true, "clips": [
        {"position": [0, 0], "length": 2},
        {"position": [0, 0.5], "length": 1, "root_motion": [0, 0, 1.5],
         "events": [{"name": "walksound", "time": 0.1}, {"name": "walksound2", "time": 0.6}]},
        {"position": [0, 1], "length": 0.7, "root_motion": [0, 0, 4],
         "events": [{"name": "walksound", "time": 0.1}, {"name": "walksound2", "time": 0.6}]},
        {"position": [-1, 0.5], "length": 1}, {"position": [1, 0.5], "length": 1}]}},
      {"name": "Melee_Combo1", "clip": {"length": 0.8, "events": [
        {"name": "RightPunchHitAnim", "time": 0.45}, {"name": "LeftPunchHitAnim", "time": 0.8}]}}
    ],
    "transitions": [
      {"from": "Grounded", "to": "Melee_Combo1", "duration": 0.1,
       "conditions": [{"parameter": "Melee_attack", "mode": "true"}]},
      {"from": "Melee_Combo1", "to": "Grounded", "exit_time": 1, "duration": 0.1}
    ]
  }]
})";

// Feeds one character's animator and receives its events. The pointer must be set before the first
// update, which uses it unchecked; build does so right after adding the component.
class Driver : public platform::Behaviour {
    BOROUGH_COMPONENT(Driver)
public:
    platform::Animator* animator = nullptr;
    float offset = 0.0f;
    int steps = 0;

    // All four event names lead to the same counter, so each event costs a dispatch by name but
    // almost no work of its own.
    static void declare(auto& t) {
        t.operation("walksound", &Driver::walksound);
        t.operation("walksound2", &Driver::walksound);
        t.operation("RightPunchHitAnim", &Driver::walksound);
        t.operation("LeftPunchHitAnim", &Driver::walksound);
    }
    void walksound() { ++steps; }
    void update() override {
        // The offset shifts each character along the same curves, so the crowd does not change
        // state in the same frame.
        const float t = static_cast<float>(platform::game_time()) + offset;
        const float dt = platform::delta_time();
        // Forward swings over 0 to 1, passing through the standing, middle and fast clips, and
        // Turn over -0.3 to 0.3. Their periods, about 9.0 and 4.8 seconds, differ, so the blend
        // point keeps wandering instead of repeating a short loop.
        animator->set_float("Forward", 0.5f + 0.5f * std::sin(0.7f * t), 0.1f, dt);
        animator->set_float("Turn", 0.3f * std::sin(1.3f * t), 0.1f, dt);
        // True for the first 0.5 of every 6 seconds, which is shorter than the 0.8 punch, so the
        // flag has dropped again before the punch ends and each pulse starts one punch. Character
        // 10, with offset 3.7, gets its next pulse at game time 2.3.
        animator->set_bool("Melee_attack", std::fmod(t, 6.0f) < 0.5f);
        // No transition reads this flag; it adds the cost of one more parameter write, with the
        // value flipping every 2 seconds.
        animator->set_bool("has_short_guns", std::fmod(t, 4.0f) < 2.0f);
    }
};

// Registers and loads a scene of the given number of characters. The meshes flag matters only when
// pose is true, since the humanoid is what carries the limbs.
void build(platform::Engine& engine, int characters, bool pose, bool meshes) {
    // Static, so the text is parsed on the first call only, and every character in every later run
    // shares the one controller. The lambda can use it without capturing it.
    static const auto controller = platform::parse_animator_controller(k_locomotion, "bench.json").controller;
    engine.register_scene("crowd", [characters, pose, meshes](platform::Scene& scene) {
        for (int i = 0; i < characters; ++i) {
            platform::GameObject& root = scene.create_object("character");
            root.transform().set_position(platform::Vec3(2.0f * static_cast<float>(i), 0.0f, 0.0f));
            auto& animator = root.add_component<platform::Animator>();
            animator.set_controller(controller);
            auto& driver = root.add_component<Driver>();
            driver.animator = &animator;
            driver.offset = 0.37f * static_cast<float>(i);
            if (pose) platform::build_humanoid(root, {.meshes = meshes});
        }
    });
    engine.load_scene_now("crowd");
}

// The three arguments are the number of characters, the pose flag and the mesh flag. Both systems
// are constructed on the engine before build creates the first animator, and are destroyed before
// the engine.
void crowd_frame(benchmark::State& state) {
    platform::Engine engine;
    platform::AnimationSystem animation(engine);
    platform::HumanoidPoseSystem poses(engine);
    build(engine, static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
    // warm: every state entered, every event name dispatched once
    bench_support::measure_frames(state, engine, 600);
    // These counts confirm what was measured: both should read 40 with the pose on, and the
    // humanoid count 0 when the animators run alone.
    state.counters["animators"] = static_cast<double>(animation.animator_count());
    state.counters["humanoids"] = static_cast<double>(poses.humanoid_count());
}

}  // namespace

// Args: characters; with the humanoid pose (1) or the animators alone (0); with drawn limbs (1), whose
// renderers are behaviours the frame walks too.
BENCHMARK(crowd_frame)->Args({40, 0, 0})->Args({40, 1, 0})->Args({40, 1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
