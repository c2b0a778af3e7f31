/*
 * Runs the follow step from one of three entry points, with m_UpdateType choosing the one that
 * calls FollowTarget. Each entry point checks the target first, whatever the type, so a lost one
 * is replaced before the step uses it.
 */
#include "player/abstract_target_follower.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

void AbstractTargetFollower::start() {
    if (m_AutoTargetPlayer) FindAndTargetPlayer();
}

void AbstractTargetFollower::fixed_update() {
    retarget_if_lost();
    if (m_UpdateType == FixedUpdate) FollowTarget(platform::delta_time());
}

void AbstractTargetFollower::late_update() {
    retarget_if_lost();
    if (m_UpdateType == LateUpdate) FollowTarget(platform::delta_time());
}

void AbstractTargetFollower::manual_update() {
    retarget_if_lost();
    if (m_UpdateType == ManualUpdate) FollowTarget(platform::delta_time());
}

void AbstractTargetFollower::SetTarget(platform::Transform* newTransform) {
    m_Target = newTransform;
}

void AbstractTargetFollower::retarget_if_lost() {
    if (!m_AutoTargetPlayer) return;
    const platform::Transform* target = m_Target.get();
    if (!target || !target->game_object().active_in_hierarchy()) FindAndTargetPlayer();
}

void AbstractTargetFollower::FindAndTargetPlayer() {
    // When no tagged player is found the old target stays, so FollowTarget can meet a null or
    // inactive one.
    if (platform::GameObject* player = platform::find_with_tag("Player")) SetTarget(&player->transform());
}
