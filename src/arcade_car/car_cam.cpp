/*
 * Turns the camera towards the target's pitch and heading first, then places it behind the anchor
 * along the new rotation. The two smoothing velocities carry over from frame to frame, so they
 * must not be reset between updates.
 */
#include "arcade_car/car_cam.h"

#include "platform/core/time.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/physics/physics_queries.h"

namespace arcade_car {

void CarCam::update() {
    if (Switch != 0) return;
    const platform::Transform* followed = target.get();
    if (!followed) return;
    platform::Transform& own = transform();
    const float dt = platform::delta_time();
    const platform::Vec3 current = own.euler_angles();
    const platform::Vec3 aim = followed->euler_angles();
    const float pitch = platform::smooth_damp_angle(current.x, aim.x + Angle, xVelocity, smooth, dt);
    const float heading = platform::smooth_damp_angle(current.y, aim.y, yVelocity, smooth, dt);
    own.set_euler_angles(platform::Vec3(pitch, heading, 0.0f));

    const platform::Vec3 back = own.rotation() * platform::k_back;
    const platform::Vec3 anchor = followed->position() + platform::Vec3(0.0f, height, 0.0f);
    // With nothing in the way the camera stays at full distance; a wall 3 m behind the anchor
    // brings a 5 m reach down to 3.
    float reach = distance;
    platform::RaycastHit hit;
    if (platform::raycast(anchor, back, distance, hit, lineOfSightMask)) reach = hit.distance;
    own.set_position(anchor + back * reach);
}

}  // namespace arcade_car
