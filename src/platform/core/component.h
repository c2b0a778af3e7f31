#pragma once
// Components live on game objects. `Component` is the base of everything attached to an object
// (transform, colliders, game classes); `Behaviour` adds the enabled flag, the per-frame callbacks,
// delayed calls and timed routines.
//
// Callback order, per component: awake (once, when the object is first active in the hierarchy),
// on_enable (inside the activation call), start (once, before the first update, only while enabled
// and active), then each frame fixed_update (per physics step) -> update -> delayed calls and routines
// -> animation -> late_update; on_disable on deactivation, disabling or destruction.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/type_info.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual const TypeInfo& type() const = 0;

    GameObject& game_object() const { return *game_object_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compare_tag(std::string_view tag) const;

    template <class C>
    C* get_component() const;
    template <class C>
    C* get_component_in_parent() const;
    template <class C>
    C* get_component_in_children(bool include_inactive = false) const;

    // Engine-level lifecycle; game classes use Behaviour's.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

    // Whether on_enable/on_disable apply: behaviours, colliders and the like can be switched off.
    virtual bool is_enabled_flag_set() const { return true; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* game_object_ = nullptr;
    bool awoken_ = false;
    bool enabled_notified_ = false;  // on_enable has run and on_disable has not since
    bool destroyed_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    // Fires on_enable / on_disable at once when the object is active in the hierarchy.
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const;
    bool is_enabled_flag_set() const override { return enabled_; }

    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*collision*/) {}
    // Root-motion step of this object's animator; when a behaviour handles it, the animator moves nothing.
    virtual void on_animator_move() {}
    virtual bool handles_animator_move() const { return false; }

    // Runs the named operation of this component after `delay` seconds of scaled game time. Calls are
    // never merged; a delay of 0 runs at the next delayed-call phase, never inside this call. Pending
    // calls survive disabling and deactivation and are dropped when the component is destroyed.
    void invoke(std::string_view operation, float delay);
    void invoke_repeating(std::string_view operation, float delay, float period);
    void cancel_invoke(std::string_view operation);
    void cancel_invoke();
    bool is_invoking(std::string_view operation) const;
    int pending_invoke_count(std::string_view operation) const;

    // Starts a routine owned by this behaviour; it runs at once up to its first wait.
    RoutineId start_routine(Routine routine);
    // Starts the routine operation declared under `operation` (many instances may run at once).
    RoutineId start_routine(std::string_view operation);
    void stop_routine(RoutineId id);
    void stop_all_routines();
    int running_routine_count() const;

private:
    friend class Engine;
    static constexpr std::uint32_t k_no_slot = ~std::uint32_t{0};
    bool enabled_ = true;
    bool started_ = false;
    bool start_queued_ = false;
    // Where this behaviour sits in the engine's list of each frame phase it implements.
    std::array<std::uint32_t, 3> phase_slots_{k_no_slot, k_no_slot, k_no_slot};
};

}  // namespace platform
