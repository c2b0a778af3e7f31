#pragma once
// An AI character's brain. This holds what the player's gunfire needs: the alarm that turns a struck
// character towards its attacker. The AI brain issue completes the state machine, the neighbours'
// reactions within the alarm radius and the pooling.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace ai {

class EnemySubscribe : public platform::Behaviour {
    BOROUGH_COMPONENT(EnemySubscribe)
public:
    platform::Ref<platform::Transform> target;  // what the character chases or fights; none when idle
    bool just_one_time = false;                 // the alarm has run since the character was switched on
    std::string must_have_enemy = "Enemy";

    void on_enable() override;

    // The alarm after an attack: `fighter` attacked this character; characters within
    // `surrounding_radius` metres hear it. An absent fighter means the player.
    void which_action_behaviour_should_perform_next(platform::GameObject* fighter, int surrounding_radius);

    static void declare(auto& t) {
        t.field("target", &EnemySubscribe::target);
        t.field("just_one_time", &EnemySubscribe::just_one_time);
        t.field("must_have_enemy", &EnemySubscribe::must_have_enemy);
    }
};

}  // namespace ai
