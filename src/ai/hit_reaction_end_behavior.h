#pragma once
// On the hit-reaction states of the player's and the AI's animators: leaving the reaction lets go of
// the bool that started it, so one hit plays one reaction.

#include "platform/animation/state_behaviour.h"

namespace ai {

class hit_reaction_end_behavior : public platform::StateBehaviour {
public:
    static constexpr const char* k_name = "hit_reaction_end_behavior";

    void on_state_exit(platform::Animator& animator, int layer) override;
};

// Makes the name usable in controller files; safe to call again.
void register_hit_reaction_end_behavior();

}  // namespace ai
