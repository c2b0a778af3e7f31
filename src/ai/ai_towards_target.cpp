/*
 * Flies a bullet visual forward and aims it once per use. Enabling restores the stored start pose,
 * if there is one, and clears the aimed flag; the first update after that aims before it moves.
 * The target and spread come from static fields of EnemySubscribe, so they are read as they stand
 * at that update, not at enabling.
 */
#include "ai/ai_towards_target.h"

#include "ai/enemy_subscribe.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/humanoid/humanoid.h"
#include "player/timed_removal.h"

namespace ai {

void AI_towards_target::awake() {
    // Under a parent it belongs to an effect that is used again: each use starts from the same place.
    if (transform().parent()) {
        start_local_position_ = transform().local_position();
        start_local_rotation_ = transform().local_rotation();
        has_start_pose_ = true;
    }
    // Whatever holds it ends it; with nothing to end it, it ends itself.
    for (const platform::Transform* t = &transform(); t; t = t->parent()) {
        // The walk starts at this object itself, so its own TimedRemoval counts as well as one on
        // a parent.
        if (t->game_object().get_component<TimedRemoval>()) return;
    }
    platform::destroy(game_object(), k_shot_copy_lifetime);
}

void AI_towards_target::on_enable() {
    if (has_start_pose_) {
        transform().set_local_position(start_local_position_);
        transform().set_local_rotation(start_local_rotation_);
    }
    aimed_ = false;
}

void AI_towards_target::aim() {
    target = nullptr;
    if (const platform::Transform* shot_at = EnemySubscribe::get_target_for_bullets_to_go_towards.get()) {
        if (const auto* humanoid = shot_at->game_object().get_component<platform::Humanoid>())
            target = humanoid->bone(platform::HumanBone::chest);
    }
    const platform::Transform* chest = target.get();
    if (!chest) return;
    transform().look_at(chest->position());
    const float dt = platform::delta_time();
    // The spread shifts the position only; the heading stays as look_at left it, so the flight
    // runs parallel to the aimed line. This step comes on top of the one in update: at speed 60
    // and a 1/60 s frame, 1 m here plus the spread, then 1 m more.
    transform().set_position(transform().position() +
                             (transform().forward() + EnemySubscribe::rotation_random_shoot) * speed * dt);
}

void AI_towards_target::update() {
    if (!aimed_) {
        aim();
        aimed_ = true;
    }
    transform().set_position(transform().position() +
                             transform().forward() * (speed * platform::delta_time()));
}

}  // namespace ai
