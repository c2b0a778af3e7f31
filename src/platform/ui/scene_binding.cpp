/*
 * Builds bindings and runs them by looking the operation up by name on the target's type when the
 * event happens. The overloads with an argument start from the plain one, then set the value and
 * its kind together. run_binding() checks the target, the operation and the argument kind before
 * it calls anything.
 */
#include "platform/ui/scene_binding.h"

#include "platform/log/log.h"
#include "platform/log/log_text.h"

namespace platform {

// The name is not checked here; a wrong one shows up as a warning when the binding runs.
SceneBinding SceneBinding::call(Component& target, std::string operation) {
    SceneBinding b;
    b.target = &target;
    b.operation = std::move(operation);
    return b;
}

SceneBinding SceneBinding::call(Component& target, std::string operation, std::string text) {
    SceneBinding b = call(target, std::move(operation));
    b.arg_kind = OperationArg::Kind::text;
    b.text_arg = std::move(text);
    return b;
}

SceneBinding SceneBinding::call(Component& target, std::string operation, int value) {
    SceneBinding b = call(target, std::move(operation));
    b.arg_kind = OperationArg::Kind::integer;
    b.int_arg = value;
    return b;
}

SceneBinding SceneBinding::call(Component& target, std::string operation, GameObject* object) {
    SceneBinding b = call(target, std::move(operation));
    b.arg_kind = OperationArg::Kind::object;
    b.object_arg = object;
    return b;
}

void run_binding(const SceneBinding& binding, const GameObject& source) {
    Component* target = binding.target.get();
    if (!target) return;
    const OperationInfo* op = target->type().find_operation(binding.operation);
    if (!op) {
        log_warning("UI " + quoted_for_log(source.name()) + ": " + target->type().name +
                    " has no operation " + quoted_for_log(binding.operation));
        return;
    }
    // Comes before the kind check because a routine is started by name alone: an argument in the
    // binding is not passed on and causes no warning.
    if (op->is_routine) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(target)) behaviour->start_routine(binding.operation);
        return;
    }
    // Kinds must match exactly; an integer is not converted for an operation that takes a real.
    if (op->arg_kind != binding.arg_kind) {
        log_warning("UI " + quoted_for_log(source.name()) + ": operation " +
                    quoted_for_log(binding.operation) + " of " + target->type().name +
                    " takes another kind of argument");
        return;
    }
    OperationArg arg;
    arg.kind = binding.arg_kind;
    arg.int_value = binding.int_arg;
    arg.float_value = binding.float_arg;
    arg.text_value = binding.text_arg;
    arg.object_value = binding.object_arg;
    op->call(*target, arg);
}

}  // namespace platform
