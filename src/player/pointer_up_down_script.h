#pragma once
// Records whether a finger is down on its UI object. Nothing reads `pressing` in the game.

#include "platform/ui/pointer_target.h"

class Pointer_up_down_script : public platform::PointerTarget {
    BOROUGH_COMPONENT(Pointer_up_down_script)
public:
    static inline platform::Ref<Pointer_up_down_script> Buttons_UI;  // first instance wins

    bool pressing = false;
    bool press = false;

    void awake() override;
    void on_pointer_down(const platform::PointerEvent& event) override;
    void on_pointer_up(const platform::PointerEvent& event, bool over) override;

    static void declare(auto& t) {
        t.field("pressing", &Pointer_up_down_script::pressing);
        t.field("press", &Pointer_up_down_script::press);
    }
};
