#pragma once
// Engine subsystems (physics, animation, input, audio) hook into the frame here.

namespace platform {

class GameObject;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame start, before any physics step: input is polled and UI clicks dispatched.
    virtual void begin_frame() {}
    // One physics step, after every behaviour's fixed_update: simulate, write poses back, then deliver
    // trigger and collision callbacks.
    virtual void fixed_step(float /*step_seconds*/) {}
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
