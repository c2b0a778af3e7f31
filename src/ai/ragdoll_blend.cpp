// The blend from a ragdoll back to animation, run after every per-frame update while the state is
// blendToAnim: for 0.05 s the root is placed under the ragdoll's hips and turned the way the body
// lies, then the bones fade from the ragdoll pose into the get-up animation over 0.5 s.

#include <algorithm>

#include "ai/enemy_subscribe.h"
#include "ai/ragdoll_helper.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "player/player_tps_controller.h"

namespace ai {

namespace {

constexpr float k_ray_length = 10000.0f;     // metres: beyond any ground of a city
constexpr float k_layers_back_after = 2.1f;  // seconds from getting up to the gun and aim layers

platform::Vec3 horizontal(platform::Vec3 v) {
    return platform::Vec3(v.x, 0.0f, v.z);
}

}  // namespace

void RagdollHelper::late_update() {
    if (state == RagdollState::blendToAnim) blend_step();
}

void RagdollHelper::blend_step() {
    const float now = static_cast<float>(platform::game_time());
    if (now <= ragdollingEndTime + mecanimToGetUpTransitionTime) place_root_under_hips();

    const float elapsed = now - ragdollingEndTime - mecanimToGetUpTransitionTime;
    const float blend_time = std::max(ragdollToMecanimBlendTime, 1e-4f);
    const float amount = std::clamp(1.0f - elapsed / blend_time, 0.0f, 1.0f);

    const platform::Transform* root = &transform();
    const platform::Transform* hips = bone(platform::HumanBone::hips);
    for (const BodyPart& part : bodyParts) {
        platform::Transform* t = part.transform.get();
        if (!t || t == root) continue;
        t->set_rotation(platform::slerp(t->rotation(), part.storedRotation, amount));
        if (t == hips) t->set_position(platform::lerp(t->position(), part.storedPosition, amount));
    }
    if (amount <= 0.0f) finish_blend();
}

void RagdollHelper::place_root_under_hips() {
    platform::Transform& root = transform();
    const platform::Vec3 target =
        root.position() + (ragdolledHipPosition - bone_position(platform::HumanBone::hips));

    // The ray starts at the ragdoll's hips height when the root would start under the floor the body
    // lies on: a ray from inside a floor misses it, and the character would stand at height 0 below a
    // raised surface (a sidewalk, a roof).
    const platform::Vec3 origin(target.x, std::max(target.y, ragdolledHipPosition.y), target.z);
    const int count =
        platform::raycast_all(origin, platform::Vec3(0.0f, -1.0f, 0.0f), k_ray_length, ground_hits_);
    float height = 0.0f;
    for (int i = 0; i < count; ++i) {
        const platform::Transform* hit = ground_hits_[static_cast<std::size_t>(i)].transform();
        if (!hit || hit->is_child_of(root)) continue;
        height = std::max(height, ground_hits_[static_cast<std::size_t>(i)].point.y);
    }
    root.set_position(platform::Vec3(target.x, height, target.z));

    // Turned so the animated body lies along the ragdoll; a body lying upright gives no direction and
    // no turn.
    const platform::Vec3 ragdolled_direction = horizontal(ragdolledHeadPosition - ragdolledFeetPosition);
    const platform::Vec3 animated_direction =
        horizontal(bone_position(platform::HumanBone::head) -
                   feet_midpoint(platform::HumanBone::left_foot, platform::HumanBone::right_foot));
    root.set_rotation(root.rotation() *
                      platform::from_to_rotation(platform::normalized(animated_direction),
                                                 platform::normalized(ragdolled_direction)));
}

void RagdollHelper::finish_blend() {
    state = RagdollState::animated;
    if (is_ai_character()) {
        set_root_layer("Enemy");
        if (EnemySubscribe* brain = enemy_script.get()) brain->set_enabled(true);
        invoke("delay", k_layers_back_after);
    } else if (is_player()) {
        set_root_layer("Player");
        // Whatever threw the player (a blast out of the seat among them), it gets up on foot.
        if (Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get()) {
            if (platform::GameObject* driving = player->drive_car_ui.get()) driving->set_active(false);
            if (platform::GameObject* on_foot = player->player_control_ui.get()) on_foot->set_active(true);
        }
    }
    if (platform::RigidBody* own = m_rigidbody.get()) own->set_is_kinematic(false);
    set_get_up_bools(false, false);
}

}  // namespace ai
