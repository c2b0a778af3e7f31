#pragma once
// A UI component that takes pointers (fingers, the mouse). The UI system sends a pointer's down to
// every enabled target on the topmost object under it, then keeps sending that pointer's moves and its
// up to the same targets wherever it goes (a stick keeps tracking a finger that slid off it).
// Positions are screen pixels, bottom-left origin.

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace platform {

struct PointerEvent {
    int id = 0;  // finger id; the mouse is one finger
    Vec2 position{0.0f};
};

class PointerTarget : public Behaviour {
public:
    virtual void on_pointer_down(const PointerEvent& /*event*/) {}
    virtual void on_pointer_drag(const PointerEvent& /*event*/) {}
    // `over` says whether the pointer was released over this object's rectangle.
    virtual void on_pointer_up(const PointerEvent& /*event*/, bool /*over*/) {}
    // The pointer was taken away without an up (the window lost focus, the object was switched off).
    virtual void on_pointer_cancel(int /*id*/) {}
};

}  // namespace platform
