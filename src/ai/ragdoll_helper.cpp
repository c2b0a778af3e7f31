#include "ai/ragdoll_helper.h"

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"

namespace ai {

bool RagdollHelper::is_ai_character() const {
    return tag().find(must_have_enemy) != std::string::npos;
}

bool RagdollHelper::is_player() const {
    return compare_tag("Player");
}

void RagdollHelper::start() {}
void RagdollHelper::on_enable() {}
void RagdollHelper::on_disable() {}
void RagdollHelper::late_update() {}
void RagdollHelper::on_collision_enter(const platform::Collision& /*collision*/) {}

void RagdollHelper::set_ragdolled(bool value) {
    if (value && state == RagdollState::animated)
        state = RagdollState::ragdolled;
    else if (!value && state == RagdollState::ragdolled)
        state = RagdollState::blendToAnim;
}

void RagdollHelper::setKinematic(bool /*newValue*/) {}
void RagdollHelper::optimised_set_kinematic() {}
void RagdollHelper::recover_ragdoll(int /*damage*/) {}
void RagdollHelper::player_retrive() {
    set_ragdolled(false);
}
void RagdollHelper::ragdoll_to_anim_with_time() {}
void RagdollHelper::delay() {}
void RagdollHelper::patrolling_now() {}
void RagdollHelper::struck_by(platform::Collider& /*other*/, float /*speed*/) {}
void RagdollHelper::throw_body(platform::Vec3 /*velocity_change*/) {}

platform::Routine RagdollHelper::recover_ragdoll_after(int /*damage*/) {
    co_return;
}
void RagdollHelper::start_ragdoll() {}
void RagdollHelper::end_ragdoll() {}
void RagdollHelper::blend_step() {}
void RagdollHelper::place_root_under_hips() {}
void RagdollHelper::finish_blend() {}
platform::Transform* RagdollHelper::bone(int /*which*/) const {
    return nullptr;
}

}  // namespace ai
