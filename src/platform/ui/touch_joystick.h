#pragma once
// An on-screen stick. While a finger holds it, the finger's offset from the stick's centre, divided by
// `radius` (reference pixels) and clipped to length 1, is written to the two named axes; the finger
// stays captured when it slides off the stick; releasing writes 0 to both. Each frame it syncs the game's
// joystick flags from its parent's name (see joystick_flags.h).

#include <string>

#include "platform/math/types.h"
#include "platform/ui/pointer_target.h"

namespace platform {

struct JoystickFlags;

class TouchJoystick : public PointerTarget {
    BOROUGH_COMPONENT(TouchJoystick)
public:
    std::string horizontal_axis = "Horizontal";
    std::string vertical_axis = "Vertical";
    float radius = 80.0f;    // reference pixels of travel for a full deflection
    float dead_zone = 0.0f;  // fraction of the radius read as 0
    Vec4 colour{1.0f, 1.0f, 1.0f, 0.5f};

    static void declare(auto& t) {
        t.field("horizontal_axis", &TouchJoystick::horizontal_axis);
        t.field("vertical_axis", &TouchJoystick::vertical_axis);
        t.field("radius", &TouchJoystick::radius);
        t.field("dead_zone", &TouchJoystick::dead_zone);
        t.field("colour", &TouchJoystick::colour);
    }

    bool pressed() const { return pointer_ >= 0 || device_held_; }
    // Keyboards and game controllers hold the stick the way a finger would (flags and axes alike), so
    // the game cannot tell them apart. A finger on the stick wins over a device.
    void hold_from_device(Vec2 value);
    void release_from_device();
    Vec2 value() const { return value_; }  // each component in [-1, 1]; 0 when released

    void on_pointer_down(const PointerEvent& event) override;
    void on_pointer_drag(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event, bool over) override;
    void on_pointer_cancel(int id) override;
    void on_disable() override;

    // The per-frame flag rule; also run once when a held stick is switched off, so no flag stays stuck.
    void sync_flags(JoystickFlags& flags) const;

private:
    void track(Vec2 position);
    void release();

    void write_axes(Vec2 v);

    int pointer_ = -1;
    bool device_held_ = false;
    Vec2 centre_{0.0f};
    float scale_ = 1.0f;
    Vec2 value_{0.0f};
};

}  // namespace platform
