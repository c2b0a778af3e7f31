/*
 * Turns the live canvases into one flat, draw-ordered node list and the queued pointer events into
 * callbacks on UI objects. Each frame begin_frame rebuilds the list through collect and visit,
 * then runs the queue through deliver. A down is hit-tested against that list and leaves a
 * capture, which routes the pointer's later moves and its up or cancel. Stick flags are synced
 * last, so they see the effect of this frame's pointers. node_parts_ is filled at the same indices
 * as nodes_, so an index is good for both only until the next collect.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick_flags.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_rect.h"

namespace platform {
namespace {

// A frame's worth of fingers and mouse moves is far below this; a stalled engine (paused window) must
// not grow the queue without bound, so beyond it moves are dropped (downs and ups never are).
constexpr std::size_t k_max_queued = 512;

// Looks only at each component's own enabled flag; hit_test has already checked that the object is
// active. A disabled PointerTarget does not end the search, so a raycast Image beside it still
// blocks.
bool takes_pointer(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (auto* target = dynamic_cast<PointerTarget*>(component.get())) {
            if (target->enabled()) return true;
        } else if (auto* image = dynamic_cast<Image*>(component.get())) {
            if (image->enabled() && image->raycast_target) return true;
        }
    }
    return false;
}

template <class Fn>
void for_each_target(GameObject& object, Fn&& fn) {
    // By index: a callback may add components to this object.
    const auto& components = object.components();
    // The size is read again on each pass, so a target added by a callback gets this event too.
    // The enabled test also runs at each target's turn, so one callback can silence those after
    // it.
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* target = dynamic_cast<PointerTarget*>(components[i].get());
        if (target && target->is_active_and_enabled()) fn(*target);
    }
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    queue_.reserve(64);
    captures_.reserve(16);
    nodes_.reserve(256);
    node_parts_.reserve(256);
    canvases_.reserve(8);
    live_canvases_.reserve(8);
    engine_.add_system(*this);
    // Canvases switched on before this system existed.
    for (const auto& object : engine_.scene().objects()) {
        if (!object->active_in_hierarchy()) continue;
        if (Canvas* canvas = object->get_component<Canvas>(); canvas && canvas->enabled())
            canvas_enabled(*canvas);
    }
}

void UiSystem::canvas_enabled(Canvas& canvas) {
    // The list order breaks ties between equal sort orders, so a canvas already listed keeps its
    // place; one switched off and on again goes to the end.
    if (std::find(live_canvases_.begin(), live_canvases_.end(), &canvas) == live_canvases_.end())
        live_canvases_.push_back(&canvas);
}

void UiSystem::canvas_disabled(Canvas& canvas) {
    live_canvases_.erase(std::remove(live_canvases_.begin(), live_canvases_.end(), &canvas),
                         live_canvases_.end());
}

UiSystem::~UiSystem() {
    engine_.remove_system(*this);
}

void UiSystem::queue(EventKind kind, int id, float x, float y) {
    // A lost move costs one drag step, as the up carries its own position; a lost up would leave
    // the capture held.
    if (queue_.size() >= k_max_queued && kind == EventKind::move) return;
    queue_.push_back(Queued{kind, PointerEvent{id, Vec2(x, y)}});
}

void UiSystem::pointer_down(int id, float x, float y) {
    queue(EventKind::down, id, x, y);
}
void UiSystem::pointer_move(int id, float x, float y) {
    queue(EventKind::move, id, x, y);
}
void UiSystem::pointer_up(int id, float x, float y) {
    queue(EventKind::up, id, x, y);
}

void UiSystem::cancel_pointers() {
    for (const Capture& c : captures_)
        queue(EventKind::cancel, c.id, 0.0f, 0.0f);
    // Pointers that went down this frame are not captured yet; cancel them too.
    for (std::size_t i = 0, n = queue_.size(); i < n; ++i) {
        // The count n is fixed before the loop because queue() appends to the vector being walked.
        // A pointer that ends up with two cancels is harmless: the second finds no capture in
        // deliver.
        if (queue_[i].kind == EventKind::down) queue(EventKind::cancel, queue_[i].event.id, 0.0f, 0.0f);
    }
}

bool UiSystem::pointer_captured(int id) const {
    for (const Capture& c : captures_) {
        if (c.id == id && c.object) return true;
    }
    return false;
}

UiSystem::Capture* UiSystem::find_capture(int id) {
    for (Capture& c : captures_) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

const std::vector<UiNode>& UiSystem::collect() {
    nodes_.clear();
    canvases_.clear();
    for (Canvas* canvas : live_canvases_) {
        const GameObject& object = canvas->game_object();
        if (object.is_pending_destroy()) continue;
        const Transform* parent = object.transform().parent();
        // The search starts at the parent, since starting at the object would find this very
        // canvas. Nested canvases are reached by visit from the outer one; listing them here would
        // add their nodes twice.
        if (parent && parent->game_object().get_component_in_parent<Canvas>()) continue;  // nested
        canvases_.push_back(canvas);
    }
    // Insertion sort: stable, allocation-free, and there are only a handful of canvases.
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        // The strict comparison leaves equal orders alone: 2, 0, 0 becomes 0, 0, 2 with the two
        // zeros in their old order.
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sort_order > canvases_[j]->sort_order; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    }
    for (Canvas* canvas : canvases_)
        visit(canvas->transform(), canvas->screen_rect(), canvas->scale_factor());
    return nodes_;
}

const UiSystem::NodeParts& UiSystem::parts_of(GameObject& object, std::size_t index) {
    if (index >= node_parts_.size()) node_parts_.resize(index + 1);
    NodeParts& parts = node_parts_[index];
    // Components are only ever added, so the same living object with as many components has the
    // same parts.
    if (parts.owner.get() == &object && parts.component_count == object.components().size()) return parts;
    parts.owner = &object;
    parts.component_count = object.components().size();
    parts.canvas = object.get_component<Canvas>();
    parts.rect = object.get_component<UiRect>();
    parts.stick = object.get_component<TouchJoystick>();
    parts.touch_control = parts.stick || object.get_component<TouchButton>();
    return parts;
}

void UiSystem::visit(Transform& t, const ScreenRect& parent, float scale) {
    GameObject& object = t.game_object();
    // Returning here drops the whole subtree, so active_self is enough at each level below the
    // canvas.
    if (!object.active_self() || object.is_pending_destroy()) return;
    // nodes_.size() is the index this object is about to take. Do not use parts after the
    // recursion below: a deeper visit may resize node_parts_ and move its entries.
    const NodeParts& parts = parts_of(object, nodes_.size());
    ScreenRect rect = parent;
    if (Canvas* canvas = parts.canvas; canvas && canvas->enabled()) {
        rect = canvas->screen_rect();
        scale = canvas->scale_factor();
    } else if (const UiRect* own = parts.rect) {
        rect = own->resolve(parent, scale);
    }
    // Rectangle and scale change together so that children keep their proportions: at factor 1.5 a
    // scale of 2 becomes 3 for everything below.
    if (touch_controls_scale_ != 1.0f && parts.touch_control) {
        rect = rect.scaled_about_center(touch_controls_scale_);
        scale *= touch_controls_scale_;
    }
    // The parent goes in before its children, which puts them above it in draw and hit order.
    nodes_.push_back(UiNode{&object, rect, scale});
    for (Transform* child : t.children())
        visit(*child, rect, scale);
}

GameObject* UiSystem::hit_test(Vec2 point) const {
    // Walks from the topmost node down; the decrement inside the test lets the unsigned index
    // reach 0 and makes an empty list skip the loop.
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        const UiNode& node = nodes_[i];
        // Checked again because a callback earlier in this frame may have switched the object off
        // since collect.
        if (!node.object->active_in_hierarchy() || !node.rect.contains(point)) continue;
        if (takes_pointer(*node.object)) return node.object;
    }
    return nullptr;
}

void UiSystem::deliver(const Queued& q) {
    const PointerEvent& e = q.event;
    Capture* capture = find_capture(e.id);
    switch (q.kind) {
        case EventKind::down: {
            if (capture && capture->object) return;  // a second down without an up: keep the first
            GameObject* hit = hit_test(e.position);
            if (!hit) return;
            // A capture whose object is gone is reused, which keeps one entry per pointer id.
            if (capture) {
                capture->object = hit;
            } else {
                captures_.push_back(Capture{e.id, hit});
            }
            for_each_target(*hit, [&](PointerTarget& t) { t.on_pointer_down(e); });
            return;
        }
        case EventKind::move:
            if (capture && capture->object)
                for_each_target(*capture->object, [&](PointerTarget& t) { t.on_pointer_drag(e); });
            return;
        case EventKind::up:
        case EventKind::cancel: {
            if (!capture) return;
            // Read before the slot is overwritten by the last capture in the swap-and-pop below.
            GameObject* object = capture->object.get();
            // Forget the capture first: a callback may queue or deliver more pointers.
            *capture = captures_.back();
            captures_.pop_back();
            if (!object) return;
            if (q.kind == EventKind::cancel) {
                for_each_target(*object, [&](PointerTarget& t) { t.on_pointer_cancel(e.id); });
                return;
            }
            // Worked out once before the callbacks, so a target that moves or switches off the
            // object does not change what the next one is told.
            const bool over = object->active_in_hierarchy() && screen_rect_of(*object).contains(e.position);
            for_each_target(*object, [&](PointerTarget& t) { t.on_pointer_up(e, over); });
            return;
        }
    }
}

void UiSystem::begin_frame() {
    collect();
    // By index: a callback may queue more (a click that cancels pointers); they run in this frame.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        // Copied, because a callback that queues more can reallocate queue_ under a reference.
        const Queued q = queue_[i];
        deliver(q);
    }
    queue_.clear();
    JoystickFlags& flags = joystick_flags();
    // The parts are those of the node list just collected (no pointer delivery adds nodes).
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const UiNode& node = nodes_[i];
        if (!node.object->active_in_hierarchy()) continue;
        if (TouchJoystick* stick = node_parts_[i].stick; stick && stick->enabled()) stick->sync_flags(flags);
    }
}

// Captures are dropped without cancel callbacks, and the flags are reset so that a stick held
// during the unload does not stay pushed in the next scene.
void UiSystem::scene_unloading(Scene&) {
    captures_.clear();
    queue_.clear();
    joystick_flags() = JoystickFlags{};
}

}  // namespace platform
