#pragma once
// On the first child of each tutorial step panel: the step's preference key and the pointer shown
// once the panel is closed (on the last step an object named "complete").

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class next_tutorial_guide_continue_btn : public platform::Behaviour {
    BOROUGH_COMPONENT(next_tutorial_guide_continue_btn)
public:
    std::string save_key;
    platform::Ref<platform::GameObject> guidence_object_in_canvas;

    static void declare(auto& t) {
        t.field("save_key", &next_tutorial_guide_continue_btn::save_key);
        t.field("guidence_object_in_canvas", &next_tutorial_guide_continue_btn::guidence_object_in_canvas);
    }
};
