#pragma once
// The first-play tutorial: step panels shown over a frozen game, each followed by a pointer at the
// control to use; the player's action hooks hide the pointer and call next_tutorial. This holds the
// running flag, the instance slot and the step scheduling; the continue buttons and the hand-over to
// the mission marker come with the missions.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class Tutorial_ingame : public platform::Behaviour {
    BOROUGH_COMPONENT(Tutorial_ingame)
public:
    static inline platform::Ref<Tutorial_ingame> tutorial_ingame_script;  // first instance wins
    // The tutorial is running. Cleared when the tutorial object goes, so it never leaks into a scene
    // that has no tutorial.
    static inline bool tutorial_mode = false;

    platform::Ref<platform::GameObject> main_tutorial_panel;
    std::vector<platform::Ref<platform::GameObject>> tuts;  // step panels, in order
    platform::Ref<platform::GameObject> Next_Destination;

    static void declare(auto& t) {
        t.field("main_tutorial_panel", &Tutorial_ingame::main_tutorial_panel);
        t.field("tuts", &Tutorial_ingame::tuts);
        t.field("Next_Destination", &Tutorial_ingame::Next_Destination);
        t.operation("game_start_delay_panel", &Tutorial_ingame::game_start_delay_panel);
    }

    void awake() override;
    void start() override;
    void on_destroy() override;

    // Shows the next unseen step after `time` seconds of game time.
    void next_tutorial(float time);
    // Shows the first step whose key is not stored yet and freezes the game.
    void game_start_delay_panel();
};
