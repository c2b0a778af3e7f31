/*
 * Each frame a ray from the wheel's centre gives the gap below the tyre, and that gap decides both
 * ground contact and how far the visible wheel hangs. Contact goes to the car's touch flags only
 * when it changes; steering input and speed are read back from the car. Start must run first,
 * since it sets the rest position, radius and suspension range that update relies on.
 */
#include "traffic/wheel_script.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/primitive_colliders.h"
#include "traffic/main_car_ai_script.h"

namespace traffic {

// Looked up afresh at each call; null when the reference is empty or the object lacks the
// component.
main_car_ai_script* wheel_script::car() const {
    platform::GameObject* body = body_and_wheel_meshes.get();
    return body ? body->get_component<main_car_ai_script>() : nullptr;
}

void wheel_script::start() {
    if (wheelObj) WheelstartPos = wheelObj->transform().local_position();
    if (const auto* sphere = get_component<platform::SphereCollider>()) {
        radius = sphere->radius();
    } else {
        platform::log("wheel_script on " + name() + ": no sphere collider, the wheel radius is 0");
    }
    if (!wheelObj) platform::log("wheel_script on " + name() + ": wheelObj is not set");
    if (!car())
        platform::log("wheel_script on " + name() + ": body_and_wheel_meshes carries no main_car_ai_script");
    touchGround = false;
    // A radius of 0.3 with wheelHangDistance 1 gives 0.1 m of travel.
    suspensionRange = radius / 3.0f * wheelHangDistance;
}

void wheel_script::update() {
    const platform::Vec3 origin = transform().position();
    const platform::Vec3 down = -transform().up();
    platform::RaycastHit hit;
    float d = k_no_ground_distance;
    bool contact = false;
    if (platform::raycast(origin, down, platform::k_infinity, hit)) {
        // With radius 0.3 and range 0.1, a hit at 0.35 leaves a gap of 0.05 and counts as contact;
        // a hit at 0.45 leaves 0.15 and does not.
        d = hit.distance - radius;
        contact = d <= suspensionRange;
    }
    if (contact != touchGround) setTouchGround(contact);

    // The drop is held between 0 and suspensionRange, so ground above the tyre's lowest point
    // never lifts the goal over the rest position.
    goalPos = WheelstartPos - platform::Vec3(0.0f, std::min(suspensionRange, std::max(d, 0.0f)), 0.0f);

    platform::GameObject* wheel = wheelObj.get();
    // Contact has been reported by now, so a wheel without a visible object still updates the car.
    if (!wheel) return;
    platform::Transform& wheel_transform = wheel->transform();
    const float dt = platform::delta_time();
    const platform::Vec3 current = wheel_transform.local_position();
    const float rate = current.y < goalPos.y ? k_rise_rate : k_drop_rate;
    wheel_transform.set_local_position(platform::lerp(current, goalPos, dt * rate));

    const main_car_ai_script* driver = car();
    const float input_x = driver ? driver->inputX : 0.0f;
    const float z_vel = driver ? driver->zVel : 0.0f;
    if (platform::GameObject* pivot = turnObj.get()) {
        // The wheel's quaternion components go in as degrees: a quirk the steered wheels' look
        // depends on, kept on purpose (they are a fraction of a degree in practice).
        const platform::Quat q = wheel_transform.local_rotation();
        pivot->transform().set_local_rotation(platform::quat_from_euler(q.x, input_x * k_steer_degrees, q.z));
    }
    // At zVel 5 and a 0.02 s frame the wheel turns 10 degrees about its own x axis.
    wheel_transform.rotate(platform::Vec3(z_vel * dt * k_spin_rate, 0.0f, 0.0f), platform::Space::self);
}

void wheel_script::setTouchGround(bool state) {
    touchGround = state;
    if (main_car_ai_script* driver = car()) {
        driver->touchLB = state;
        driver->touchLF = state;
        driver->touchRB = state;
        driver->touchRF = state;
    }
}

}  // namespace traffic
