#include "arcade_car/arcade_scene.h"

#include <cmath>

#include "arcade_car/car_cam.h"
#include "arcade_car/car_controller.h"
#include "platform/core/engine.h"
#include "platform/core/camera.h"
#include "platform/log/log.h"
#include "platform/math/rotation.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_object.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"
#include "platform/ui/canvas.h"

namespace arcade_car {
namespace {

using platform::GameObject;
using platform::Scene;
using platform::Transform;
using platform::Vec3;
using platform::Vec4;

// The car gets a layer of its own so the camera's line of sight ignores it. Game layers keep their
// numbers; this takes the first unnamed slot from 8 up (the default layer when all are taken).
int car_layer(platform::LayerTable& layers) {
    constexpr const char* name = "ArcadeCar";
    if (const int existing = layers.index(name); existing >= 0) return existing;
    for (int layer = 8; layer < platform::k_layer_count; ++layer) {
        if (layers.name(layer).empty() && layers.set_name(layer, name)) return layer;
    }
    return 0;
}

GameObject& solid_box(Scene& scene, std::string name, Vec3 position, Vec3 size, Vec4 colour) {
    GameObject& box = platform::create_primitive_object(scene, std::move(name), nullptr,
                                                        platform::PrimitiveMesh::box, position, size, colour);
    box.add_component<platform::BoxCollider>();
    return box;
}

// A wheel transform (spun about its own x axis) carrying a tyre whose cylinder axis lies along x.
Transform& wheel(Scene& scene, std::string name, Transform& parent, Vec3 local_position) {
    GameObject& w = scene.create_object(std::move(name), &parent);
    w.transform().set_local_position(local_position);
    GameObject& tyre = scene.create_object("Tyre", &w.transform());
    tyre.transform().set_local_rotation(platform::quat_from_euler(0.0f, 0.0f, 90.0f));
    tyre.transform().set_local_scale(Vec3(0.8f, 0.3f, 0.8f));
    auto& look = tyre.add_component<platform::MeshRenderer>();
    look.mesh = platform::PrimitiveMesh::cylinder;
    look.colour = Vec4(0.1f, 0.1f, 0.1f, 1.0f);
    return w.transform();
}

Transform& pivot(Scene& scene, std::string name, Transform& parent, Vec3 local_position) {
    GameObject& p = scene.create_object(std::move(name), &parent);
    p.transform().set_local_position(local_position);
    return p.transform();
}

// The barrier round the floor, so the car can be driven for as long as the player likes. Its inner
// face leans in over the track: a car held at full throttle against an upright face (its drive force
// is over twice its weight) noses up it by more than a metre, while a leaning face pushes it back
// down onto the floor. Thick enough that a car at its top speed (50 m/s, 1 m per
// physics step) cannot pass through between two steps.
void build_arena_barrier(Scene& scene) {
    const Vec4 colour(0.85f, 0.85f, 0.8f, 1.0f);
    constexpr float lean_degrees = 25.0f;
    constexpr float high = 5.0f, thick = 4.0f;
    constexpr float lean = lean_degrees * platform::k_deg_to_rad;
    const Vec3 inward_directions[] = {
        {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    for (const Vec3& inward : inward_directions) {
        const Vec3 up = std::cos(lean) * platform::k_up + std::sin(lean) * inward;
        const Vec3 outward = -std::cos(lean) * inward + std::sin(lean) * platform::k_up;
        const Vec3 foot = -inward * k_arena_half_size;  // where the inner face meets the floor
        // Long enough to close the corners under the neighbours' lean.
        const float span = 2.0f * (k_arena_half_size + thick + high);
        GameObject& wall = solid_box(scene, "Barrier", foot + up * (high * 0.5f) + outward * (thick * 0.5f),
                                     Vec3(span, high, thick), colour);
        wall.transform().set_rotation(platform::look_rotation(outward, up));
    }
}

void build_track(Scene& scene) {
    const Vec4 ground(0.35f, 0.37f, 0.35f, 1.0f);
    const Vec4 block(0.7f, 0.45f, 0.2f, 1.0f);
    // The floor reaches under the barrier, so nothing at the edge finds a gap.
    constexpr float floor_size = 2.0f * (k_arena_half_size + 10.0f);
    solid_box(scene, "Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(floor_size, 1.0f, floor_size), ground);
    build_arena_barrier(scene);
    solid_box(scene, "Obstacle", Vec3(12.0f, 1.0f, 60.0f), Vec3(4.0f, 2.0f, 4.0f), block);
    solid_box(scene, "Obstacle", Vec3(-15.0f, 1.0f, 35.0f), Vec3(6.0f, 2.0f, 3.0f), block);
    solid_box(scene, "Obstacle", Vec3(30.0f, 1.5f, 110.0f), Vec3(3.0f, 3.0f, 10.0f), block);
    solid_box(scene, "Wall", Vec3(0.0f, 1.0f, -40.0f), Vec3(60.0f, 2.0f, 1.0f), block);

    GameObject& sun = scene.create_object("Sun");
    sun.transform().set_euler_angles(Vec3(50.0f, 30.0f, 0.0f));
    sun.add_component<platform::Light>().kind = platform::Light::Kind::directional;
}

GameObject& build_car(Scene& scene, int layer) {
    GameObject& car = scene.create_object("Car");
    car.set_layer(layer);
    // The chassis collider reaches down to the bottom of the tyres: the wheels are only visual.
    car.transform().set_position(Vec3(0.0f, 0.75f, 0.0f));
    auto& body = car.add_component<platform::RigidBody>();
    body.set_mass(1200.0f);
    body.set_drag(0.3f);
    body.set_angular_drag(8.0f);
    auto& chassis = car.add_component<platform::BoxCollider>();
    chassis.set_size(Vec3(2.0f, 1.0f, 4.0f));
    chassis.set_center(Vec3(0.0f, -0.2f, 0.0f));

    GameObject& shell = scene.create_object("Body", &car.transform());
    shell.transform().set_local_position(Vec3(0.0f, 0.1f, 0.0f));
    shell.transform().set_local_scale(Vec3(1.9f, 0.8f, 4.0f));
    auto& paint = shell.add_component<platform::MeshRenderer>();
    paint.mesh = platform::PrimitiveMesh::box;
    paint.colour = Vec4(0.8f, 0.1f, 0.1f, 1.0f);

    auto& controller = car.add_component<CarController>();
    Transform& left_pivot = pivot(scene, "LFWheelPivot", car.transform(), Vec3(-1.05f, -0.3f, 1.3f));
    Transform& right_pivot = pivot(scene, "RFWheelPivot", car.transform(), Vec3(1.05f, -0.3f, 1.3f));
    controller.LFWheelTransform = &left_pivot;
    controller.RFWheelTransform = &right_pivot;
    controller.frontleftwheel = &wheel(scene, "FrontLeftWheel", left_pivot, Vec3(0.0f));
    controller.frontrightwheel = &wheel(scene, "FrontRightWheel", right_pivot, Vec3(0.0f));
    controller.rearleftwheel = &wheel(scene, "RearLeftWheel", car.transform(), Vec3(-1.05f, -0.3f, -1.3f));
    controller.rearRightwheel = &wheel(scene, "RearRightWheel", car.transform(), Vec3(1.05f, -0.3f, -1.3f));
    return car;
}

void build_camera(Scene& scene, Transform& car) {
    GameObject& camera = scene.create_object("MainCamera");
    camera.set_tag("MainCamera");
    camera.transform().set_position(car.position() + Vec3(0.0f, 3.0f, -5.0f));
    camera.add_component<platform::Camera>();
    auto& chase = camera.add_component<CarCam>();
    chase.target = &car;
    chase.lineOfSightMask = platform::LayerMask{1} << 0;  // the track and its obstacles
}

// The on-screen stick writing "Horizontal" and "Vertical", the only axes the car reads: the city's
// move stick, from the same prefab, on a canvas of its own. Without it the keyboard still drives, so a
// missing or broken prefab is logged and the track still loads.
void build_touch_controls(Scene& scene) {
    static const platform::ComponentRegistry components = [] {
        platform::ComponentRegistry r;
        platform::register_platform_components(r);
        return r;
    }();
    GameObject& controls = scene.create_object("TouchControls");
    controls.add_component<platform::Canvas>().sort_order = 1;
    platform::SceneFileLoader loader(components);
    const platform::SceneFileLoad load =
        loader.load_prefab(scene, k_move_stick_prefab, &controls.transform());
    if (!load) platform::log_warning("arcade: no touch stick: " + load.error);
}

}  // namespace

void build_arcade_scene(Scene& scene) {
    build_track(scene);
    GameObject& car = build_car(scene, car_layer(scene.engine().layers()));
    build_camera(scene, car.transform());
    build_touch_controls(scene);
}

}  // namespace arcade_car
