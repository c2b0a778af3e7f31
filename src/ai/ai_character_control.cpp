/*
 * Steers a character by giving its agent the target's position on each update and passing the
 * agent's desired velocity on to the body. The agent and the body are looked up in start, and
 * without an agent update does nothing. FindClosestEnemy only changes the target; the next update
 * acts on it.
 */
#include "ai/ai_character_control.h"

#include <limits>
#include <vector>

#include "ai/nav_steering.h"
#include "platform/core/world.h"
#include "platform/math/vector.h"

namespace ai {

void AICharacterControl::awake() {
    if (!Ai_ch_control) Ai_ch_control = this;
}

void AICharacterControl::start() {
    // Replaces whatever a scene field or an earlier set_agent call stored; the same goes for the
    // character below.
    agent_ = get_component<platform::NavMeshAgent>();
    character_ = get_component<EnemySubscribe>();
    if (platform::NavMeshAgent* a = agent_.get()) {
        a->update_rotation = true;
        a->update_position = true;
    }
}

void AICharacterControl::update() {
    platform::NavMeshAgent* a = agent_.get();
    if (!a) return;
    if (const platform::Transform* t = target.get()) steer_to(*a, t->position());
    if (check) return;
    EnemySubscribe* body = character_.get();
    if (!body) return;
    if (a->remaining_distance() > a->stopping_distance) {
        body->Move(a->desired_velocity(), false, false);
    } else {
        // Inside the stopping distance the body still gets its Move call, with zero velocity
        // instead of none at all.
        body->Move(platform::Vec3(0.0f), false, false);
    }
}

void AICharacterControl::FindClosestEnemy(const std::string& tag) {
    // Shared by all instances, so it must be cleared on entry and searches must not overlap.
    static std::vector<platform::GameObject*> found;  // grows to the largest tag group once
    found.clear();
    platform::find_all_with_tag(tag, found);
    const platform::Vec3 here = transform().position();
    platform::Transform* nearest = &transform();
    float best = std::numeric_limits<float>::infinity();
    for (platform::GameObject* object : found) {
        if (object == &game_object()) continue;
        const float d = platform::squared_distance(object->transform().position(), here);
        if (d < best) {
            best = d;
            nearest = &object->transform();
        }
    }
    target = nearest;
}

}  // namespace ai
