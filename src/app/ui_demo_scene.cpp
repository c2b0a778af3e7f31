/*
 * Builds a fixed demo scene in two passes: a small lit world with a camera, then a canvas with a
 * title, a bar, a button and touch controls. Two helpers create the primitives and the placed UI
 * rectangles, and parts are attached to their parent as they are created. Movement comes from two
 * behaviours: one turns the crate, the other rewrites the lamp's intensity on each update.
 */
#include "app/ui_demo_scene.h"

#include <string>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/humanoid/humanoid_builder.h"
#include "platform/math/noise.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_rect.h"

namespace app {
namespace {

using platform::GameObject;
using platform::Scene;
using platform::Transform;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

GameObject& solid(Scene& scene, std::string name, Transform* parent, platform::PrimitiveMesh mesh,
                  Vec3 position, Vec3 scale, Vec4 colour, std::string texture = {}) {
    return platform::create_primitive_object(scene, std::move(name), parent, mesh, position, scale, colour,
                                             std::move(texture));
}

// Returns the object rather than its rectangle, so callers can chain the next add_component. Where
// the pivot equals the anchor, as for the corner items below, the offset is the gap between that
// corner and the item's own matching corner.
GameObject& ui_object(Scene& scene, std::string name, Transform& parent, Vec2 anchor, Vec2 position,
                      Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& o = scene.create_object(std::move(name), &parent);
    o.add_component<platform::UiRect>().place(anchor, position, size, pivot);
    return o;
}

// Spins the display box slowly so a live window shows the frame loop working.
class Turntable : public platform::Behaviour {
    BOROUGH_COMPONENT(Turntable)
public:
    float degrees_per_second = 20.0f;
    // Declared fields are the ones visitors such as the state dump can see; a new member needs its
    // own entry here to appear there.
    static void declare(auto& t) { t.field("degrees_per_second", &Turntable::degrees_per_second); }
    void update() override {
        // Scaling by the frame time keeps the speed independent of the frame rate: at 20 degrees
        // per second a 0.5 s frame turns 10 degrees, and a full turn takes 18 s.
        transform().rotate(Vec3(0.0f, degrees_per_second * platform::delta_time(), 0.0f));
    }
};

// A street lamp's light: its intensity wanders each frame, as the city's lamps do.
class Flicker : public platform::Behaviour {
    BOROUGH_COMPONENT(Flicker)
public:
    float base = 1.2f;
    static void declare(auto& t) { t.field("base", &Flicker::base); }
    void update() override {
        // The light is looked up on each update, so the order of adding the two components doesn't
        // matter, and without a light nothing happens. With base 1.2, noise 0 gives 0.72, 0.5
        // gives 0.96 and 1 gives 1.2. The noise depends on game time alone, so lamps with the same
        // base flicker in step.
        if (auto* light = get_component<platform::Light>())
            light->intensity =
                base * (0.6f + 0.4f * platform::perlin_noise(static_cast<float>(platform::game_time()) * 6.0f,
                                                             0.5f));
    }
};

void build_world(Scene& scene) {
    using platform::PrimitiveMesh;
    // The floor is 0.2 thick and centred at -0.1, which puts its top at y = 0. The heights below
    // count from there: the 1.2 crate is centred at 0.6 to rest on it.
    solid(scene, "Floor", nullptr, PrimitiveMesh::box, {0, -0.1f, 0}, {30, 0.2f, 30},
          {0.45f, 0.47f, 0.45f, 1}, "pavement");
    GameObject& crate = solid(scene, "Crate", nullptr, PrimitiveMesh::box, {2.2f, 0.6f, 1.0f},
                              {1.2f, 1.2f, 1.2f}, {0.85f, 0.35f, 0.15f, 1}, "crate_planks");
    crate.add_component<Turntable>();
    solid(scene, "Pillar", nullptr, PrimitiveMesh::cylinder, {-2.6f, 1.0f, 2.0f}, {0.6f, 1.0f, 0.6f},
          {0.3f, 0.45f, 0.8f, 1});

    // A humanoid as the characters are built: limb boxes and a head sphere on the skeleton's bones.
    GameObject& figure = scene.create_object("Humanoid");
    figure.transform().set_position(Vec3(0.0f, 0.0f, 0.5f));
    figure.transform().set_euler_angles(Vec3(0.0f, 180.0f, 0.0f));  // facing the camera
    platform::HumanoidBuild look;
    look.colour = Vec4(0.2f, 0.55f, 0.3f, 1);
    look.legs_colour = Vec4(0.15f, 0.2f, 0.4f, 1);
    platform::build_humanoid(figure, look);

    // A car as the traffic draws them: a body, a cabin and four wheels.
    GameObject& car = scene.create_object("Car");
    car.transform().set_position(Vec3(-4.5f, 0.0f, 4.0f));
    car.transform().set_euler_angles(Vec3(0.0f, 60.0f, 0.0f));
    Transform* c = &car.transform();
    // Part positions are offsets from the car's origin at ground level. The body reaches up to
    // 0.65 + 0.3 = 0.95 and the cabin starts at 1.2 - 0.275 = 0.925, so they overlap slightly and
    // leave no gap.
    solid(scene, "Body", c, PrimitiveMesh::box, {0, 0.65f, 0}, {1.8f, 0.6f, 4.2f}, {0.75f, 0.1f, 0.12f, 1});
    solid(scene, "Cabin", c, PrimitiveMesh::box, {0, 1.2f, -0.3f}, {1.6f, 0.55f, 2.2f},
          {0.2f, 0.25f, 0.3f, 1});
    for (int i = 0; i < 4; ++i) {
        // Parity picks the side and the half picks the axle: i = 0 gives (-0.92, 1.35), 1 gives
        // (0.92, 1.35), 2 gives (-0.92, -1.35) and 3 gives (0.92, -1.35). The 0.38 height is half
        // the 0.76 diameter, so the wheels touch the ground.
        const float x = i % 2 == 0 ? -0.92f : 0.92f, z = i < 2 ? 1.35f : -1.35f;
        GameObject& wheel = solid(scene, "Wheel", c, PrimitiveMesh::cylinder, {x, 0.38f, z},
                                  {0.76f, 0.14f, 0.76f}, {0.08f, 0.08f, 0.08f, 1});
        // The cylinder stands along y, and this quarter turn about z lays its axis along x as an
        // axle.
        wheel.transform().set_local_euler_angles(Vec3(0.0f, 0.0f, 90.0f));
    }

    GameObject& sun = scene.create_object("Sun");
    sun.transform().set_euler_angles(Vec3(50.0f, -30.0f, 0.0f));
    auto& sun_light = sun.add_component<platform::Light>();
    sun_light.kind = platform::Light::Kind::directional;
    sun_light.colour = Vec3(1.0f, 0.96f, 0.88f);
    GameObject& lamp = scene.create_object("Lamp");
    lamp.transform().set_position(Vec3(1.6f, 1.8f, -0.2f));
    auto& lamp_light = lamp.add_component<platform::Light>();
    lamp_light.colour = Vec3(1.0f, 0.7f, 0.3f);
    // Equal to Flicker's default base. Flicker overwrites this value once it updates, so lasting
    // brightness changes belong in its `base`.
    lamp_light.intensity = 1.2f;
    lamp_light.range = 4.0f;
    lamp.add_component<Flicker>();

    GameObject& eye = scene.create_object("Camera");
    eye.set_tag("MainCamera");
    // The position comes before look_at, since the aim is worked out from where the camera stands.
    eye.transform().set_position(Vec3(0.0f, 2.2f, -6.0f));
    eye.transform().look_at(Vec3(0.0f, 1.0f, 0.5f));
    auto& camera = eye.add_component<platform::Camera>();
    camera.field_of_view = 60.0f;
    camera.far_clip = 120.0f;
}

void build_ui(Scene& scene) {
    GameObject& canvas_object = scene.create_object("Canvas");
    canvas_object.add_component<platform::Canvas>();
    Transform& canvas = canvas_object.transform();

    // With y pointing up, the title spans -20 to -140 from the top edge, leaving 10 units before
    // the bar at -150.
    auto& title = ui_object(scene, "Title", canvas, {0, 1}, {30, -20}, {600, 120}, {0, 1})
                      .add_component<platform::Text>();
    title.text = "Borough\nui demo";
    title.font_size = 40.0f;
    title.colour = Vec4(1, 1, 1, 1);

    GameObject& bar_back = ui_object(scene, "HealthBack", canvas, {0, 1}, {30, -150}, {320, 28}, {0, 1});
    bar_back.add_component<platform::Image>().colour = Vec4(0.1f, 0.1f, 0.1f, 0.8f);
    GameObject& bar = scene.create_object("HealthFill", &bar_back.transform());
    // As a stretched child of the back bar, the fill follows it when it is moved or resized.
    bar.add_component<platform::UiRect>().stretch(3.0f);
    auto& fill = bar.add_component<platform::Image>();
    fill.colour = Vec4(0.2f, 0.85f, 0.25f, 1);
    fill.fill_method = platform::FillMethod::horizontal;
    fill.fill_amount = 0.65f;

    GameObject& button = ui_object(scene, "PlayButton", canvas, {1, 1}, {-40, -40}, {260, 90}, {1, 1});
    button.add_component<platform::Image>().colour = Vec4(0.95f, 0.6f, 0.1f, 1);
    button.add_component<platform::Button>();
    GameObject& label = scene.create_object("Label", &button.transform());
    label.add_component<platform::UiRect>().stretch();
    auto& label_text = label.add_component<platform::Text>();
    label_text.text = "PLAY";
    label_text.font_size = 36.0f;
    label_text.alignment = platform::TextAlignment::middle_center;

    // The touch layout the game expects: "Move" and "Rotate" sticks, Run and Jump buttons.
    GameObject& move = ui_object(scene, "Move", canvas, {0, 0}, {60, 60}, {220, 220}, {0, 0});
    // No axis names are set here, so this stick keeps the component's defaults.
    ui_object(scene, "Joystick", move.transform(), {0.5f, 0.5f}, {0, 0}, {220, 220})
        .add_component<platform::TouchJoystick>();
    GameObject& rotate = ui_object(scene, "Rotate", canvas, {1, 0}, {-60, 60}, {220, 220}, {1, 0});
    auto& look = ui_object(scene, "Joystick", rotate.transform(), {0.5f, 0.5f}, {0, 0}, {220, 220})
                     .add_component<platform::TouchJoystick>();
    // Without its own axis names this stick would drive the same axes as "Move".
    look.horizontal_axis = "Mouse X";
    look.vertical_axis = "Mouse Y";
    ui_object(scene, "Run", canvas, {1, 0}, {-320, 80}, {100, 100}, {1, 0})
        .add_component<platform::TouchButton>()
        .button_name = "Run";
    // Run covers 80 to 180 above the bottom edge, so starting Jump at 200 leaves a gap of 20. Both
    // end 320 from the right edge, 40 clear of the "Rotate" area, which reaches 60 + 220 = 280.
    ui_object(scene, "Jump", canvas, {1, 0}, {-320, 200}, {100, 100}, {1, 0})
        .add_component<platform::TouchButton>()
        .button_name = "Jump";
}

}  // namespace

void build_ui_demo_scene(Scene& scene) {
    build_world(scene);
    build_ui(scene);
}

}  // namespace app
