#pragma once
// On reload states shared by the player's and the AI's animators: an AI character stands still while
// it reloads; leaving the state refills the player's clip.

#include "platform/animation/state_behaviour.h"

class reloading_Exit_Behaviour : public platform::StateBehaviour {
public:
    static constexpr const char* k_name = "reloading_Exit_Behaviour";

    void on_state_enter(platform::Animator& animator, int layer) override;
    void on_state_exit(platform::Animator& animator, int layer) override;
};

// Makes the name usable in controller files; safe to call again.
void register_reloading_exit_behaviour();
