#pragma once
// Engine subsystems (input, physics, animation, audio) hook into the frame here. Each hook runs for the
// systems in their run order (lowest first), then in the order they were added.

namespace platform {

class GameObject;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Read once, when the system is added. Input runs first, so a press written between frames is
    // seen from this frame's start and a UI click dispatched in this frame's begin_frame from the next.
    virtual int run_order() const { return 0; }
    // Frame start, before any physics step: input is polled and UI clicks dispatched.
    virtual void begin_frame() {}
    // One physics step, after every behaviour's fixed_update: simulate, write poses back, then deliver
    // trigger and collision callbacks.
    virtual void fixed_step(float /*step_seconds*/) {}
    // After every system's fixed_step of one physics step (a press is seen by exactly one step).
    virtual void fixed_step_end() {}
    // After the delayed calls and routines, before late_update.
    virtual void animation_update(float /*scaled_delta*/) {}
    virtual void end_frame() {}
    // An object stopped being active in the hierarchy (animators reset, bodies leave the world).
    virtual void object_deactivated(GameObject& /*object*/) {}
    virtual void object_destroyed(GameObject& /*object*/) {}
    // Filtering by layer must change at once (a ragdoll's root moves to its own layer and back).
    virtual void object_layer_changed(GameObject& /*object*/) {}
    virtual void scene_unloading(Scene& /*scene*/) {}
    virtual void scene_loaded(Scene& /*scene*/) {}
};

}  // namespace platform
