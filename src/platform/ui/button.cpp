/*
 * Counts the pointers held on a button to turn a down and a later up into a click. The count rises
 * only while the button is interactable, and an up that finds it at zero does nothing.
 * PointerTrigger keeps no count and fires on each down and up.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"

namespace platform {

void Button::set_interactable(bool value) {
    interactable = value;
    // A press begun before this does not by itself lead to a click, even if the button is
    // interactable again at the lift.
    if (!value) pressing_pointers_ = 0;
}

void Button::click() {
    if (!interactable || !is_active_and_enabled()) return;
    for (std::size_t i = 0; i < on_click.size(); ++i) {
        run_binding(on_click[i], game_object());
        // A binding may switch the button off or make it non-interactable (a one-time purchase).
        if (!is_active_and_enabled()) return;
    }
    clicks_.call();
}

Vec4 Button::state_tint() const {
    if (!interactable) return disabled_tint;
    return pressed() ? pressed_tint : Vec4(1.0f);
}

void Button::on_pointer_down(const PointerEvent&) {
    if (interactable) ++pressing_pointers_;
}

void Button::on_pointer_up(const PointerEvent&, bool over) {
    if (pressing_pointers_ == 0) return;  // went down while not interactable
    // Lowered before click(), so a binding that asks pressed() no longer counts this pointer.
    --pressing_pointers_;
    if (over) click();
}

void Button::on_pointer_cancel(int) {
    if (pressing_pointers_ > 0) --pressing_pointers_;
}

void PointerTrigger::on_pointer_down(const PointerEvent&) {
    for (const SceneBinding& binding : on_down)
        run_binding(binding, game_object());
    downs_.call();
}

void PointerTrigger::on_pointer_up(const PointerEvent&, bool) {
    for (const SceneBinding& binding : on_up)
        run_binding(binding, game_object());
    ups_.call();
}

}  // namespace platform
