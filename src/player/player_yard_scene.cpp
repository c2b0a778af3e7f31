#include "player/player_yard_scene.h"

#include "platform/math/rotation.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_object.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/ui_rect.h"
#include "player/fire_at_player_test_hook.h"
#include "player/player_spawn.h"
#include "player/player_tps_controller.h"
#include "player/weapon_pickups.h"

namespace player {
namespace {

using platform::Vec3;
using platform::Vec4;

void solid_box(platform::Scene& scene, const char* name, Vec3 position, Vec3 size, Vec4 colour) {
    platform::GameObject& box = platform::create_primitive_object(
        scene, name, nullptr, platform::PrimitiveMesh::box, position, size, colour);
    box.add_component<platform::BoxCollider>();
}

void money_pickup(platform::Scene& scene, Vec3 position) {
    platform::GameObject& money = scene.create_object("Money");
    money.set_tag("Money");
    if (const int volumes = layer_named("Volumes"); volumes >= 0) money.set_layer(volumes);
    money.transform().set_position(position);
    money.transform().set_local_scale(Vec3(0.5f, 0.1f, 0.3f));
    auto& sphere = money.add_component<platform::SphereCollider>();
    sphere.set_radius(0.7f);
    sphere.set_is_trigger(true);
    auto& look = money.add_component<platform::MeshRenderer>();
    look.mesh = platform::PrimitiveMesh::box;
    look.colour = Vec4(0.2f, 0.75f, 0.25f, 1.0f);
}

// An on-screen "Hurt me" button among the touch controls that holds the attacker's button, so the
// yard's defeat can be tried on a touch screen and by input scripts (which know on-screen buttons).
void hurt_me_button(platform::GameObject& touch_controls, const std::string& button_name) {
    platform::GameObject& button =
        touch_controls.scene().create_object("HurtMe", &touch_controls.transform());
    auto& rect = button.add_component<platform::UiRect>();
    rect.anchor_min = rect.anchor_max = platform::Vec2(1.0f, 1.0f);
    rect.anchored_position = platform::Vec2(-90.0f, -150.0f);
    rect.size_delta = platform::Vec2(110.0f, 110.0f);
    button.add_component<platform::TouchButton>().button_name = button_name;
    platform::GameObject& label = touch_controls.scene().create_object("Label", &button.transform());
    label.add_component<platform::UiRect>().stretch();
    auto& text = label.add_component<platform::Text>();
    text.text = "Hurt me";
    text.font_size = 22.0f;
    text.alignment = platform::TextAlignment::middle_center;
}

}  // namespace

void build_player_yard(platform::Scene& scene) {
    solid_box(scene, "Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(120.0f, 1.0f, 120.0f),
              Vec4(0.4f, 0.42f, 0.4f, 1.0f));
    solid_box(scene, "Wall", Vec3(0.0f, 2.0f, 40.0f), Vec3(16.0f, 4.0f, 0.5f), Vec4(0.7f, 0.5f, 0.35f, 1.0f));
    solid_box(scene, "Box", Vec3(6.0f, 0.5f, 8.0f), Vec3(1.0f), Vec4(0.3f, 0.4f, 0.7f, 1.0f));
    solid_box(scene, "Target", k_yard_target, Vec3(3.0f, 3.0f, 0.5f), Vec4(0.85f, 0.85f, 0.8f, 1.0f));
    solid_box(scene, "Bullseye", k_yard_target - Vec3(0.0f, 0.0f, 0.26f), Vec3(1.0f, 1.0f, 0.02f),
              Vec4(0.8f, 0.1f, 0.1f, 1.0f));
    platform::GameObject& sun = scene.create_object("Sun");
    sun.transform().set_euler_angles(Vec3(50.0f, 30.0f, 0.0f));
    sun.add_component<platform::Light>().kind = platform::Light::Kind::directional;
    const SpawnedPlayer spawned = spawn_player(scene, k_yard_start, platform::k_identity);
    // The yard has no one to die, so its money pays as if someone paying this much had just died.
    if (spawned.controller) spawned.controller->how_much_person_can_pay = k_yard_money_pay;
    // A row to the left of the start, so walking straight ahead to the target picks nothing up.
    place_weapon_pickups(scene, k_yard_start + Vec3(-3.0f, 0.0f, 0.0f), platform::k_forward);
    // Two notes of money to the right of the path, and the scripted attacker (idle until its button).
    money_pickup(scene, k_yard_start + Vec3(3.0f, 0.5f, 6.0f));
    money_pickup(scene, k_yard_start + Vec3(3.0f, 0.5f, 8.0f));
    auto& attacker = scene.create_object("FireAtPlayer").add_component<Fire_At_Player_Test_Hook>();
    if (spawned.touch_controls) hurt_me_button(*spawned.touch_controls, attacker.fire_button);
}

}  // namespace player
