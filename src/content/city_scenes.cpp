/*
 * Builds the menu and city scenes and registers them with the engine under the names used to load
 * them. For a city, the name leads to a layout file, the layout to a plan, and the plan to scene
 * objects and the start point. Control then passes to the populate hook or, without one, to a
 * fixed camera. Project settings are applied before any object is created, so layer names and
 * collision rules are already in place.
 */
#include "content/city_scenes.h"

#include <string>

#include "content/city_builder.h"
#include "content/city_layout.h"
#include "content/menu_placeholder.h"
#include "content/project_settings.h"
#include "platform/core/camera.h"
#include "platform/log/log.h"
#include "platform/render/light.h"

namespace content {
namespace {

using platform::Vec3;

constexpr float k_city_far_clip = 400.0f;  // metres; the renderer's fog starts at 40 % of it

void add_sun(platform::Scene& scene) {
    platform::GameObject& sun = scene.create_object("Sun");
    // Late afternoon from the south-west: long shadows on the east-west streets.
    sun.transform().set_euler_angles(Vec3(50.0f, 30.0f, 0.0f));
    auto& light = sun.add_component<platform::Light>();
    light.kind = platform::Light::Kind::directional;
    light.colour = Vec3(1.0f, 0.95f, 0.85f);
    light.intensity = 1.0f;
}

void add_camera(platform::Scene& scene, Vec3 position, Vec3 look_at, float far_clip) {
    platform::GameObject& eye = scene.create_object("Main Camera");
    eye.set_tag("MainCamera");
    eye.transform().set_position(position);
    // Must follow set_position, because the direction to the target depends on where the camera
    // stands.
    eye.transform().look_at(look_at);
    auto& camera = eye.add_component<platform::Camera>();
    camera.field_of_view = 65.0f;
    camera.far_clip = far_clip;
}

}  // namespace

bool build_city_scene(platform::Scene& scene, std::string_view city_name, const CityPopulate& populate) {
    apply_project_settings(scene.engine());
    add_sun(scene);
    const CityLayoutLoad load = load_city_layout(city_layout_path(city_name));
    if (!load) {
        platform::log_warning("city scene '" + std::string(city_name) + "' is empty: " + load.error);
        // The populate hook is not called on this path, so the camera it would have supplied is
        // added here, looking at the origin from 10 m up and 10 m back.
        add_camera(scene, Vec3(0, 10, -10), Vec3(0), k_city_far_clip);
        return false;
    }
    const CityPlan plan = plan_city(*load.layout);
    build_city(scene, *load.layout, plan);

    platform::GameObject& start = scene.create_object("PlayerStart");
    start.transform().set_position(plan.start.position);
    start.transform().set_euler_angles(Vec3(0.0f, plan.start.yaw, 0.0f));
    if (populate) {
        populate(scene, plan.start);
    } else {
        const Vec3 forward = plan.start.forward();
        // Six metres behind the start, shifted towards the street and raised. With yaw 0 and the
        // street on +X, the camera sits at (1.5, 2.5, -6) from the start and looks at (0, 1.5,
        // 30).
        add_camera(scene,
                   plan.start.position - forward * 6.0f + plan.start.toward_street * 1.5f + Vec3(0, 2.5f, 0),
                   plan.start.position + forward * 30.0f + Vec3(0, 1.5f, 0), k_city_far_clip);
    }
    return true;
}

void build_menu_scene(platform::Scene& scene) {
    apply_project_settings(scene.engine());
    add_camera(scene, Vec3(0, 1, -10), Vec3(0, 1, 0), 1000.0f);
    add_sun(scene);
    build_menu_placeholder(scene);
}

void register_menu_scene(platform::Engine& engine) {
    engine.register_scene("Menu", build_menu_scene);
}

void register_city_scenes(platform::Engine& engine, CityPopulate populate) {
    for (const char* name : k_city_scene_names) {
        // The engine runs this after the function has returned, so both captures are copies. The
        // copied name pointer stays valid because it refers to a string literal.
        engine.register_scene(
            name, [name, populate](platform::Scene& scene) { build_city_scene(scene, name, populate); });
    }
}

void register_scenes(platform::Engine& engine, CityPopulate populate) {
    apply_project_settings(engine);
    register_menu_scene(engine);
    register_city_scenes(engine, std::move(populate));
}

}  // namespace content
