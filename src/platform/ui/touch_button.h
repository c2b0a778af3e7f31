#pragma once
// An on-screen button held as a named virtual button ("Run", "Jump", "Race"...) or a key ("C") of the
// input layer while at least one finger holds it. Sliding off keeps it held until the finger lifts.

#include <string>

#include "platform/math/types.h"
#include "platform/ui/pointer_target.h"

namespace platform {

class TouchButton : public PointerTarget {
    BOROUGH_COMPONENT(TouchButton)
public:
    std::string button_name;
    bool is_key = false;  // press the key of that name instead of a virtual button
    Vec4 colour{1.0f, 1.0f, 1.0f, 0.5f};

    static void declare(auto& t) {
        t.field("button_name", &TouchButton::button_name);
        t.field("is_key", &TouchButton::is_key);
        t.field("colour", &TouchButton::colour);
    }

    bool pressed() const { return fingers_ > 0; }

    void on_pointer_down(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event, bool over) override;
    void on_pointer_cancel(int id) override;
    void on_disable() override;

private:
    void lift();
    int fingers_ = 0;
};

}  // namespace platform
