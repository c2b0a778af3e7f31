/*
 * Supplies the animation tests with a parsed controller and a component that writes down the
 * events it receives. A test parses JSON into a controller, gives it to an animator, and puts a
 * receiver on the same object. Events raised by the animator then arrive as text entries in a
 * journal owned by the test, where order, arguments and receiver can be compared in one go.
 */
#pragma once
// Small controllers and receivers shared by the animation tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/animation/controller_registry.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace animation_test {

using Journal = std::vector<std::string>;

// The check is non-fatal: after a parse error the test is marked failed, with the loader's
// message, but still carries on with whatever controller the load holds.
inline std::shared_ptr<const platform::AnimatorController> controller_from(std::string_view json) {
    platform::AnimatorControllerLoad load = platform::parse_animator_controller(json, "test.json");
    EXPECT_TRUE(load) << load.error;
    return load.controller;
}

// Answers the events the tests raise and notes each call with its argument.
class EventReceiver : public platform::Behaviour {
    BOROUGH_COMPONENT(EventReceiver)
public:
    // Not owned, and null means calls go unrecorded. A journal set here must outlive the calls
    // that write to it.
    Journal* journal = nullptr;
    // Prefixes the entries, so receivers sharing one journal stay distinguishable, as in
    // rx.Step(1) and second.Step(1).
    std::string label = "rx";

    // Ties event names in the clips to methods. The parameter type matters: an int event argument
    // reaches Scale as a float but never reaches Say.
    static void declare(auto& t) {
        t.operation("Shoot_Event", &EventReceiver::Shoot_Event);
        t.operation("Step", &EventReceiver::Step);
        t.operation("Scale", &EventReceiver::Scale);
        t.operation("Say", &EventReceiver::Say);
        t.operation("PlayOther", &EventReceiver::PlayOther);
    }
    void Shoot_Event() { note("Shoot_Event"); }
    void Step(int foot) { note("Step(" + std::to_string(foot) + ")"); }
    // std::to_string prints six decimals, so 0.5 is recorded as Scale(0.500000) and expectations
    // must spell it that way.
    void Scale(float value) { note("Scale(" + std::to_string(value) + ")"); }
    void Say(const std::string& text) { note("Say(" + text + ")"); }
    // Notes itself before switching state, in the middle of event delivery. It needs an Animator
    // on the same object, since the pointer is used unchecked.
    void PlayOther() {
        note("PlayOther");
        get_component<platform::Animator>()->play("Idle");
    }
    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

// The two-state shooter used by most tests: Idle loops (1 s), Shoot is a 0.5 s one-shot.
inline constexpr std::string_view k_shooter = R"({
  "parameters": [
    {"name": "Fire", "type": "bool", "default": false},
    {"name": "Health", "type": "int", "default": 100},
    {"name": "Forward", "type": "float", "default": 0.25}
  ],
  "layers": [{
    "name": "Base", "default_state": "Idle",
    "states": [
      {"name": "Idle", "tag": "Calm", "clip": {"length": 1, "loop": true,
        "events": [{"name": "Step", "time": 0.5, "int": 1}]}},
      {"name": "Shoot", "behaviours": ["journal_state"], "clip": {"length": 0.5,
        "events": [{"name": "Shoot_Event", "time": 0.4}]}},
      {"name": "Dead", "behaviours": ["journal_state"], "clip": {"length": 2}}
    ],
    "transitions": [
      {"any_state": true, "to": "Dead", "conditions": [{"parameter": "Health", "mode": "less", "value": 1}]},
      {"from": "Idle", "to": "Shoot", "duration": 0.1, "conditions": [{"parameter": "Fire", "mode": "true"}]},
      {"from": "Shoot", "to": "Idle", "exit_time": 1.0}
    ]
  }]
})";

// A world with an animation system and one object carrying an animator and a receiver.
struct AnimatedObject {
    platform::GameObject* object = nullptr;
    platform::Animator* animator = nullptr;
    EventReceiver* receiver = nullptr;
};

}  // namespace animation_test
