/*
 * Turns JSON text into an AnimatorController, or into one error message that says where the
 * problem lies. load_animator_controller reads a file and passes its text to
 * parse_animator_controller, which parses the JSON and hands the root to a ControllerParser. That
 * descends from parameters and layers to states, clips, blends, transitions and conditions. Names
 * are resolved to vector indices on the way down, so whatever is referred to must already have
 * been parsed. A failed check returns false up the whole chain, and the message kept in the parser
 * then goes into the result.
 */
#include "platform/animation/animator_controller_loader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "platform/json/json_document.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Walks the document with explicit type checks so nothing below the parse call throws; the first
// problem found is the one reported.
class ControllerParser {
public:
    explicit ControllerParser(std::string_view source) : source_(source) {}

    bool parse(const Json& root, AnimatorController& out);
    const std::string& error() const { return error_; }

private:
    // Returns false so that callers can report and leave in one step with return fail(...). Source
    // guard.json, where "layer 'base'" and what "weight must be in [0, 1]" give "guard.json: layer
    // 'base': weight must be in [0, 1]"; an empty where drops the middle part. A second call would
    // overwrite error_, so callers must return at once.
    bool fail(const std::string& where, const std::string& what) {
        error_ = std::string(source_) + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }
    bool check_keys(const Json& object, std::initializer_list<std::string_view> allowed,
                    const std::string& where);
    bool read_number(const Json& object, const char* key, float& out, const std::string& where,
                     bool required);
    bool read_bool(const Json& object, const char* key, bool& out, const std::string& where);
    bool read_string(const Json& object, const char* key, std::string& out, const std::string& where,
                     bool required);

    bool parse_parameter(const Json& node, AnimatorController& out);
    bool parse_layer(const Json& node, const AnimatorController& controller, AnimatorLayerDef& layer);
    bool parse_state(const Json& node, const AnimatorController& controller, const std::string& where,
                     AnimatorStateDef& state);
    bool parse_clip(const Json& node, const std::string& where, bool in_blend, AnimationClip& clip);
    bool parse_blend(const Json& node, const AnimatorController& controller, const std::string& where,
                     BlendTree& blend);
    bool parse_transition(const Json& node, const AnimatorController& controller,
                          const AnimatorLayerDef& layer, const std::string& where,
                          AnimatorTransition& transition);
    bool parse_condition(const Json& node, const AnimatorController& controller, const std::string& where,
                         TransitionCondition& condition);

    // A view, not a copy: the text behind it must outlive the parser. It does here, because the
    // parser is a local of parse_animator_controller and the view comes from that function's
    // argument.
    std::string_view source_;
    std::string error_;
};

std::string in_quotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

const char* json_kind(const Json& value) {
    return value.type_name();
}

// Reports a misspelt optional field, which would otherwise be skipped and leave its default in
// force without a word. The caller must have checked that the node is an object, since asking an
// array's iterator for a key throws. A new field has to be added to the list at the call as well
// as read.
bool ControllerParser::check_keys(const Json& object, std::initializer_list<std::string_view> allowed,
                                  const std::string& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            return fail(where, "unknown field " + in_quotes(it.key()));
        }
    }
    return true;
}

// An absent optional field succeeds and leaves out untouched, so the default from the struct
// stands: a clip without "speed" keeps 1.0. A field present as null is not absent; it fails the
// type check. Whole numbers are accepted as well as fractions.
bool ControllerParser::read_number(const Json& object, const char* key, float& out, const std::string& where,
                                   bool required) {
    const auto it = object.find(key);
    if (it == object.end())
        return required ? fail(where, std::string("missing field ") + in_quotes(key)) : true;
    if (!it->is_number()) {
        return fail(where,
                    std::string("field ") + in_quotes(key) + " must be a number, not " + json_kind(*it));
    }
    out = it->get<float>();
    // Checked after the narrowing: 1e300 is a valid double but too large for a float, where it
    // turns into infinity.
    if (!std::isfinite(out)) return fail(where, std::string("field ") + in_quotes(key) + " must be finite");
    return true;
}

// Has no required flag: an absent field keeps the value the caller's variable already holds, which
// is false for a clip's loop and true for a blend's. The numbers 0 and 1 are rejected, not
// converted.
bool ControllerParser::read_bool(const Json& object, const char* key, bool& out, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) {
        return fail(where,
                    std::string("field ") + in_quotes(key) + " must be true or false, not " + json_kind(*it));
    }
    out = it->get<bool>();
    return true;
}

// Required means present and non-empty. An optional field may be "", which callers that test for
// emptiness, as for "default_state" and "from", treat just like an absent one. On the empty-string
// failure out has already been written.
bool ControllerParser::read_string(const Json& object, const char* key, std::string& out,
                                   const std::string& where, bool required) {
    const auto it = object.find(key);
    if (it == object.end())
        return required ? fail(where, std::string("missing field ") + in_quotes(key)) : true;
    if (!it->is_string()) {
        return fail(where,
                    std::string("field ") + in_quotes(key) + " must be a string, not " + json_kind(*it));
    }
    out = it->get<std::string>();
    if (required && out.empty())
        return fail(where, std::string("field ") + in_quotes(key) + " must not be empty");
    return true;
}

// Parameters come before layers because blends and conditions look them up in out and store their
// indices. Those indices stay right because later steps only append to the controller and never
// reorder its parameters. On failure out is left partly filled, so the caller must discard it.
bool ControllerParser::parse(const Json& root, AnimatorController& out) {
    if (!root.is_object()) return fail("", "the document must be an object");
    if (!check_keys(root, {"name", "parameters", "layers"}, "")) return false;
    if (!read_string(root, "name", out.name, "", false)) return false;

    if (const auto it = root.find("parameters"); it != root.end()) {
        if (!it->is_array()) return fail("", "field 'parameters' must be an array");
        for (const Json& node : *it) {
            if (!parse_parameter(node, out)) return false;
        }
    }
    const auto layers = root.find("layers");
    if (layers == root.end()) return fail("", "missing field 'layers'");
    if (!layers->is_array() || layers->empty()) return fail("", "field 'layers' must be a non-empty array");
    for (const Json& node : *layers) {
        AnimatorLayerDef layer;
        if (!parse_layer(node, out, layer)) return false;
        // Has to run before the push_back, or the layer would find itself. Parameters and states
        // are checked in the same order.
        if (out.find_layer(layer.name) >= 0) return fail("layer " + in_quotes(layer.name), "duplicate layer");
        out.layers.push_back(std::move(layer));
    }
    return true;
}

// The name is read before the field check so that the later messages can say which parameter is
// wrong. Without a "default" the value stays false, 0 or 0.0.
bool ControllerParser::parse_parameter(const Json& node, AnimatorController& out) {
    if (!node.is_object()) return fail("parameters", "each parameter must be an object");
    AnimatorParameter parameter;
    if (!read_string(node, "name", parameter.name, "parameters", true)) return false;
    const std::string where = "parameter " + in_quotes(parameter.name);
    if (!check_keys(node, {"name", "type", "default"}, where)) return false;
    if (out.find_parameter(parameter.name) >= 0) return fail(where, "duplicate parameter");
    std::string type;
    if (!read_string(node, "type", type, where, true)) return false;
    const auto value = node.find("default");
    if (type == "bool") {
        parameter.type = AnimatorParameterType::boolean;
        if (value != node.end()) {
            if (!value->is_boolean()) return fail(where, "default of a bool must be true or false");
            parameter.default_value.bool_value = value->get<bool>();
        }
    } else if (type == "int") {
        parameter.type = AnimatorParameterType::integer;
        if (value != node.end()) {
            if (!value->is_number_integer()) return fail(where, "default of an int must be a whole number");
            // Read as a wider type first, so that 3000000000 is still itself when it meets the
            // range check and is refused, where a direct read as int would have changed it.
            const auto whole = value->get<long long>();
            if (whole < INT32_MIN || whole > INT32_MAX) return fail(where, "default is out of the int range");
            parameter.default_value.int_value = static_cast<int>(whole);
        }
    } else if (type == "float") {
        parameter.type = AnimatorParameterType::real;
        if (!read_number(node, "default", parameter.default_value.float_value, where, false)) return false;
    } else {
        return fail(where, "type must be \"bool\", \"int\" or \"float\", not " + in_quotes(type));
    }
    out.parameters.push_back(std::move(parameter));
    return true;
}

// Fills layer from its node; controller is only read, for parameter lookups. States must be
// complete before the default state and the transitions are resolved, since both are stored as
// indices into layer.states. For the same reason the states must not be reordered afterwards.
bool ControllerParser::parse_layer(const Json& node, const AnimatorController& controller,
                                   AnimatorLayerDef& layer) {
    if (!node.is_object()) return fail("layers", "each layer must be an object");
    if (!read_string(node, "name", layer.name, "layers", true)) return false;
    const std::string where = "layer " + in_quotes(layer.name);
    if (!check_keys(node, {"name", "weight", "default_state", "states", "transitions"}, where)) return false;
    if (!read_number(node, "weight", layer.default_weight, where, false)) return false;
    if (layer.default_weight < 0.0f || layer.default_weight > 1.0f)
        return fail(where, "weight must be in [0, 1]");

    const auto states = node.find("states");
    if (states == node.end() || !states->is_array() || states->empty()) {
        return fail(where, "field 'states' must be a non-empty array");
    }
    for (const Json& state_node : *states) {
        AnimatorStateDef state;
        if (!parse_state(state_node, controller, where, state)) return false;
        if (layer.find_state(state.name) >= 0)
            return fail(where + ", state " + in_quotes(state.name), "duplicate state");
        layer.states.push_back(std::move(state));
    }

    std::string default_state;
    if (!read_string(node, "default_state", default_state, where, false)) return false;
    // Absent or empty leaves the index at 0, the first state in the file, which exists because an
    // empty "states" array was refused above.
    if (!default_state.empty()) {
        layer.default_state = layer.find_state(default_state);
        if (layer.default_state < 0)
            return fail(where, "default_state " + in_quotes(default_state) + " is not a state");
    }

    if (const auto transitions = node.find("transitions"); transitions != node.end()) {
        if (!transitions->is_array()) return fail(where, "field 'transitions' must be an array");
        // Numbers transitions by their place in the file, from 0, for error messages. The
        // partition below changes that order afterwards: A to B, any to C, B to A, any to D ends
        // up as any to C, any to D, A to B, B to A.
        int index = 0;
        for (const Json& transition_node : *transitions) {
            AnimatorTransition transition;
            const std::string at = where + ", transition " + std::to_string(index++);
            if (!parse_transition(transition_node, controller, layer, at, transition)) return false;
            layer.transitions.push_back(std::move(transition));
        }
        // Any-state transitions win over the current state's own, whatever their place in the file.
        std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                              [](const AnimatorTransition& t) { return t.from < 0; });
    }
    return true;
}

bool ControllerParser::parse_state(const Json& node, const AnimatorController& controller,
                                   const std::string& layer_where, AnimatorStateDef& state) {
    if (!node.is_object()) return fail(layer_where, "each state must be an object");
    if (!read_string(node, "name", state.name, layer_where, true)) return false;
    const std::string where = layer_where + ", state " + in_quotes(state.name);
    if (!check_keys(node, {"name", "tag", "clip", "blend", "behaviours"}, where)) return false;
    if (!read_string(node, "tag", state.tag, where, false)) return false;

    const auto clip = node.find("clip");
    const auto blend = node.find("blend");
    // The two sides are equal when both fields are absent or both are present, so one comparison
    // refuses either case.
    if ((clip == node.end()) == (blend == node.end()))
        return fail(where, "needs exactly one of 'clip' or 'blend'");
    if (clip != node.end()) {
        if (!parse_clip(*clip, where + ", clip", false, state.clip)) return false;
    } else {
        // Tells readers which member to use: clip stays at its defaults for a blend state, and
        // blend does for a clip state.
        state.is_blend = true;
        if (!parse_blend(*blend, controller, where + ", blend", state.blend)) return false;
    }

    if (const auto behaviours = node.find("behaviours"); behaviours != node.end()) {
        if (!behaviours->is_array()) return fail(where, "field 'behaviours' must be an array of names");
        // Only the names are kept, in file order and with repeats. Whether a behaviour of that
        // name exists is not checked here, so a misspelt one still loads.
        for (const Json& name : *behaviours) {
            if (!name.is_string() || name.get<std::string>().empty()) {
                return fail(where, "field 'behaviours' must hold non-empty names");
            }
            state.behaviours.push_back(name.get<std::string>());
        }
    }
    return true;
}

// Serves both a state's own clip and the clips of a blend; in_blend only changes which fields are
// allowed. "position" is accepted here but not read, since parse_blend has already taken it.
// Length is the one required field, and a speed of 0 is valid.
bool ControllerParser::parse_clip(const Json& node, const std::string& where, bool in_blend,
                                  AnimationClip& clip) {
    if (!node.is_object()) return fail(where, "must be an object");
    // Inside a blend the blend loops or not as a whole, and each clip has its place.
    if (in_blend) {
        if (!check_keys(node, {"position", "length", "speed", "root_motion", "events"}, where)) return false;
    } else if (!check_keys(node, {"length", "loop", "speed", "root_motion", "events"}, where)) {
        return false;
    }
    if (!read_number(node, "length", clip.length, where, true)) return false;
    if (clip.length <= 0.0f) return fail(where, "length must be > 0 seconds");
    // Finds nothing inside a blend, where "loop" was refused above as an unknown field;
    // parse_blend sets the flag after this returns.
    if (!read_bool(node, "loop", clip.loop, where)) return false;
    if (!read_number(node, "speed", clip.speed, where, false)) return false;
    if (clip.speed < 0.0f) return fail(where, "speed must be >= 0");

    if (const auto rate = node.find("root_motion"); rate != node.end()) {
        // The size is tested before the elements, and both before the indexing below. The order
        // sideways, up, forward maps straight onto x, y, z.
        if (!rate->is_array() || rate->size() != 3 ||
            !std::all_of(rate->begin(), rate->end(), [](const Json& v) { return v.is_number(); })) {
            return fail(where, "root_motion must be [sideways, up, forward] in metres per second");
        }
        clip.root_motion = Vec3((*rate)[0].get<float>(), (*rate)[1].get<float>(), (*rate)[2].get<float>());
    }

    if (const auto events = node.find("events"); events != node.end()) {
        if (!events->is_array()) return fail(where, "field 'events' must be an array");
        for (const Json& event_node : *events) {
            AnimationEvent event;
            if (!event_node.is_object()) return fail(where, "each event must be an object");
            if (!read_string(event_node, "name", event.name, where + ", events", true)) return false;
            const std::string at = where + ", event " + in_quotes(event.name);
            if (!check_keys(event_node, {"name", "time", "int", "float", "string"}, at)) return false;
            if (!read_number(event_node, "time", event.time, at, true)) return false;
            if (event.time < 0.0f || event.time > 1.0f)
                return fail(at, "time must be a normalised time in [0, 1]");
            // Counts the argument fields found. Each block overwrites kind, so an event with both
            // "int" and "float" would end up as real with a stray integer; the count of 2 makes it
            // an error instead. With none of the three the argument keeps its default.
            int arguments = 0;
            if (const auto v = event_node.find("int"); v != event_node.end()) {
                ++arguments;
                if (!v->is_number_integer()) return fail(at, "field 'int' must be a whole number");
                event.argument.kind = OperationArg::Kind::integer;
                event.argument.int_value = v->get<int>();
            }
            if (const auto v = event_node.find("float"); v != event_node.end()) {
                ++arguments;
                if (!read_number(event_node, "float", event.argument.float_value, at, true)) return false;
                event.argument.kind = OperationArg::Kind::real;
            }
            if (const auto v = event_node.find("string"); v != event_node.end()) {
                ++arguments;
                if (!v->is_string()) return fail(at, "field 'string' must be a string");
                event.argument.kind = OperationArg::Kind::text;
                event.argument.text_value = v->get<std::string>();
            }
            if (arguments > 1) return fail(at, "an event carries at most one of 'int', 'float' or 'string'");
            clip.events.push_back(std::move(event));
        }
        // Stable, so events at the same time keep their file order: times 0.5, 0.2, 0.5 for a, b,
        // c give b, a, c.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return true;
}

// Reads the parameters first because their number, one or two, decides the form in which each clip
// must give its position.
bool ControllerParser::parse_blend(const Json& node, const AnimatorController& controller,
                                   const std::string& where, BlendTree& blend) {
    if (!node.is_object()) return fail(where, "must be an object");
    if (!check_keys(node, {"parameters", "loop", "clips"}, where)) return false;
    if (!read_bool(node, "loop", blend.loop, where)) return false;
    const auto parameters = node.find("parameters");
    if (parameters == node.end() || !parameters->is_array() || parameters->empty() ||
        parameters->size() > 2) {
        return fail(where, "field 'parameters' must name one or two float parameters");
    }
    blend.dimensions = static_cast<int>(parameters->size());
    // The first name becomes the x axis and the second the y axis. With one name parameter_y stays
    // -1, so dimensions must be checked before it is used as an index.
    for (int axis = 0; axis < blend.dimensions; ++axis) {
        const Json& name = (*parameters)[static_cast<std::size_t>(axis)];
        if (!name.is_string()) return fail(where, "field 'parameters' must hold names");
        const int index = controller.find_parameter(name.get<std::string>());
        if (index < 0) return fail(where, "unknown parameter " + in_quotes(name.get<std::string>()));
        if (controller.parameters[static_cast<std::size_t>(index)].type != AnimatorParameterType::real) {
            return fail(where,
                        "parameter " + in_quotes(name.get<std::string>()) + " must be a float to blend on");
        }
        (axis == 0 ? blend.parameter_x : blend.parameter_y) = index;
    }

    const auto clips = node.find("clips");
    if (clips == node.end() || !clips->is_array() || clips->empty()) {
        return fail(where, "field 'clips' must be a non-empty array");
    }
    int index = 0;
    for (const Json& clip_node : *clips) {
        BlendChild child;
        const std::string at = where + ", clip " + std::to_string(index++);
        if (!clip_node.is_object()) return fail(at, "must be an object");
        const auto position = clip_node.find("position");
        if (position == clip_node.end()) return fail(at, "missing field 'position'");
        if (blend.dimensions == 1 && position->is_number()) {
            // With y fixed at 0 for one dimension, the duplicate check below compares thresholds
            // alone. An array is refused here even if it holds a single number.
            child.position = Vec2(position->get<float>(), 0.0f);
        } else if (blend.dimensions == 2 && position->is_array() && position->size() == 2 &&
                   (*position)[0].is_number() && (*position)[1].is_number()) {
            child.position = Vec2((*position)[0].get<float>(), (*position)[1].get<float>());
        } else {
            return fail(at, blend.dimensions == 1 ? "position must be a number" : "position must be [x, y]");
        }
        if (!parse_clip(clip_node, at, true, child.clip)) return false;
        // Copied into each clip so that the clip's own flag agrees with the blend's, which is the
        // one AnimatorStateDef::loops() returns.
        child.clip.loop = blend.loop;
        for (const BlendChild& other : blend.children) {
            // Two clips on one spot leave the weights undefined.
            if (other.position == child.position) return fail(at, "two clips share one position");
        }
        blend.children.push_back(std::move(child));
    }
    if (blend.dimensions == 1) {
        // The file may list clips in any order: thresholds 2, 0, 1 are stored as 0, 1, 2. Clip
        // numbers in error messages were given before this and follow the file. Two-dimensional
        // blends keep the file order.
        std::stable_sort(
            blend.children.begin(), blend.children.end(),
            [](const BlendChild& a, const BlendChild& b) { return a.position.x < b.position.x; });
    }
    return true;
}

bool ControllerParser::parse_transition(const Json& node, const AnimatorController& controller,
                                        const AnimatorLayerDef& layer, const std::string& where,
                                        AnimatorTransition& transition) {
    if (!node.is_object()) return fail(where, "must be an object");
    if (!check_keys(
            node,
            {"from", "any_state", "to", "conditions", "exit_time", "duration", "can_transition_to_self"},
            where)) {
        return false;
    }
    bool any_state = false;
    if (!read_bool(node, "any_state", any_state, where)) return false;
    std::string from;
    if (!read_string(node, "from", from, where, false)) return false;
    // Equal sides mean a bad combination: "any_state" true with a "from" gives true == true, and
    // neither of them gives false == false. An explicit "any_state": false beside a "from" is
    // accepted. For an any-state transition, transition.from keeps its default of -1, which the
    // partition in parse_layer relies on.
    if (any_state == !from.empty()) return fail(where, "needs exactly one of 'from' or 'any_state': true");
    if (!any_state) {
        transition.from = layer.find_state(from);
        if (transition.from < 0) return fail(where, "transition from unknown state " + in_quotes(from));
    }
    std::string to;
    if (!read_string(node, "to", to, where, true)) return false;
    transition.to = layer.find_state(to);
    if (transition.to < 0) return fail(where, "transition to unknown state " + in_quotes(to));

    // Presence alone turns the exit time on, so an explicit 0 differs from leaving the field out.
    // There is no upper limit, because normalised time grows past 1 and a value such as 1.5 can be
    // reached.
    if (node.contains("exit_time")) {
        transition.has_exit_time = true;
        if (!read_number(node, "exit_time", transition.exit_time, where, true)) return false;
        if (transition.exit_time < 0.0f) return fail(where, "exit_time must be >= 0");
    }
    if (!read_number(node, "duration", transition.duration, where, false)) return false;
    if (transition.duration < 0.0f) return fail(where, "duration must be >= 0 seconds");
    if (!read_bool(node, "can_transition_to_self", transition.can_transition_to_self, where)) return false;
    if (transition.can_transition_to_self && !any_state) {
        return fail(where, "can_transition_to_self applies to any-state transitions only");
    }

    // An absent field and an empty array both leave the list empty, and the transition then needs
    // an exit time to pass the check below.
    if (const auto conditions = node.find("conditions"); conditions != node.end()) {
        if (!conditions->is_array()) return fail(where, "field 'conditions' must be an array");
        for (const Json& condition_node : *conditions) {
            TransitionCondition condition;
            if (!parse_condition(condition_node, controller, where, condition)) return false;
            transition.conditions.push_back(condition);
        }
    }
    // Without either it would be taken every frame, restarting its target forever.
    if (transition.conditions.empty() && !transition.has_exit_time) {
        return fail(where, "needs at least one condition or an exit_time");
    }
    return true;
}

// Resolves the parameter first, because its type decides which modes are allowed and whether
// "value" is read as an int or a float.
bool ControllerParser::parse_condition(const Json& node, const AnimatorController& controller,
                                       const std::string& transition_where, TransitionCondition& condition) {
    if (!node.is_object()) return fail(transition_where, "each condition must be an object");
    std::string name;
    if (!read_string(node, "parameter", name, transition_where + ", condition", true)) return false;
    const std::string where = transition_where + ", condition on " + in_quotes(name);
    if (!check_keys(node, {"parameter", "mode", "value"}, where)) return false;
    condition.parameter = controller.find_parameter(name);
    if (condition.parameter < 0) return fail(where, "unknown parameter " + in_quotes(name));
    const AnimatorParameterType type =
        controller.parameters[static_cast<std::size_t>(condition.parameter)].type;

    std::string mode;
    if (!read_string(node, "mode", mode, where, true)) return false;
    // The spellings accepted in the file, matched exactly and with case. A new ConditionMode needs
    // a row here to be loadable.
    static constexpr std::pair<std::string_view, ConditionMode> k_modes[] = {
        {"true", ConditionMode::if_true},    {"false", ConditionMode::if_false},
        {"greater", ConditionMode::greater}, {"less", ConditionMode::less},
        {"equals", ConditionMode::equals},   {"not_equals", ConditionMode::not_equals},
    };
    const auto found =
        std::find_if(std::begin(k_modes), std::end(k_modes), [&](const auto& m) { return m.first == mode; });
    if (found == std::end(k_modes)) return fail(where, "unknown mode " + in_quotes(mode));
    condition.mode = found->second;

    const bool bool_mode =
        condition.mode == ConditionMode::if_true || condition.mode == ConditionMode::if_false;
    // Fails when exactly one side is true. A bool with "greater" gives true != false, and an int
    // with "true" gives false != true. Int and float parameters may use any of the four comparing
    // modes.
    if ((type == AnimatorParameterType::boolean) != bool_mode) {
        return fail(where, type == AnimatorParameterType::boolean
                               ? "a bool parameter takes mode \"true\" or \"false\""
                               : "mode " + in_quotes(mode) +
                                     " needs an int or float parameter compared with a value");
    }
    const auto value = node.find("value");
    // A "value" beside a bool mode is refused because the mode already says what is compared, so
    // the number would have no effect.
    if (bool_mode) {
        if (value != node.end()) return fail(where, "a bool condition takes no 'value'");
        return true;
    }
    if (value == node.end()) return fail(where, "missing field 'value'");
    // Only the threshold that matches the parameter's type is filled; the other stays 0. For an
    // int parameter 2.0 is refused, since JSON parsing makes it a fraction type, while a float
    // parameter accepts a plain 2.
    if (type == AnimatorParameterType::integer) {
        if (!value->is_number_integer())
            return fail(where, "value for an int parameter must be a whole number");
        condition.int_threshold = value->get<int>();
    } else if (!read_number(node, "value", condition.threshold, where, true)) {
        return false;
    }
    return true;
}

}  // namespace

// Gives either a controller or an error text. The controller is put into the result only after the
// whole document has passed, so a partly filled one is dropped on each failing path. source_name
// appears in messages and can also supply the controller's name.
AnimatorControllerLoad parse_animator_controller(std::string_view json_text, std::string_view source_name) {
    AnimatorControllerLoad result;
    JsonDocument doc = parse_json_document(json_text, source_name);
    if (!doc.ok()) {
        result.error = std::move(doc.error);
        return result;
    }
    const Json& root = doc.root;
    auto controller = std::make_shared<AnimatorController>();
    ControllerParser parser(source_name);
    bool ok = false;
    try {
        ok = parser.parse(root, *controller);
    } catch (const Json::exception& e) {
        // The parser checks every type first; this only guards against a missed case.
        result.error = std::string(source_name) + ": " + e.what();
        return result;
    }
    if (!ok) {
        result.error = parser.error();
        return result;
    }
    // Falls back to the file name without folder and last extension: anim/guard.json gives guard,
    // and guard.v2.json gives guard.v2. An explicit empty "name" is treated the same way.
    if (controller->name.empty())
        controller->name = std::filesystem::path(std::string(source_name)).stem().string();
    result.controller = std::move(controller);
    return result;
}

// Reads the whole file in binary mode, so the bytes reach the JSON parser without newline
// translation. The path doubles as the source name, so it starts the parser's error messages and
// serves as the fallback for the controller's name.
AnimatorControllerLoad load_animator_controller(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        AnimatorControllerLoad result;
        result.error = path + ": cannot be opened";
        return result;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        AnimatorControllerLoad result;
        result.error = path + ": read failed";
        return result;
    }
    return parse_animator_controller(text.str(), path);
}

}  // namespace platform
