#pragma once
// A call a scene binds to a UI event: a component's named operation with at most one fixed argument
// (none, integer, real, text or an object), as in Buy("Pistol") or equip(icon).

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"

namespace platform {

struct SceneBinding {
    Ref<Component> target;
    std::string operation;
    OperationArg::Kind arg_kind = OperationArg::Kind::none;
    int int_arg = 0;
    float float_arg = 0.0f;
    std::string text_arg;
    Ref<GameObject> object_arg;

    static void declare_fields(auto& r) {
        r.field("target", &SceneBinding::target);
        r.field("operation", &SceneBinding::operation);
        r.field("arg_kind", &SceneBinding::arg_kind);
        r.field("int_arg", &SceneBinding::int_arg);
        r.field("float_arg", &SceneBinding::float_arg);
        r.field("text_arg", &SceneBinding::text_arg);
        r.field("object_arg", &SceneBinding::object_arg);
    }

    static SceneBinding call(Component& target, std::string operation);
    static SceneBinding call(Component& target, std::string operation, std::string text);
    static SceneBinding call(Component& target, std::string operation, int value);
    static SceneBinding call(Component& target, std::string operation, GameObject* object);
};

// Runs the binding. A destroyed target is skipped silently (its scene object is gone); an unknown
// operation or an argument of the wrong kind is logged with the source object's name and skipped.
void run_binding(const SceneBinding& binding, const GameObject& source);

}  // namespace platform
