#pragma once
// Navigation steering for a character without a brain tick of its own: walks its agent towards
// `target` and hands the agent's desired velocity to the character's locomotion step.

#include <string>

#include "ai/enemy_subscribe.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace ai {

class AICharacterControl : public platform::Behaviour {
    BOROUGH_COMPONENT(AICharacterControl)
public:
    static inline platform::Ref<AICharacterControl> Ai_ch_control;  // first instance wins

    platform::Ref<platform::Transform> target;
    bool check = false;  // set: the agent plans but the character is not moved from here

    platform::NavMeshAgent* agent() const { return agent_.get(); }
    void set_agent(platform::NavMeshAgent* value) { agent_ = value; }
    EnemySubscribe* character() const { return character_.get(); }
    void set_character(EnemySubscribe* value) { character_ = value; }

    void awake() override;
    void start() override;
    void update() override;

    // `target` = the nearest object tagged `tag` other than this one; this object when there is none.
    void FindClosestEnemy(const std::string& tag);

    static void declare(auto& t) {
        t.field("target", &AICharacterControl::target);
        t.field("check", &AICharacterControl::check);
        t.field("agent", &AICharacterControl::agent_);
        t.field("character", &AICharacterControl::character_);
        t.operation("FindClosestEnemy", &AICharacterControl::FindClosestEnemy);
    }

private:
    platform::Ref<platform::NavMeshAgent> agent_;
    platform::Ref<EnemySubscribe> character_;
};

}  // namespace ai
