#include "platform/ui/touch_button.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace platform {

void TouchButton::on_pointer_down(const PointerEvent&) {
    if (fingers_++ > 0 || button_name.empty()) return;
    if (is_key) {
        input().press_key(button_name);
    } else {
        input().press(button_name);
    }
}

void TouchButton::on_pointer_up(const PointerEvent&, bool) {
    lift();
}
void TouchButton::on_pointer_cancel(int) {
    lift();
}

void TouchButton::on_disable() {
    // A button switched off under a finger (a panel opening) must not stay held for ever.
    if (fingers_ > 0) {
        fingers_ = 1;
        lift();
    }
}

void TouchButton::lift() {
    if (fingers_ == 0 || --fingers_ > 0 || button_name.empty()) return;
    if (is_key) {
        input().release_key(button_name);
    } else {
        input().release(button_name);
    }
}

}  // namespace platform
