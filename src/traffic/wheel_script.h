#pragma once
// One per wheel of a city car: finds the ground with a ray along the wheel's own down direction,
// moves the visible wheel along its suspension travel, steers and spins it, and tells the car when
// the contact changes.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/types.h"

namespace traffic {

class main_car_ai_script;

class wheel_script : public platform::Behaviour {
    BOROUGH_COMPONENT(wheel_script)
public:
    static constexpr float k_no_ground_distance = 10.0f;  // d when the ray finds nothing, metres
    static constexpr float k_rise_rate = 14.0f;           // lerp factor per second towards a higher goal
    static constexpr float k_drop_rate = 10.0f;           // ... towards a lower goal
    static constexpr float k_steer_degrees = 33.0f;       // per unit of the car's inputX
    static constexpr float k_spin_rate = 100.0f;          // degrees per (m/s of zVel) per second

    platform::Ref<platform::GameObject> body_and_wheel_meshes;  // carries the car's main_car_ai_script
    platform::Ref<platform::GameObject> turnObj;                // steering pivot, steered wheels only
    platform::Ref<platform::GameObject> wheelObj;               // the visible wheel
    bool frontTire = false;                                     // not read
    float wheelHangDistance = 1.0f;
    float suspensionRange = 0.0f;  // metres: radius / 3 x wheelHangDistance
    float radius = 0.0f;           // of the wheel's own sphere collider, metres
    platform::Vec3 goalPos{0.0f};
    platform::Vec3 WheelstartPos{0.0f};
    bool touchGround = false;

    void start() override;
    void update() override;
    void setTouchGround(bool state);

    static void declare(auto& t) {
        t.field("body_and_wheel_meshes", &wheel_script::body_and_wheel_meshes);
        t.field("turnObj", &wheel_script::turnObj);
        t.field("wheelObj", &wheel_script::wheelObj);
        t.field("frontTire", &wheel_script::frontTire);
        t.field("wheelHangDistance", &wheel_script::wheelHangDistance);
    }

private:
    main_car_ai_script* car() const;
};

}  // namespace traffic
