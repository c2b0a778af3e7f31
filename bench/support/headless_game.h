#pragma once
// The engine with the systems a game scene needs, in the order the app adds them, stepped headless at
// 60 frames a second with an input script playing into the controls. Benchmarks register their scenes
// on `engine`, then restart() and step().

#include <string_view>

#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/humanoid/humanoid_pose_system.h"
#include "platform/input/input.h"
#include "platform/input_script/input_script.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui_system.h"

namespace bench_support {

struct HeadlessGame {
    platform::Engine engine;
    platform::Input input{engine};
    platform::PhysicsWorld physics{engine};
    platform::NavigationWorld navigation{engine};
    platform::AnimationSystem animation{engine};
    platform::HumanoidPoseSystem poses{engine};  // after the animators: poses read this frame's state
    platform::UiSystem ui{engine};
    platform::InputScript script;
    int frame = 0;

    // Loads `scene` afresh with every control let go; the script counts its frames from here.
    void restart(std::string_view scene, std::string_view script_text) {
        input.release_all();
        engine.load_scene_now(scene);
        script = *platform::parse_input_script(script_text, "benchmark script").script;
        script.start_at(engine);
        frame = 0;
    }
    void step() {
        script.apply_due(engine);
        engine.step(1.0f / 60.0f);
        ++frame;
    }
};

}  // namespace bench_support
