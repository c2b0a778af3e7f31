#pragma once
// An animator controller as data: parameters, layers, states (one clip or a blend of clips over float
// parameters), state behaviours by name and transitions. Controllers are immutable once loaded and
// shared by every animator that plays them; per-character state lives in the Animator.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/field_visit.h"
#include "platform/core/type_info.h"
#include "platform/math/types.h"

namespace platform {

enum class AnimatorParameterType { boolean, integer, real };

struct AnimatorParameterValue {
    bool bool_value = false;
    int int_value = 0;
    float float_value = 0.0f;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::real;
    AnimatorParameterValue default_value;
};

// Raised when playback crosses `time`; the argument kind is none, integer, real or text.
struct AnimationEvent {
    std::string name;
    float time = 0.0f;  // normalised, in [0, 1]
    OperationArg argument;
};

struct AnimationClip {
    float length = 1.0f;  // seconds at speed 1, > 0
    bool loop = false;
    float speed = 1.0f;  // >= 0
    // Root displacement rate in the object's local frame, metres per second of clip time:
    // x sideways (right), y up, z forward.
    Vec3 root_motion{0.0f};
    std::vector<AnimationEvent> events;  // sorted by time
};

struct BlendChild {
    Vec2 position{0.0f};  // threshold on the blend's parameters (y unused in 1D)
    AnimationClip clip;
};

struct BlendTree {
    int dimensions = 1;  // 1 or 2
    int parameter_x = -1;
    int parameter_y = -1;  // 2D only
    bool loop = true;
    std::vector<BlendChild> children;  // 1D: sorted by threshold
};

struct AnimatorStateDef {
    std::string name;
    std::string tag;
    bool is_blend = false;
    AnimationClip clip;  // when !is_blend
    BlendTree blend;     // when is_blend
    std::vector<std::string> behaviours;

    bool loops() const { return is_blend ? blend.loop : clip.loop; }
};

enum class ConditionMode { if_true, if_false, greater, less, equals, not_equals };

struct TransitionCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::if_true;
    float threshold = 0.0f;  // float parameters
    int int_threshold = 0;   // int parameters
};

struct AnimatorTransition {
    int from = -1;  // a state index, or -1 for any state
    int to = -1;
    std::vector<TransitionCondition> conditions;
    bool has_exit_time = false;
    float exit_time = 0.0f;               // normalised time of the source state
    float duration = 0.0f;                // cross-fade seconds; the logical state switches at once
    bool can_transition_to_self = false;  // any-state transitions only
};

struct AnimatorLayerDef {
    std::string name;
    float default_weight = 1.0f;
    int default_state = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones are checked first, then in file order

    int find_state(std::string_view state_name) const;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;  // at least one

    int find_parameter(std::string_view parameter_name) const;
    int find_layer(std::string_view layer_name) const;
};

// A controller field is set from data by the registered controller's name; "" clears it.
template <>
struct FieldVisit<std::shared_ptr<const AnimatorController>> {
    static std::string type_name() { return "AnimatorController"; }
    static void visit(std::string_view name, std::shared_ptr<const AnimatorController>& value,
                      FieldVisitor& visitor);
};

}  // namespace platform
