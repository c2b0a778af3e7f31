/*
 * Feeds animator controller JSON to the loader, as text and through a file, and checks what comes
 * back. One well-formed document is read down from parameters to layers, states and transitions; a
 * table of malformed documents must each yield a null controller and an error holding given
 * fragments; a last test goes through the disk for the default name and a missing path. The result
 * object carries success, controller and error text together, so a test looks at its truth value
 * before it follows the controller pointer.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "animation_fixtures.h"
#include "platform/animation/animator_controller_loader.h"
#include "temp_dir.h"

using platform::AnimatorParameterType;
using platform::OperationArg;

namespace {

// The order of entries matters to the checks below. Airborne stands before the default state
// Grounded, walksound2 at 0.9 before walksound at 0.1, and the any-state transition second, so a
// loader that took the first state as default or kept events and transitions in file order would
// fail.
constexpr std::string_view k_locomotion = R"({
  "name": "ai",
  "parameters": [
    {"name": "Forward", "type": "float"},
    {"name": "Turn", "type": "float"},
    {"name": "OnGround", "type": "bool", "default": true},
    {"name": "Health", "type": "int", "default": 100}
  ],
  "layers": [
    {"name": "Base", "default_state": "Grounded",
     "states": [
       {"name": "Airborne", "clip": {"length": 0.8, "loop": true}},
       {"name": "Grounded", "tag": "Locomotion",
        "blend": {"parameters": ["Turn", "Forward"],
                  "clips": [{"position": [0, 0], "length": 2},
                            {"position": [0, 1], "length": 1, "root_motion": [0, 0, 1.5],
                             "events": [{"name": "walksound2", "time": 0.9}, {"name": "walksound", "time": 0.1}]},
                            {"position": [1, 0.5], "length": 1, "speed": 1.2, "root_motion": [0.4, 0, 0.8]}]}},
       {"name": "Hit", "behaviours": ["hit_reaction_end_behavior"],
        "clip": {"length": 0.7, "events": [{"name": "des", "time": 0.5, "float": 2.5},
                                           {"name": "say", "time": 0.6, "string": "ouch"}]}}
     ],
     "transitions": [
       {"from": "Grounded", "to": "Airborne", "conditions": [{"parameter": "OnGround", "mode": "false"}]},
       {"any_state": true, "to": "Hit", "duration": 0.05,
        "conditions": [{"parameter": "Health", "mode": "not_equals", "value": 100}]},
       {"from": "Hit", "to": "Grounded", "exit_time": 0.95}
     ]},
    {"name": "Aim", "weight": 0, "states": [{"name": "Empty", "clip": {"length": 1}}]}
  ]
})";

// Sizes and pointers are checked with ASSERT before anything is indexed or followed, since EXPECT
// would carry on into a null pointer or past the end of a vector. Plain values use EXPECT, so one
// wrong field does not hide the others.
TEST(ControllerLoader, ReadsParametersLayersStatesBlendsEventsAndTransitions) {
    auto controller = animation_test::controller_from(k_locomotion);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->name, "ai");
    ASSERT_EQ(controller->parameters.size(), 4u);
    // Parameters keep their file order: index 2 is OnGround and index 3 is Health. The type tells
    // which member of default_value to read, bool_value for the one and int_value for the other.
    EXPECT_EQ(controller->parameters[2].type, AnimatorParameterType::boolean);
    EXPECT_TRUE(controller->parameters[2].default_value.bool_value);
    EXPECT_EQ(controller->parameters[3].default_value.int_value, 100);

    ASSERT_EQ(controller->layers.size(), 2u);
    const auto& base = controller->layers[0];
    // default_state is an index into states, not a name. Comparing it with a lookup keeps the
    // check independent of where Grounded ends up in the list.
    EXPECT_EQ(base.default_state, base.find_state("Grounded"));
    EXPECT_EQ(controller->layers[1].default_weight, 0.0f);
    EXPECT_EQ(controller->layers[1].default_state, 0) << "the first state when none is named";

    // find_state gives a signed index, and a negative one would become a huge offset after the
    // cast, so this line relies on the name being in the document above.
    const auto& grounded = base.states[static_cast<std::size_t>(base.find_state("Grounded"))];
    ASSERT_TRUE(grounded.is_blend);
    // The number of names under "parameters" sets the dimensions. The first name drives x, so x
    // follows Turn although Forward is declared before it in the parameter list.
    EXPECT_EQ(grounded.blend.dimensions, 2);
    EXPECT_EQ(grounded.blend.parameter_x, controller->find_parameter("Turn"));
    EXPECT_TRUE(grounded.loops()) << "blends loop unless told otherwise";
    // Blend children stay in file order, so child 1 is the clip at position [0, 1], the one
    // carrying the two walk events.
    const auto& walk = grounded.blend.children[1].clip;
    ASSERT_EQ(walk.events.size(), 2u);
    EXPECT_EQ(walk.events[0].name, "walksound") << "events are kept in time order";
    // Exact comparison works here because 1.2 in the JSON ends up as the same float as the
    // literal. Arithmetic on the value during loading would call for a tolerance.
    EXPECT_EQ(grounded.blend.children[2].clip.speed, 1.2f);

    const auto& hit = base.states[static_cast<std::size_t>(base.find_state("Hit"))];
    EXPECT_EQ(hit.behaviours, std::vector<std::string>{"hit_reaction_end_behavior"});
    // The key that holds an event's argument decides its kind: "float": 2.5 gives a real in
    // float_value, while "string": "ouch" lands in text_value.
    EXPECT_EQ(hit.clip.events[0].argument.kind, OperationArg::Kind::real);
    EXPECT_EQ(hit.clip.events[0].argument.float_value, 2.5f);
    EXPECT_EQ(hit.clip.events[1].argument.text_value, "ouch");

    ASSERT_EQ(base.transitions.size(), 3u);
    // A from of -1 stands for any state. The file order is Grounded to Airborne, any to Hit, Hit
    // to Grounded; loading moves the second to the front and leaves the other two in order, so
    // index 1 is the one without exit_time and index 2 the one with 0.95.
    EXPECT_EQ(base.transitions[0].from, -1) << "any-state transitions are checked first";
    EXPECT_EQ(base.transitions[0].duration, 0.05f);
    EXPECT_FALSE(base.transitions[1].has_exit_time);
    EXPECT_TRUE(base.transitions[2].has_exit_time);
    EXPECT_EQ(base.transitions[2].exit_time, 0.95f);
}

// Each bad file is refused whole; the message names the file, where the problem is and what it is.
TEST(ControllerLoader, RefusesBadFilesNamingTheFileThePlaceAndTheProblem) {
    // One malformed document: behaviour labels a failure, json is the whole text to parse, and
    // every string in expected must occur somewhere in the error. Matching fragments leaves the
    // rest of the wording free to change.
    struct Case {
        const char* behaviour;
        std::string json;
        std::vector<std::string> expected;
    };
    // A bare JSON member without outer braces, so that it can be spliced into a larger object. It
    // offers one parameter of each type, which lets a condition or blend choose a type that does
    // not fit.
    const std::string params =
        R"("parameters": [{"name": "Fire", "type": "bool"}, {"name": "Health", "type": "int"},
                                                 {"name": "Speed", "type": "float"}])";
    // Wraps a states array and a transitions array in a single layer named Base. Both arguments
    // must be complete JSON arrays; leaving out the second gives a layer without transitions.
    auto with_layer = [&](const std::string& states, const std::string& transitions = "[]") {
        return "{" + params + R"(, "layers": [{"name": "Base", "states": )" + states +
               R"(, "transitions": )" + transitions + "}]}";
    };
    // Two valid states for the transition cases, so that what is refused there lies in the
    // transition and not in a state.
    const std::string two_states =
        R"([{"name": "A", "clip": {"length": 1}}, {"name": "B", "clip": {"length": 1}}])";
    // The fragments tie each refusal to its own cause. For a length of 0 the error must hold both
    // "state 'Run'" and "length must be > 0"; a parser that rejected the same text for another
    // reason would still fail the case.
    const std::vector<Case> cases = {
        {"a condition on an unknown parameter",
         with_layer(two_states,
                    R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Fier", "mode": "true"}]}])"),
         {"bad.json", "layer 'Base'", "transition 0", "unknown parameter 'Fier'"}},
        {"a transition to an unknown state",
         with_layer(two_states, R"([{"from": "A", "to": "C", "exit_time": 1}])"),
         {"bad.json", "transition to unknown state 'C'"}},
        {"a transition from an unknown state",
         with_layer(two_states, R"([{"from": "Z", "to": "B", "exit_time": 1}])"),
         {"transition from unknown state 'Z'"}},
        {"a duplicate state",
         with_layer(R"([{"name": "A", "clip": {"length": 1}}, {"name": "A", "clip": {"length": 2}}])"),
         {"bad.json", "state 'A'", "duplicate state"}},
        {"a clip without a length",
         with_layer(R"([{"name": "Run", "clip": {"loop": true}}])"),
         {"state 'Run'", "clip", "missing field 'length'"}},
        {"a zero clip length",
         with_layer(R"([{"name": "Run", "clip": {"length": 0}}])"),
         {"state 'Run'", "length must be > 0"}},
        {"a wrong value type for a field",
         with_layer(R"([{"name": "Run", "clip": {"length": "long"}}])"),
         {"state 'Run'", "'length' must be a number, not string"}},
        {"a misspelt field",
         with_layer(R"([{"name": "Run", "clip": {"length": 1, "lop": true}}])"),
         {"state 'Run'", "unknown field 'lop'"}},
        {"an event time outside [0, 1]",
         with_layer(
             R"([{"name": "Shoot", "clip": {"length": 1, "events": [{"name": "Shoot_Event", "time": 1.5}]}}])"),
         {"state 'Shoot'", "event 'Shoot_Event'", "[0, 1]"}},
        {"an event with two arguments",
         with_layer(
             R"([{"name": "S", "clip": {"length": 1, "events": [{"name": "e", "time": 0.5, "int": 1, "float": 2}]}}])"),
         {"event 'e'", "at most one"}},
        {"a bool compared with greater",
         with_layer(
             two_states,
             R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Fire", "mode": "greater", "value": 1}]}])"),
         {"condition on 'Fire'", "bool parameter takes mode"}},
        {"an int compared with a fraction",
         with_layer(
             two_states,
             R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Health", "mode": "less", "value": 0.5}]}])"),
         {"condition on 'Health'", "whole number"}},
        {"a float condition without a value",
         with_layer(two_states,
                    R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Speed", "mode": "less"}]}])"),
         {"condition on 'Speed'", "missing field 'value'"}},
        {"a transition that would fire every frame",
         with_layer(two_states, R"([{"from": "A", "to": "B"}])"),
         {"transition 0", "at least one condition or an exit_time"}},
        {"a blend on a bool parameter",
         with_layer(
             R"([{"name": "Move", "blend": {"parameters": ["Fire"], "clips": [{"position": 0, "length": 1}]}}])"),
         {"state 'Move'", "blend", "must be a float"}},
        {"two blend clips on one position",
         with_layer(
             R"([{"name": "Move", "blend": {"parameters": ["Speed"], "clips": [{"position": 1, "length": 1}, {"position": 1, "length": 2}]}}])"),
         {"state 'Move'", "clip 1", "share one position"}},
        {"an unknown default state",
         "{" + params +
             R"(, "layers": [{"name": "Base", "default_state": "Nope", "states": [{"name": "A", "clip": {"length": 1}}]}]})",
         {"layer 'Base'", "default_state 'Nope'"}},
        {"a parameter of an unknown type",
         R"({"parameters": [{"name": "X", "type": "trigger"}], "layers": []})",
         {"parameter 'X'", "type must be"}},
        {"a wrong default type",
         R"({"parameters": [{"name": "X", "type": "float", "default": true}], "layers": []})",
         {"parameter 'X'", "must be a number, not boolean"}},
        {"no layers", R"({"parameters": []})", {"bad.json", "missing field 'layers'"}},
        {"text that is not JSON", R"({"layers": [)", {"bad.json", "not valid JSON"}},
    };
    // EXPECT is used throughout the loop so that one failing row does not stop the rest, and the
    // trace adds the row's label to the failure output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // The text is passed in directly and the path just identifies it. The table looks for
        // "bad.json" alone, so the directory part may or may not appear in the message.
        const platform::AnimatorControllerLoad load =
            platform::parse_animator_controller(c.json, "assets/bad.json");
        EXPECT_FALSE(load);
        // A refusal must leave no half-built controller behind for a caller that skips the truth
        // test.
        EXPECT_EQ(load.controller, nullptr);
        for (const std::string& part : c.expected)
            EXPECT_NE(load.error.find(part), std::string::npos) << load.error;
    }
}

TEST(ControllerLoader, LoadsFromFileNamedByItsStemAndReportsAMissingFile) {
    test_support::TempDir dir;
    const auto path = dir.path() / "mannequin.json";
    {
        // The inner block closes the stream before the loader opens the file. Without it the text
        // could still sit in the stream's buffer and the loader would read an empty or cut-off
        // file.
        std::ofstream out(path);
        out << R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}]}]})";
    }
    const platform::AnimatorControllerLoad load = platform::load_animator_controller(path.string());
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.controller->name, "mannequin");

    // The directory exists but this file is never written. The failure must come back in the
    // result, with the full path in its error, and not as an exception, which would fail the test.
    const std::string missing = (dir.path() / "nothing.json").string();
    const platform::AnimatorControllerLoad none = platform::load_animator_controller(missing);
    EXPECT_FALSE(none);
    EXPECT_NE(none.error.find(missing), std::string::npos) << none.error;
}

}  // namespace
