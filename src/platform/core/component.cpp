/*
 * Forwards component calls to the owning game object and to the engine of its scene, which holds
 * the delayed calls and routines. Nothing here checks game_object_, so a component must be
 * attached to an object before these methods are used. Only the enabled flag is kept and decided
 * on here.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"

namespace platform {

Transform& Component::transform() const {
    return game_object_->transform();
}
const std::string& Component::name() const {
    return game_object_->name();
}
const std::string& Component::tag() const {
    return game_object_->tag();
}
bool Component::compare_tag(std::string_view tag) const {
    return game_object_->compare_tag(tag);
}

void Behaviour::set_enabled(bool enabled) {
    // Setting the same value again must not fire on_enable or on_disable a second time.
    if (enabled_ == enabled) return;
    // Stored before the engine is called, so callbacks that ask enabled() see the new value.
    enabled_ = enabled;
    GameObject& object = game_object();
    Engine& e = object.scene().engine();
    // While the scene is being built, the change is only noted with the scene and no activation
    // happens in this call.
    if (object.scene().is_building()) {
        object.scene().note_build_change(object);
        return;
    }
    // On an inactive object only the flag changes.
    if (!object.active_in_hierarchy()) return;
    if (enabled) {
        e.activate_component(*this);
    } else {
        e.deactivate_component(*this);
    }
}

bool Behaviour::is_active_and_enabled() const {
    return enabled_ && game_object().active_in_hierarchy();
}

void Behaviour::invoke(std::string_view operation, float delay) {
    // A period of -1 marks a single call; invoke_repeating() rejects periods of 0 or less, so the
    // two cannot be confused.
    game_object().scene().engine().schedule_invoke(*this, operation, delay, -1.0f);
}

void Behaviour::invoke_repeating(std::string_view operation, float delay, float period) {
    if (period <= 0.0f) {
        log("invoke_repeating: the period of '" + std::string(operation) + "' must be above 0");
        return;
    }
    game_object().scene().engine().schedule_invoke(*this, operation, delay, period);
}

void Behaviour::cancel_invoke(std::string_view operation) {
    game_object().scene().engine().cancel_invokes(*this, operation, false);
}

void Behaviour::cancel_invoke() {
    // The last argument selects every pending call of this behaviour, which is why the name is
    // left empty.
    game_object().scene().engine().cancel_invokes(*this, {}, true);
}

bool Behaviour::is_invoking(std::string_view operation) const {
    return pending_invoke_count(operation) > 0;
}

int Behaviour::pending_invoke_count(std::string_view operation) const {
    return game_object().scene().engine().pending_invoke_count(*this, operation);
}

RoutineId Behaviour::start_routine(Routine routine) {
    return game_object().scene().engine().start_routine(*this, std::move(routine));
}

RoutineId Behaviour::start_routine(std::string_view operation) {
    const OperationInfo* op = type().find_operation(operation);
    // An unknown name and an operation that is not a routine end alike: a log line and a default
    // RoutineId, with nothing started.
    if (!op || !op->is_routine) {
        log("start_routine: " + type().name + " has no routine named '" + std::string(operation) + "'");
        return {};
    }
    return start_routine(op->routine(*this, OperationArg{}));
}

void Behaviour::stop_routine(RoutineId id) {
    // The id alone picks the routine; this behaviour serves only to reach the engine.
    game_object().scene().engine().stop_routine(id);
}

void Behaviour::stop_all_routines() {
    game_object().scene().engine().stop_routines_of(*this);
}

int Behaviour::running_routine_count() const {
    return game_object().scene().engine().running_routine_count(*this);
}

}  // namespace platform
