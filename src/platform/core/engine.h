#pragma once
// The engine: the current scene, time, the frame loop and the lifecycle and scheduling machinery.
// One engine is current at a time (the app's, or a test's); the free functions of time.h, world.h and
// scene_registry.h act on it.
//
// One frame, in order:
//   1. systems' begin_frame (input, UI clicks)
//   2. physics steps, 0..n: fixed_update of every behaviour, then each system's fixed_step
//   3. pending starts, then update
//   4. delayed calls due, then timed routines resumed
//   5. systems' animation_update
//   6. pending starts, then late_update
//   7. deferred destruction, then a pending scene switch; systems' end_frame

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/creation_ordered_list.h"
#include "platform/core/engine_system.h"
#include "platform/core/layers.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_load_operation.h"
#include "platform/core/time.h"

namespace platform {

class Camera;

using SceneBuilder = std::function<void(Scene&)>;

struct PendingInvoke {
    Ref<Behaviour> target;
    const OperationInfo* operation = nullptr;
    double due = 0.0;      // scaled game time
    float period = -1.0f;  // < 0: once
    std::uint64_t sequence = 0;
    bool cancelled = false;
};

struct RunningRoutine {
    RoutineId id;
    Ref<Behaviour> owner;
    GameObject* owner_object = nullptr;  // only compared, never dereferenced without `owner`
    Routine::Handle handle;
    bool running = false;
    bool stop_requested = false;
    bool finished = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    // --- time
    const TimeState& time() const { return time_; }
    void set_time_scale(float scale);
    void set_fixed_delta_time(float seconds);
    void set_target_frame_rate(int fps) { time_.target_frame_rate = fps; }
    void set_maximum_delta_time(float seconds) { time_.maximum_delta_time = seconds; }

    // --- the frame
    void step(float real_delta_seconds);

    // --- scenes
    void register_scene(std::string name, SceneBuilder builder);
    bool has_scene(std::string_view name) const;
    std::vector<std::string> scene_names() const;
    // Switches at the end of the current frame (never inside the call). Unknown names log and do nothing.
    void load_scene(std::string_view name);
    // Replaces the scene now; for start-up and tests, never from inside a frame.
    bool load_scene_now(std::string_view name);
    // Loads over several frames (see SceneLoadOperation). Null, with a log line, for an unknown name.
    std::shared_ptr<SceneLoadOperation> load_scene_async(std::string_view name);
    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }

    // --- systems
    void add_system(EngineSystem& system);
    void remove_system(EngineSystem& system);
    // The first added system of type S (the physics world, the animation system), or null.
    template <class S>
    S* find_system() const {
        for (EngineSystem* system : systems_) {
            if (auto* typed = dynamic_cast<S*>(system)) return typed;
        }
        return nullptr;
    }
    void notify_layer_changed(GameObject& object);

    LayerTable& layers() { return layers_; }
    const LayerTable& layers() const { return layers_; }

    // --- destruction
    void destroy(GameObject& object, float delay_seconds = 0.0f);

    // --- cameras (first enabled camera on an active object tagged "MainCamera")
    Camera* main_camera() const;
    const std::vector<Camera*>& enabled_cameras() const { return cameras_; }

    // --- what the renderer draws: switched-on components register themselves, in scene order
    enum class Drawn { mesh_renderer, light, particle_effect, count };
    CreationOrderedList& drawn(Drawn kind) { return drawn_[static_cast<std::size_t>(kind)]; }

    // --- inspection for tests and the headless summary
    const std::vector<PendingInvoke>& pending_invokes() const { return invokes_; }
    int pending_invoke_count(std::string_view operation) const;
    const std::vector<RunningRoutine>& running_routines() const { return routines_; }
    int running_routine_count() const;
    std::size_t behaviour_count() const;

    // --- used by the object model (not by game code)
    void on_component_attached(Component& component);
    void propagate_activation(GameObject& object);
    void activate_component(Component& component);
    void deactivate_component(Component& component);
    void queue_start(Behaviour& behaviour);
    void finish_build(Scene& scene, const std::vector<GameObject*>& created,
                      const std::vector<Ref<GameObject>>& changed);
    void register_camera(Camera& camera);
    void unregister_camera(Camera& camera);

    void schedule_invoke(Behaviour& target, std::string_view operation, float delay, float period);
    void cancel_invokes(const Behaviour& target, std::string_view operation, bool all);
    int pending_invoke_count(const Behaviour& target, std::string_view operation) const;

    RoutineId start_routine(Behaviour& owner, Routine routine);
    void stop_routine(RoutineId id);
    void stop_routines_of(const Behaviour& owner);
    int running_routine_count(const Behaviour& owner) const;

private:
    enum Phase { fixed_update_phase, update_phase, late_update_phase, phase_count };
    // Started, enabled behaviours on active objects that implement the phase, in creation order.
    // Behaviours created during the walk wait for the next phase (they have not started yet anyway).
    // A crowd's behaviours outgrow the cache: what the run check reads of those a few places ahead is
    // asked for early (the behaviour, then its object), so the check does not wait on memory.
    template <class Callback>
    void for_each_running_behaviour(Phase phase, Callback&& callback) {
        constexpr std::size_t k_ahead = 4;
        const std::vector<Behaviour*>& list = phase_lists_[phase];
        for (std::size_t i = 0, n = list.size(); i < n; ++i) {
            if (i + 2 * k_ahead < n) prefetch_run_check(list[i + 2 * k_ahead]);
            if (i + k_ahead < n) prefetch_run_check_object(list[i + k_ahead]);
            Behaviour* b = list[i];
            if (b && b->started_ && b->is_active_and_enabled()) callback(*b);
        }
    }
    static void prefetch_run_check(const Behaviour* b) {
        if (b) __builtin_prefetch(&b->started_);
    }
    static void prefetch_run_check_object(const Behaviour* b) {
        if (b && b->game_object_) __builtin_prefetch(&b->game_object_->active_in_hierarchy_);
    }
    void register_behaviour(Behaviour& behaviour);
    void unregister_behaviour(Behaviour& behaviour);
    void free_torn_down_objects();
    void apply_activation(GameObject& object, bool parent_active);
    void run_pending_starts();
    void run_fixed_steps();
    void run_invokes();
    void run_routines();
    void resume_routine(std::size_t index);
    void stop_routines_of_object(const GameObject& object);
    void process_destruction();
    void destroy_now(GameObject& object);
    void unload_scene();
    void compact_lists();
    void advance_async_load();

    TimeState time_;
    double fixed_accumulator_ = 0.0;
    std::unique_ptr<Scene> scene_;
    std::map<std::string, SceneBuilder, std::less<>> scene_builders_;
    std::string pending_scene_;
    std::shared_ptr<SceneLoadOperation> async_load_;
    std::vector<EngineSystem*> systems_;
    LayerTable layers_;

    // Per frame phase, the behaviours whose class implements it, in creation order; a destroyed one
    // leaves a null slot until enough gather to compact the list.
    std::array<std::vector<Behaviour*>, phase_count> phase_lists_;
    std::array<std::size_t, phase_count> phase_holes_{};
    std::size_t behaviour_count_ = 0;
    std::vector<Behaviour*> start_queue_;
    std::vector<Camera*> cameras_;
    std::array<CreationOrderedList, static_cast<std::size_t>(Drawn::count)> drawn_;

    static constexpr std::size_t k_invokes_reserved = 256;
    static constexpr std::size_t k_routines_reserved = 256;
    std::vector<PendingInvoke> invokes_;
    std::vector<std::size_t> due_invokes_;  // reused each frame
    std::uint64_t invoke_sequence_ = 0;

    std::vector<RunningRoutine> routines_;
    std::uint64_t next_routine_id_ = 1;

    struct DelayedDestroy {
        Ref<GameObject> object;
        double due = 0.0;
    };
    std::vector<Ref<GameObject>> destroy_queue_;
    std::vector<Ref<GameObject>> destroy_batch_;  // reused while draining the queue
    std::vector<GameObject*> torn_down_;          // destroyed in this batch, parents before children
    std::vector<std::size_t> doomed_slots_;       // their places in the scene's list (reused)
    std::vector<DelayedDestroy> delayed_destroys_;
    bool unloading_ = false;
};

// The current engine; game code reaches the frame, time and scenes through it.
Engine& engine();

}  // namespace platform
