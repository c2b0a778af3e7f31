/*
 * Keeps `pressing` true from pointer down until pointer up, whether or not the finger is still
 * over the object.
 */
#include "player/pointer_up_down_script.h"

void Pointer_up_down_script::awake() {
    if (!Buttons_UI) Buttons_UI = this;
}

void Pointer_up_down_script::on_pointer_down(const platform::PointerEvent& /*event*/) {
    pressing = true;
}

void Pointer_up_down_script::on_pointer_up(const platform::PointerEvent& /*event*/, bool /*over*/) {
    pressing = false;
}
