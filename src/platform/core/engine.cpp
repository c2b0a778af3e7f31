/*
 * Drives the engine from one call per frame: step() advances the clocks, runs fixed steps, starts,
 * updates, delayed calls, routines and late updates, then destroys, switches scenes and tidies its
 * lists, in that order. Components are entered as they are attached, and activation walks down the
 * object tree to decide when awake, on_enable, on_disable and start run. Game code may call back
 * in at almost any point, so lists are walked by index, removals are marked first and erased at
 * the end of the frame, and destruction and scene loads wait until the phases are over.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"

namespace platform {
namespace {
Engine* current_engine = nullptr;
}

// The pointer is set before the first scene is made, so engine() already works while that scene is
// being constructed.
Engine::Engine() {
    current_engine = this;
    // Lists that keep their capacity across scene loads, sized so a scene's first crowded moment
    // (every character of a fight dying with its delayed switch-off pending) needs no heap mid-frame.
    invokes_.reserve(k_invokes_reserved);
    due_invokes_.reserve(k_invokes_reserved);
    routines_.reserve(k_routines_reserved);
    scene_ = std::make_unique<Scene>(*this, "");
}

Engine::~Engine() {
    systems_.clear();  // systems may already be gone; they own nothing of the scene
    // With the system list empty, the notifications inside unload_scene() reach nobody, while
    // components still hear on_disable and on_destroy. The current pointer is cleared after this,
    // so those handlers can still call engine().
    unload_scene();
    if (current_engine == this) current_engine = nullptr;
}

Engine* Engine::current() {
    return current_engine;
}

// An Engine must exist when this is called; Engine::current() is the one that can answer nullptr.
Engine& engine() {
    return *current_engine;
}

// ---------------------------------------------------------------------------------------------- time

void Engine::set_time_scale(float scale) {
    // Negative values and NaN both fail the comparison and become 0, so game time can stop but not
    // run backwards.
    time_.time_scale = scale > 0.0f ? scale : 0.0f;
}

void Engine::set_fixed_delta_time(float seconds) {
    // Zero, negative values and NaN are ignored and the old step stays: with a step of 0 the loop
    // in run_fixed_steps() would not end.
    if (seconds > 0.0f) time_.fixed_delta_time = seconds;
}

// --------------------------------------------------------------------------------------------- frame

void Engine::step(float real_delta_seconds) {
    // The unscaled clock takes the whole frame, the game clock the capped and scaled one. With a
    // maximum of 0.1 and a time scale of 0.5, a 0.5 s hitch adds 0.5 to unscaled_time but 0.05 to
    // time, which also limits how many fixed steps the frame has to catch up on.
    const float real = std::max(real_delta_seconds, 0.0f);
    const float capped = std::min(real, time_.maximum_delta_time);
    ++time_.frame_count;
    time_.unscaled_delta_time = real;
    time_.unscaled_time += real;
    const float scaled = capped * time_.time_scale;
    time_.delta_time = scaled;
    time_.time += scaled;
    fixed_accumulator_ += scaled;

    for (EngineSystem* system : systems_)
        system->begin_frame();

    run_fixed_steps();

    // Behaviours enabled since the last fixed step, or since the previous frame if none ran, get
    // start() before this frame's updates begin.
    run_pending_starts();
    for_each_running_behaviour(update_phase, [](Behaviour& b) { b.update(); });

    // Delayed calls go first, so a routine one of them starts is already listed when
    // run_routines() takes its count, and is looked at again in this same frame.
    run_invokes();
    run_routines();

    for (EngineSystem* system : systems_)
        system->animation_update(time_.delta_time);

    // A second drain, so that what update, a delayed call, a routine or an animation event
    // switched on has had its start() before the late updates begin.
    run_pending_starts();
    for_each_running_behaviour(late_update_phase, [](Behaviour& b) { b.late_update(); });

    // Objects destroyed during the frame stay whole until here, when no behaviour phase is walking
    // the lists. An async load that completes next drops a plain load_scene() request made earlier
    // in the frame.
    process_destruction();
    advance_async_load();
    if (!pending_scene_.empty()) {
        // The name is taken out before loading, so a load_scene() call made while the new scene
        // builds is kept for the next frame instead of being wiped.
        const std::string name = std::move(pending_scene_);
        pending_scene_.clear();
        load_scene_now(name);
    }
    for (EngineSystem* system : systems_)
        system->end_frame();
    compact_lists();
}

void Engine::run_fixed_steps() {
    // A tiny tolerance keeps 0.02 s steps from being lost to rounding (50 per second exactly).
    const double tolerance = 1e-9;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 waits for the next frame.
    // The step length is read anew on each pass, so a fixed_update that changes it affects the
    // following step.
    while (fixed_accumulator_ + tolerance >= time_.fixed_delta_time) {
        const float step_seconds = time_.fixed_delta_time;
        fixed_accumulator_ -= step_seconds;
        // Code in a fixed step reads delta_time as the step's length; the frame's own value is put
        // back afterwards for update and the phases behind it.
        const float frame_delta = time_.delta_time;
        time_.delta_time = step_seconds;
        time_.in_fixed_step = true;
        run_pending_starts();
        for_each_running_behaviour(fixed_update_phase, [](Behaviour& b) { b.fixed_update(); });
        for (EngineSystem* system : systems_)
            system->fixed_step(step_seconds);
        // A separate pass, so each system has finished its fixed_step before the first one hears
        // fixed_step_end.
        for (EngineSystem* system : systems_)
            system->fixed_step_end();
        time_.in_fixed_step = false;
        time_.delta_time = frame_delta;
    }
    // The tolerance can let the last step overdraw by up to a billionth of a second; that tiny
    // debt is dropped here.
    if (fixed_accumulator_ < 0.0) fixed_accumulator_ = 0.0;
}

void Engine::run_pending_starts() {
    for (std::size_t i = 0; i < start_queue_.size(); ++i) {  // starts may queue more starts
        Behaviour* b = start_queue_[i];
        // unregister_behaviour() blanks the entry of a behaviour that is torn down while it waits.
        if (!b) continue;
        // Cleared before the checks: a behaviour that is switched off by now is dropped from the
        // queue, and its next on_enable can queue it again because started_ is still false.
        b->start_queued_ = false;
        if (b->started_ || b->destroyed_ || !b->is_active_and_enabled()) continue;
        b->started_ = true;
        b->start();
    }
    start_queue_.clear();
}

// ----------------------------------------------------------------------------------------- lifecycle

void Engine::on_component_attached(Component& component) {
    // A behaviour enters the phase lists on attachment even if its object is inactive. During a
    // scene build nothing is awoken here: the object is only noted, and finish_build() activates
    // its components later.
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) register_behaviour(*behaviour);
    GameObject& object = component.game_object();
    if (object.scene().is_building()) {
        object.scene().note_build_change(object);
        return;
    }
    if (!object.active_in_hierarchy()) return;
    activate_component(component);
}

void Engine::register_behaviour(Behaviour& behaviour) {
    ++behaviour_count_;
    // Colliders and most game classes leave some phases empty: they are not called for those. A class
    // described by a base's declaration may override anything, so it is called for every phase.
    const TypeInfo& type = behaviour.type();
    // If class B derives from a declared A and has no declaration of its own, type() gives A's
    // record, typeid gives B, the two differ, and B goes into all three phase lists.
    const bool own_declaration = type.declared_class && *type.declared_class == typeid(behaviour);
    const unsigned phases = own_declaration ? type.behaviour_phases : ~0u;
    const unsigned phase_bits[phase_count] = {phase_fixed_update, phase_update, phase_late_update};
    for (int phase = 0; phase < phase_count; ++phase) {
        if (!(phases & phase_bits[phase])) continue;
        std::vector<Behaviour*>& list = phase_lists_[phase];
        // The slot is the behaviour's index in that phase's list, which lets
        // unregister_behaviour() find it without a search. It must stay in step with the list, so
        // compact_lists() rewrites it after moving entries.
        behaviour.phase_slots_[phase] = static_cast<std::uint32_t>(list.size());
        list.push_back(&behaviour);
    }
}

void Engine::unregister_behaviour(Behaviour& behaviour) {
    --behaviour_count_;
    for (int phase = 0; phase < phase_count; ++phase) {
        std::uint32_t& slot = behaviour.phase_slots_[phase];
        if (slot == Behaviour::k_no_slot) continue;
        // The entry is blanked rather than erased, since erasing would shift the later entries and
        // make their stored slots wrong. The hole count tells compact_lists() when closing the
        // gaps is worth it.
        phase_lists_[phase][slot] = nullptr;
        ++phase_holes_[phase];
        slot = Behaviour::k_no_slot;
    }
    if (behaviour.start_queued_)
        std::replace(start_queue_.begin(), start_queue_.end(), &behaviour, static_cast<Behaviour*>(nullptr));
}

void Engine::propagate_activation(GameObject& object) {
    const Transform* parent = object.transform().parent();
    // A root has no parent to hold it back, so its own active_self_ decides.
    apply_activation(object, !parent || parent->game_object().active_in_hierarchy());
}

void Engine::apply_activation(GameObject& object, bool parent_active) {
    const bool now = parent_active && object.active_self_;
    // An unchanged state ends the walk, because nothing below can have changed through this
    // object. Under a parent being switched on, a child with active_self_ false stays inactive and
    // its whole subtree is skipped.
    if (now == object.active_in_hierarchy_) return;
    // Set before any callback runs: handlers then see the new state, and the checks in the loops
    // below can tell when a handler has switched the object back.
    object.active_in_hierarchy_ = now;
    if (now) {
        // The size is read on each pass because awake or on_enable may attach components. Those
        // are activated on attachment, and reaching them here again does nothing thanks to their
        // awoken_ and enabled_notified_ flags.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            if (!object.active_in_hierarchy_) return;  // a callback switched it off again
            activate_component(*object.components_[i]);
        }
    } else {
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            // A handler switched the object on again; that nested call has already walked the
            // components and children, so this one must stop.
            if (object.active_in_hierarchy_) return;
            deactivate_component(*object.components_[i]);
        }
        // Routines end for good when their object goes inactive, and switching it on again does
        // not resume them. Disabling a single component through deactivate_component() leaves its
        // routines running.
        stop_routines_of_object(object);
        for (EngineSystem* system : systems_)
            system->object_deactivated(object);
    }
    // Children are walked by index without a copy (pools switch objects every frame): a child that
    // leaves the list in its own callbacks (detaching itself) lets the next sibling slide into its
    // slot, so the index only moves on when the child is still there.
    std::vector<Transform*>& children = object.transform_->children_;
    for (std::size_t i = 0; i < children.size();) {
        if (object.active_in_hierarchy_ != now) return;
        Transform* child = children[i];
        apply_activation(child->game_object(), now);
        if (i < children.size() && children[i] == child) ++i;
    }
}

// awake runs once in a component's life, the first time its object is active, even if the
// component itself is disabled. on_enable needs the enabled flag too, and start comes later from
// the queue.
void Engine::activate_component(Component& component) {
    if (component.destroyed_) return;
    GameObject& object = component.game_object();
    if (!component.awoken_) {
        component.awoken_ = true;
        component.awake();
        // awake may have switched the object off or led to the component's destruction, in which
        // case on_enable must not follow.
        if (!object.active_in_hierarchy_ || component.destroyed_) return;
    }
    if (component.is_enabled_flag_set() && !component.enabled_notified_) {
        // This flag pairs the callbacks: no second on_enable without an on_disable between them,
        // and no on_disable for a component that was not enabled. It is set before the call so a
        // nested activation does not repeat it.
        component.enabled_notified_ = true;
        component.on_enable();
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) queue_start(*behaviour);
    }
}

void Engine::deactivate_component(Component& component) {
    if (!component.enabled_notified_) return;
    component.enabled_notified_ = false;
    component.on_disable();
}

void Engine::queue_start(Behaviour& behaviour) {
    if (behaviour.started_ || behaviour.start_queued_) return;
    behaviour.start_queued_ = true;
    start_queue_.push_back(&behaviour);
}

void Engine::finish_build(Scene& scene, const std::vector<GameObject*>& created,
                          const std::vector<Ref<GameObject>>& changed) {
    (void)scene;
    // All flags drop to false first so that apply_activation() sees a change for each new object
    // that should be active and runs its callbacks.
    for (GameObject* object : created)
        object->active_in_hierarchy_ = false;
    for (GameObject* object : created) {
        const Transform* parent = object->transform().parent();
        const bool parent_is_new =
            parent && std::find(created.begin(), created.end(), &parent->game_object()) != created.end();
        if (parent_is_new) continue;  // reached through its new parent
        propagate_activation(*object);
    }
    // Older objects touched by the build: their hierarchy state first, then each component's own
    // state (activation is idempotent, so objects the walk above reached are not called twice).
    for (const Ref<GameObject>& ref : changed) {
        GameObject* object = ref.get();
        if (!object || object->is_pending_destroy()) continue;
        // This does nothing for an object that was active before the build, so the loop below
        // handles the components attached to it meanwhile, which on_component_attached() left
        // alone.
        propagate_activation(*object);
        if (!object->active_in_hierarchy_) continue;
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            if (!object->active_in_hierarchy_) break;
            Component& component = *object->components_[i];
            if (component.is_enabled_flag_set()) {
                activate_component(component);
            } else {
                deactivate_component(component);
            }
        }
    }
}

// ------------------------------------------------------------------------------------------- cameras

void Engine::register_camera(Camera& camera) {
    // A camera is listed once, in order of registration, and main_camera() returns the first match
    // in that order.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void Engine::unregister_camera(Camera& camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

Camera* Engine::main_camera() const {
    for (Camera* camera : cameras_) {
        if (camera->is_active_and_enabled() && camera->compare_tag("MainCamera")) return camera;
    }
    return nullptr;
}

// ------------------------------------------------------------------------------------ delayed calls

void Engine::schedule_invoke(Behaviour& target, std::string_view operation, float delay, float period) {
    const OperationInfo* op = target.type().find_operation(operation);
    // A plain operation must take no argument. A routine passes whatever its argument kind, and
    // run_invokes() hands it a default OperationArg.
    if (!op || (op->arg_kind != OperationArg::Kind::none && !op->is_routine)) {
        log("invoke: " + target.type().name + " has no operation '" + std::string(operation) +
            "' without arguments");
        return;
    }
    PendingInvoke call;
    call.target = &target;
    call.operation = op;
    // Due times are on the game clock, so a time scale of 0 holds delayed calls back. A negative
    // delay counts as 0, and a period of 0 or less means the call runs once.
    call.due = time_.time + std::max(delay, 0.0f);
    call.period = period;
    call.sequence = ++invoke_sequence_;
    invokes_.push_back(call);
}

void Engine::cancel_invokes(const Behaviour& target, std::string_view operation, bool all) {
    for (PendingInvoke& call : invokes_) {
        // Only marked: run_invokes() may be working through indices into this list, and erasing
        // would shift them. compact_lists() removes the entry at the end of the frame.
        if (call.target.get() == &target && (all || call.operation->name == operation)) call.cancelled = true;
    }
}

int Engine::pending_invoke_count(const Behaviour& target, std::string_view operation) const {
    int count = 0;
    for (const PendingInvoke& call : invokes_) {
        if (!call.cancelled && call.target.get() == &target && call.operation->name == operation) ++count;
    }
    return count;
}

int Engine::pending_invoke_count(std::string_view operation) const {
    int count = 0;
    for (const PendingInvoke& call : invokes_) {
        if (!call.cancelled && call.target && call.operation->name == operation) ++count;
    }
    return count;
}

void Engine::run_invokes() {
    // Only calls that existed when the phase began run in it, so a delay of 0 scheduled from a
    // delayed call waits for the next frame instead of looping.
    const std::uint64_t last_sequence = invoke_sequence_;
    due_invokes_.clear();
    // Indices are collected instead of pointers because the calls made below may schedule more and
    // make invokes_ reallocate.
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        const PendingInvoke& call = invokes_[i];
        if (!call.cancelled && call.sequence <= last_sequence && call.due <= time_.time)
            due_invokes_.push_back(i);
    }
    // Earlier due times go first, and equal ones in the order they were scheduled: due 1.5 as
    // number 7, 1.2 as number 9 and 1.2 as number 8 run as 8, 9, 7.
    std::sort(due_invokes_.begin(), due_invokes_.end(), [this](std::size_t a, std::size_t b) {
        const PendingInvoke& x = invokes_[a];
        const PendingInvoke& y = invokes_[b];
        return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
    });
    for (std::size_t index : due_invokes_) {
        PendingInvoke& call = invokes_[index];
        // An earlier call of this same pass may have cancelled this one.
        if (call.cancelled) continue;
        Behaviour* target = call.target.get();
        const OperationInfo* op = call.operation;
        // Settled before the operation runs, so it can cancel its own repetition, and because
        // `call` may dangle afterwards. The next due time counts from the last due time, not from
        // now: due 1.0 with period 0.1 at time 1.35 runs once and becomes 1.1, then catches up
        // once per frame.
        if (call.period > 0.0f) {
            call.due += call.period;
        } else {
            call.cancelled = true;
        }
        if (!target || target->destroyed_) {
            invokes_[index].cancelled = true;
            continue;
        }
        if (op->is_routine) {
            start_routine(*target, op->routine(*target, OperationArg{}));
        } else {
            op->call(*target, OperationArg{});
        }
    }
}

// ------------------------------------------------------------------------------------------ routines

RoutineId Engine::start_routine(Behaviour& owner, Routine routine) {
    if (!routine) return {};
    if (!owner.game_object().active_in_hierarchy() || owner.destroyed_) {
        log("start_routine: " + owner.name() + " is inactive; the routine does not start");
        return {};
    }
    RunningRoutine entry;
    entry.id = RoutineId{next_routine_id_++};
    entry.owner = &owner;
    entry.owner_object = &owner.game_object();
    // From here the list entry owns the coroutine. Whoever destroys it must also empty the handle
    // and set finished, or a later pass would touch a dead frame.
    entry.handle = routine.release();
    routines_.push_back(entry);
    const RoutineId id = entry.id;
    // The body runs up to its first wait before this function returns, so the id handed back may
    // belong to a routine that has already finished; stopping it then does nothing.
    resume_routine(routines_.size() - 1);
    return id;
}

void Engine::resume_routine(std::size_t index) {
    Routine::Handle handle = routines_[index].handle;
    // While this is set, stop_routine() only leaves a request, because a coroutine must be
    // suspended before its frame may be destroyed. The index stays good across the resume, since
    // entries are not erased until compact_lists().
    routines_[index].running = true;
    handle.resume();
    // `routines_` may have grown while the routine ran: look the entry up again by index.
    RunningRoutine& entry = routines_[index];
    entry.running = false;
    if (handle.done() || entry.stop_requested) {
        handle.destroy();
        entry.handle = {};
        entry.finished = true;
    }
}

void Engine::run_routines() {
    // The count is fixed up front: routines started during this pass have already run to their
    // first wait and are next looked at in the following frame.
    for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
        RunningRoutine& entry = routines_[i];
        if (entry.finished) continue;
        // The owner is gone, so the coroutine is destroyed without being resumed.
        if (!entry.owner) {
            entry.handle.destroy();
            entry.handle = {};
            entry.finished = true;
            continue;
        }
        // With after_frame at 10, a frame wait ends when frame_count reaches 11, and timed waits
        // need that as well as their clock. Scaled waits stand still at time scale 0 while real
        // ones go on; a condition is polled on each visit with no frame check.
        const RoutineWait& wait = entry.handle.promise().wait;
        bool ready = false;
        switch (wait.kind) {
            case RoutineWait::Kind::none:
                ready = true;
                break;
            case RoutineWait::Kind::frame:
                ready = time_.frame_count > wait.after_frame;
                break;
            case RoutineWait::Kind::scaled_seconds:
                ready = time_.frame_count > wait.after_frame && time_.time >= wait.until;
                break;
            case RoutineWait::Kind::real_seconds:
                ready = time_.frame_count > wait.after_frame && time_.unscaled_time >= wait.until;
                break;
            case RoutineWait::Kind::condition:
                ready = wait.poll(wait.poll_target);
                break;
        }
        if (ready) resume_routine(i);
    }
}

void Engine::stop_routine(RoutineId id) {
    for (RunningRoutine& entry : routines_) {
        if (entry.id != id || entry.finished) continue;
        if (entry.running) {
            entry.stop_requested = true;  // it is on the stack: destroyed when it next suspends
        } else {
            entry.handle.destroy();
            entry.handle = {};
            entry.finished = true;
        }
    }
}

void Engine::stop_routines_of(const Behaviour& owner) {
    for (RunningRoutine& entry : routines_) {
        if (entry.finished || entry.owner.get() != &owner) continue;
        stop_routine(entry.id);
    }
}

void Engine::stop_routines_of_object(const GameObject& object) {
    for (RunningRoutine& entry : routines_) {
        if (entry.finished || entry.owner_object != &object) continue;
        stop_routine(entry.id);
    }
}

int Engine::running_routine_count(const Behaviour& owner) const {
    int count = 0;
    for (const RunningRoutine& entry : routines_) {
        if (!entry.finished && !entry.stop_requested && entry.owner.get() == &owner) ++count;
    }
    return count;
}

int Engine::running_routine_count() const {
    int count = 0;
    for (const RunningRoutine& entry : routines_) {
        if (!entry.finished && !entry.stop_requested) ++count;
    }
    return count;
}

std::size_t Engine::behaviour_count() const {
    return behaviour_count_;
}

// --------------------------------------------------------------------------------------- destruction

void Engine::destroy(GameObject& object, float delay_seconds) {
    if (delay_seconds > 0.0f) {
        // The object is not marked as pending until the delay has run out on the game clock, so
        // until then it behaves as any other, and an immediate destroy() can still overtake this
        // one.
        delayed_destroys_.push_back({Ref<GameObject>(&object), time_.time + delay_seconds});
        return;
    }
    if (object.pending_destroy_) return;
    object.pending_destroy_ = true;
    destroy_queue_.push_back(Ref<GameObject>(&object));
}

void Engine::process_destruction() {
    for (DelayedDestroy& delayed : delayed_destroys_) {
        if (delayed.object && delayed.due <= time_.time) {
            destroy(*delayed.object);
            delayed.object.reset();
        }
    }
    std::erase_if(delayed_destroys_, [](const DelayedDestroy& d) { return !d.object; });
    // on_destroy handlers may destroy more objects: drain until quiet.
    while (!destroy_queue_.empty()) {
        // Swapping leaves an empty queue for requests made by handlers while the batch is walked,
        // and both vectors keep their capacity.
        destroy_batch_.swap(destroy_queue_);
        for (Ref<GameObject>& ref : destroy_batch_) {
            // An object taken down with an ancestor earlier in the batch reads as none here, so
            // queueing both parent and child tears the child down once.
            if (GameObject* object = ref.get()) destroy_now(*object);
        }
        destroy_batch_.clear();
        free_torn_down_objects();
    }
}

void Engine::destroy_now(GameObject& object) {
    // Switch the whole subtree off first (on_disable, routines stopped), then tear it down. The cost
    // follows the subtree, not the scene: the scene's lists are compacted once per batch.
    object.active_self_ = false;
    propagate_activation(object);
    const std::size_t first = torn_down_.size();
    torn_down_.push_back(&object);
    // The list grows as it is walked, which puts each parent before its children;
    // free_torn_down_objects() relies on that when it deletes from the back.
    for (std::size_t i = first; i < torn_down_.size(); ++i) {
        for (Transform* child : torn_down_[i]->transform().children())
            torn_down_.push_back(&child->game_object());
    }
    for (std::size_t i = first; i < torn_down_.size(); ++i) {
        GameObject* o = torn_down_[i];
        // Set before the handlers run, so a destroy() on this object from its own on_destroy is
        // ignored.
        o->pending_destroy_ = true;
        o->torn_down_ = true;
        for (auto& component : o->components_) {
            component->destroyed_ = true;
            if (component->awoken_) component->on_destroy();
        }
        for (EngineSystem* system : systems_)
            system->object_destroyed(*o);
    }
    // Handles read as none from here on, as if the subtree were already freed.
    for (std::size_t i = first; i < torn_down_.size(); ++i) {
        GameObject* o = torn_down_[i];
        for (auto& component : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) unregister_behaviour(*b);
            component->release_handles();
        }
        o->release_handles();
    }
    // A surviving parent must not keep a pointer to a freed child. It also keeps the child from
    // being listed twice, and so deleted twice, when that parent is destroyed later in the same
    // batch.
    if (object.transform().parent_) {
        object.transform().detach_from_parent_list();  // a root leaves the scene's roots with the batch
        object.transform().parent_ = nullptr;
        object.transform().mark_moved();
    }
}

void Engine::free_torn_down_objects() {
    if (torn_down_.empty()) return;
    Scene& scene = *scene_;
    std::erase_if(scene.roots_, [](const Transform* t) { return t->game_object().torn_down_; });
    // The scene's list is in creation order, so each doomed object is found by its sequence number and
    // only the part behind the first one moves; the objects themselves are not visited.
    std::vector<std::unique_ptr<GameObject>>& objects = scene.objects_;
    doomed_slots_.clear();
    for (const GameObject* doomed : torn_down_) {
        const auto at = std::lower_bound(objects.begin(), objects.end(), doomed->creation_sequence_,
                                         [](const std::unique_ptr<GameObject>& o, std::uint64_t sequence) {
                                             return o->creation_sequence_ < sequence;
                                         });
        if (at != objects.end() && at->get() == doomed)
            doomed_slots_.push_back(static_cast<std::size_t>(at - objects.begin()));
    }
    // The slots were found in tree order, but the loop below expects them ascending.
    std::sort(doomed_slots_.begin(), doomed_slots_.end());
    if (!doomed_slots_.empty()) {
        // With slots 1 and 3 of five doomed, object 2 moves to slot 1, object 4 to slot 2, and the
        // list is cut to three.
        std::size_t out = doomed_slots_.front();
        std::size_t next_doomed = 0;
        for (std::size_t i = out; i < objects.size(); ++i) {
            if (next_doomed < doomed_slots_.size() && doomed_slots_[next_doomed] == i) {
                (void)objects[i].release();  // freed below, children first
                ++next_doomed;
                continue;
            }
            objects[out++] = std::move(objects[i]);
        }
        objects.resize(out);
    }
    if (doomed_slots_.size() != torn_down_.size()) {  // never expected: find the rest by their flag
        for (std::unique_ptr<GameObject>& owned : objects) {
            if (owned->torn_down_) (void)owned.release();
        }
        std::erase(objects, nullptr);
    }
    // Children before parents, matching the scene's own teardown order.
    for (auto it = torn_down_.rbegin(); it != torn_down_.rend(); ++it)
        delete *it;
    torn_down_.clear();
}

// -------------------------------------------------------------------------------------------- scenes

void Engine::register_scene(std::string name, SceneBuilder builder) {
    scene_builders_[std::move(name)] = std::move(builder);
}

bool Engine::has_scene(std::string_view name) const {
    return scene_builders_.find(name) != scene_builders_.end();
}

std::vector<std::string> Engine::scene_names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : scene_builders_)
        names.push_back(name);
    return names;
}

void Engine::load_scene(std::string_view name) {
    if (!has_scene(name)) {
        log("load_scene: no scene named '" + std::string(name) + "'");
        return;
    }
    // The switch waits until the end of step(), so the caller's scene lives on for the rest of the
    // frame. The last request of a frame wins.
    pending_scene_ = std::string(name);
}

bool Engine::load_scene_now(std::string_view name) {
    // `name` is read again after the old scene is gone, so it must not point into text that scene
    // owns.
    const auto found = scene_builders_.find(name);
    if (found == scene_builders_.end()) {
        log("load_scene: no scene named '" + std::string(name) + "'");
        return false;
    }
    unload_scene();
    // A slow motion or a frozen panel of the old scene never leaks into the new one.
    set_time_scale(1.0f);
    set_fixed_delta_time(k_default_fixed_delta_time);
    fixed_accumulator_ = 0.0;
    scene_ = std::make_unique<Scene>(*this, std::string(name));
    scene_->begin_build();
    found->second(*scene_);
    scene_->end_build();
    for (EngineSystem* system : systems_)
        system->scene_loaded(*scene_);
    return true;
}

std::shared_ptr<SceneLoadOperation> Engine::load_scene_async(std::string_view name) {
    if (!has_scene(name)) {
        log("load_scene_async: no scene named '" + std::string(name) + "'");
        return nullptr;
    }
    // A new request replaces one in progress, whose operation then stops advancing.
    async_load_ = std::make_shared<SceneLoadOperation>(std::string(name));
    return async_load_;
}

void Engine::advance_async_load() {
    if (!async_load_) return;
    // The scenes build in one go; the climb over a few frames keeps the loading screen honest about
    // being asynchronous (a bar that moves, activation that can be held at 0.9).
    constexpr float k_progress_per_frame = 0.3f;
    SceneLoadOperation& op = *async_load_;
    // From 0 the progress goes 0.3, 0.6, 0.9, so the third frame is the first that can activate.
    // With activation held back it rests at 0.9.
    op.progress_ = std::min(0.9f, op.progress_ + k_progress_per_frame);
    if (op.progress_ < 0.9f || !op.allow_activation_) return;
    // Moved out before loading, so a handler that requests another async load during this one does
    // not have it wiped.
    std::shared_ptr<SceneLoadOperation> finished = std::move(async_load_);
    async_load_.reset();
    pending_scene_.clear();
    load_scene_now(finished->scene_name_);
    finished->progress_ = 1.0f;
    finished->done_ = true;
}

void Engine::unload_scene() {
    if (!scene_) return;
    unloading_ = true;
    for (EngineSystem* system : systems_)
        system->scene_unloading(*scene_);
    // Every active component hears on_disable, then everything is destroyed; pending delayed calls
    // and routines of the scene are dropped.
    std::vector<Transform*> roots = scene_->roots_;
    for (Transform* root : roots) {
        GameObject& object = root->game_object();
        object.active_self_ = false;
        propagate_activation(object);
    }
    for (const auto& object : scene_->objects_) {
        for (auto& component : object->components_) {
            component->destroyed_ = true;
            if (component->awoken_) component->on_destroy();
        }
    }
    // Coroutine frames go while the scene's objects still exist, so destructors of their locals
    // can still reach them.
    for (RunningRoutine& entry : routines_) {
        if (!entry.finished && entry.handle) entry.handle.destroy();
    }
    routines_.clear();
    invokes_.clear();
    for (std::vector<Behaviour*>& list : phase_lists_)
        list.clear();
    phase_holes_.fill(0);
    behaviour_count_ = 0;
    start_queue_.clear();
    cameras_.clear();
    for (CreationOrderedList& list : drawn_)
        list.clear();
    // Destroy requests made by the handlers above are dropped, since the whole scene is freed
    // next. The lists are emptied before that so none is left pointing at freed objects.
    destroy_queue_.clear();
    delayed_destroys_.clear();
    scene_.reset();
    unloading_ = false;
}

void Engine::compact_lists() {
    // Compacting once a quarter of a list is holes keeps a destroy's share of the work constant.
    for (int phase = 0; phase < phase_count; ++phase) {
        std::vector<Behaviour*>& list = phase_lists_[phase];
        // In a list of 100, 24 holes are left alone (96 is below 100) and 25 trigger the
        // compaction. Erasing keeps the remaining entries in order, so the order of calls does not
        // change.
        if (phase_holes_[phase] == 0 || phase_holes_[phase] * 4 < list.size()) continue;
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->phase_slots_[phase] = static_cast<std::uint32_t>(i);
        phase_holes_[phase] = 0;
    }
    std::erase_if(invokes_, [](const PendingInvoke& call) { return call.cancelled || !call.target; });
    std::erase_if(routines_, [](const RunningRoutine& entry) { return entry.finished; });
}

// ---------------------------------------------------------------------------------------- systems

void Engine::add_system(EngineSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) != systems_.end()) return;
    const int order = system.run_order();
    // Inserted before the first system with a higher order, so equal ones run in the order they
    // were added: a new 10 among 0, 10, 20 lands just before the 20.
    const auto after = std::find_if(systems_.begin(), systems_.end(),
                                    [order](const EngineSystem* s) { return s->run_order() > order; });
    systems_.insert(after, &system);
}

void Engine::remove_system(EngineSystem& system) {
    std::erase(systems_, &system);
}

void Engine::notify_layer_changed(GameObject& object) {
    for (EngineSystem* system : systems_)
        system->object_layer_changed(object);
}

}  // namespace platform
