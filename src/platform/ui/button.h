#pragma once
// A clickable element: a click is a pointer that went down on the button and came up over it. Clicks
// run the scene's bindings first, then the listeners added in code. A button that is not interactable
// ignores clicks (it still blocks what lies beneath it). Usually drawn by an Image on the same object.

#include <functional>
#include <vector>

#include "platform/math/types.h"
#include "platform/ui/listeners.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/scene_binding.h"

namespace platform {

class Button : public PointerTarget {
    BOROUGH_COMPONENT(Button)
public:
    bool interactable = true;
    std::vector<SceneBinding> on_click;  // set by scenes
    Vec4 pressed_tint{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabled_tint{0.78f, 0.78f, 0.78f, 0.5f};

    static void declare(auto& t) {
        t.field("interactable", &Button::interactable);
        t.field("on_click", &Button::on_click);
        t.field("pressed_tint", &Button::pressed_tint);
        t.field("disabled_tint", &Button::disabled_tint);
    }

    bool is_interactable() const { return interactable; }
    void set_interactable(bool value);

    ListenerId add_click_listener(std::function<void()> listener) { return clicks_.add(std::move(listener)); }
    bool remove_click_listener(ListenerId id) { return clicks_.remove(id); }
    void remove_all_click_listeners() { clicks_.clear(); }
    std::size_t click_listener_count() const { return clicks_.size(); }

    // Runs the click as a tap would (tools and the bot); does nothing when not interactable.
    void click();
    // Held down by some pointer now (drawn tinted).
    bool pressed() const { return pressing_pointers_ > 0; }
    // The tint to multiply the drawing colour with for the current state.
    Vec4 state_tint() const;

    void on_pointer_down(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event, bool over) override;
    void on_pointer_cancel(int id) override;
    void on_disable() override { pressing_pointers_ = 0; }

private:
    CallbackList<> clicks_;
    int pressing_pointers_ = 0;
};

// Pointer down / up on any element, with scene bindings and code listeners, whatever the element's
// interactable state (a fire button that acts while held).
class PointerTrigger : public PointerTarget {
    BOROUGH_COMPONENT(PointerTrigger)
public:
    std::vector<SceneBinding> on_down;
    std::vector<SceneBinding> on_up;

    static void declare(auto& t) {
        t.field("on_down", &PointerTrigger::on_down);
        t.field("on_up", &PointerTrigger::on_up);
    }

    ListenerId add_down_listener(std::function<void()> listener) { return downs_.add(std::move(listener)); }
    ListenerId add_up_listener(std::function<void()> listener) { return ups_.add(std::move(listener)); }
    bool remove_listener(ListenerId id) { return downs_.remove(id) || ups_.remove(id); }

    void on_pointer_down(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event, bool over) override;

private:
    CallbackList<> downs_;
    CallbackList<> ups_;
};

}  // namespace platform
