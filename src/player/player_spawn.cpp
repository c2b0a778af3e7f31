#include "player/player_spawn.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/humanoid/humanoid_builder.h"
#include "platform/math/rotation.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/cross_hair.h"
#include "player/free_look_cam.h"
#include "player/player_animator.h"
#include "player/player_guns_content.h"
#include "player/player_touch_layout.h"
#include "player/player_tps_controller.h"
#include "player/protect_camera_from_wall_clip.h"
#include "player/third_person_character.h"
#include "player/third_person_user_control.h"

namespace player {
namespace {

using platform::GameObject;
using platform::Vec3;
using platform::Vec4;

constexpr float k_height = 1.8f;                // metres, soles to crown
constexpr float k_capsule_radius = 0.3f;        // metres
const Vec3 k_pivot_offset(0.35f, 1.55f, 0.0f);  // over the right shoulder

struct Rig {
    GameObject* root = nullptr;
    GameObject* pivot = nullptr;
    GameObject* camera = nullptr;
    GameObject* crosshair = nullptr;
    FreeLookCam* free_look = nullptr;
};

Rig build_rig(platform::Scene& scene, Vec3 position, platform::Quat rotation) {
    Rig rig;
    GameObject& root = scene.create_object("FreeLookCameraRig");
    root.transform().set_position_and_rotation(position, rotation);
    rig.root = &root;

    GameObject& pivot = scene.create_object("Pivot", &root.transform());
    pivot.transform().set_local_position(k_pivot_offset);
    rig.pivot = &pivot;

    GameObject& camera = scene.create_object("MainCamera", &pivot.transform());
    camera.set_tag("MainCamera");
    camera.transform().set_local_position(Vec3(0.0f, 0.0f, -k_camera_distance));
    auto& lens = camera.add_component<platform::Camera>();
    lens.field_of_view = 65.0f;
    lens.far_clip = 500.0f;
    rig.camera = &camera;

    GameObject& aim = scene.create_object("CrossHair", &camera.transform());
    aim.transform().set_local_position(Vec3(0.0f, 0.0f, CrossHair::k_depth));
    aim.transform().set_local_scale(Vec3(0.25f));
    auto& dot = aim.add_component<platform::MeshRenderer>();
    dot.mesh = platform::PrimitiveMesh::sphere;
    dot.colour = Vec4(1.0f, 0.2f, 0.2f, 1.0f);
    aim.add_component<CrossHair>();
    rig.crosshair = &aim;

    // Scene values: a tight follow and unsmoothed turning feel right on a phone.
    auto& look = root.add_component<FreeLookCam>();
    look.m_MoveSpeed = 12.0f;
    look.m_TurnSmoothing = 0.0f;
    look.m_TiltMax = 60.0f;
    look.m_TiltMin = 40.0f;
    rig.free_look = &look;
    root.add_component<ProtectCameraFromWallClip>();
    return rig;
}

GameObject& build_body(platform::Scene& scene, Vec3 position, platform::Quat rotation) {
    GameObject& body = scene.create_object("Player");
    body.set_tag("Player");
    if (const int layer = player_layer(); layer >= 0) body.set_layer(layer);
    body.transform().set_position_and_rotation(position, rotation);

    platform::HumanoidBuild build;
    build.height = k_height;
    platform::build_humanoid(body, build);

    auto& animator = body.add_component<platform::Animator>();
    animator.controller = player_animator_controller();
    animator.apply_root_motion = true;

    auto& rb = body.add_component<platform::RigidBody>();
    rb.set_mass(70.0f);
    rb.set_freeze_rotation(true);
    auto& capsule = body.add_component<platform::CapsuleCollider>();
    capsule.set_radius(k_capsule_radius);
    capsule.set_height(k_height);
    capsule.set_center(Vec3(0.0f, k_height * 0.5f, 0.0f));

    auto& agent = body.add_component<platform::NavMeshAgent>();
    agent.radius = k_capsule_radius;
    agent.height = k_height;
    agent.set_enabled(false);  // on only while walking to a car door
    auto& obstacle = body.add_component<platform::NavMeshObstacle>();
    obstacle.shape = platform::NavMeshObstacle::cylinder;
    obstacle.radius = k_capsule_radius;
    obstacle.height = k_height;
    obstacle.center = Vec3(0.0f, k_height * 0.5f, 0.0f);

    auto& character = body.add_component<ThirdPersonCharacter>();
    // The capsule rests a collision margin above the ground: a slightly longer ray keeps it grounded.
    character.m_GroundCheckDistance = 0.4f;
    const int own = body.layer();
    character.ground_layer = platform::k_all_layers & ~(platform::LayerMask{1} << own);
    body.add_component<ThirdPersonUserControl>();
    body.add_component<Player_Tps_Controller>();
    body.add_component<platform::AudioSource>();
    body.add_component<platform::AudioSource>();
    return body;
}

}  // namespace

int layer_named(const char* name) {
    platform::LayerTable& layers = platform::engine().layers();
    if (const int existing = layers.index(name); existing >= 0) return existing;
    for (int layer = 8; layer < platform::k_layer_count; ++layer) {
        if (layers.name(layer).empty() && layers.set_name(layer, name)) return layer;
    }
    return -1;
}

int player_layer() {
    return layer_named("Player");
}

SpawnedPlayer spawn_player(platform::Scene& scene, Vec3 position, platform::Quat rotation) {
    // Everything is wired before any callback runs; the camera comes first so the controller's
    // creation finds the main camera.
    scene.begin_build();
    SpawnedPlayer out;
    Rig rig = build_rig(scene, position, rotation);
    GameObject& body = build_body(scene, position, rotation);
    GameObject& touch = build_touch_layout(scene);
    HudParts hud = build_player_hud(scene);

    auto& controller = *body.get_component<Player_Tps_Controller>();
    controller.main_cam = rig.camera->get_component<platform::Camera>();
    controller.camera_pivot = rig.pivot;
    controller.crosshair = &rig.crosshair->transform();
    std::vector<platform::AudioSource*> sources;
    body.get_components(sources);
    controller.audio_source = sources[0];
    controller.audio_source2 = sources[1];
    controller.player_health_bar = hud.health_bar->get_component<platform::Image>();
    controller.player_stamina_bar = hud.stamina_bar->get_component<platform::Image>();
    controller.total_score_gameplay = hud.money_text->get_component<platform::Text>();
    controller.Stamina_Reward_Panel = hud.stamina_panel;
    equip_player_guns(scene, body, controller, *rig.pivot, *hud.root);
    rig.free_look->SetTarget(&body.transform());
    scene.end_build();

    out.player = &body;
    out.rig = rig.root;
    out.camera = rig.camera;
    out.touch_controls = &touch;
    out.hud = hud.root;
    out.controller = &controller;
    out.free_look = rig.free_look;
    return out;
}

}  // namespace player
