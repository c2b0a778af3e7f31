#pragma once
// Lays out the UI and delivers pointers to it. Pointer events (fingers or the mouse, from the frontend,
// the bot or tests) are queued with positions in screen pixels, bottom-left origin, +Y up; the next
// frame's begin_frame delivers them in order, before any physics step or update, so a click reaches its
// listeners once, at a fixed point of the frame. A down goes to the topmost active object under the
// pointer that takes pointers (an enabled PointerTarget, or an Image that is a raycast target, which
// only blocks); that pointer's moves and up go to the same object wherever the pointer goes.
//
// Draw and hit order: canvases by sort order (then the order they were switched on), within one
// canvas depth first with later siblings on top. The renderer reads the same list (nodes()).

#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/math/types.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/screen_rect.h"

namespace platform {

class Canvas;
class Engine;
class GameObject;
class TouchJoystick;
class Transform;
class UiRect;

struct UiNode {
    GameObject* object = nullptr;  // valid until the frame's deferred destruction
    ScreenRect rect;
    float scale = 1.0f;  // screen pixels per reference pixel
};

class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // --- writing pointers (applied at the next frame start)
    void pointer_down(int id, float x, float y);
    void pointer_move(int id, float x, float y);
    void pointer_up(int id, float x, float y);
    // Every held pointer is let go without a click (focus lost, window minimised).
    void cancel_pointers();

    // --- reading
    // Rebuilds the list from the current scene; the renderer calls it after a frame, before drawing.
    const std::vector<UiNode>& collect();
    const std::vector<UiNode>& nodes() const { return nodes_; }
    // The object a pointer going down at `point` would reach now, or null (uses the last collect()).
    GameObject* hit_test(Vec2 point) const;
    bool pointer_captured(int id) const;

    // The player's size factor for the on-screen sticks and buttons (a setting): each grows or shrinks
    // about its own centre, with everything under it, and a stick's travel with it.
    void set_touch_controls_scale(float factor) { touch_controls_scale_ = factor > 0.0f ? factor : 1.0f; }
    float touch_controls_scale() const { return touch_controls_scale_; }

    // --- kept by the canvases themselves (on_enable / on_disable)
    void canvas_enabled(Canvas& canvas);
    void canvas_disabled(Canvas& canvas);

    // --- frame hooks
    void begin_frame() override;
    void scene_unloading(Scene& scene) override;

private:
    enum class EventKind { down, move, up, cancel };
    struct Queued {
        EventKind kind = EventKind::down;
        PointerEvent event;
    };
    struct Capture {
        int id = 0;
        Ref<GameObject> object;
    };
    void queue(EventKind kind, int id, float x, float y);
    void deliver(const Queued& q);
    void visit(Transform& t, const ScreenRect& parent, float scale);
    // The layout components of one node's object, looked up once: the node list is rebuilt every
    // frame, usually with the same objects in the same places, so the entry at a node's index is
    // reused while it names the same living object with the same components.
    struct NodeParts {
        Ref<GameObject> owner;
        std::size_t component_count = 0;
        Canvas* canvas = nullptr;
        UiRect* rect = nullptr;
        TouchJoystick* stick = nullptr;
        bool touch_control = false;  // a stick or a touch button
    };
    const NodeParts& parts_of(GameObject& object, std::size_t index);
    Capture* find_capture(int id);

    Engine& engine_;
    std::vector<Queued> queue_;
    std::vector<Capture> captures_;
    std::vector<UiNode> nodes_;
    std::vector<NodeParts> node_parts_;   // parallel to nodes_
    std::vector<Canvas*> canvases_;       // this frame's top-level canvases, in draw order
    std::vector<Canvas*> live_canvases_;  // every enabled canvas, in the order it was switched on
    float touch_controls_scale_ = 1.0f;
};

}  // namespace platform
