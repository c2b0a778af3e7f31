#pragma once
// A second ammunition display (clip and reserve texts). Nothing calls update_text in the game; it is
// kept for scenes that bind it.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/text.h"

class handheldgun_bulletsshowcanvas : public platform::Behaviour {
    BOROUGH_COMPONENT(handheldgun_bulletsshowcanvas)
public:
    static inline platform::Ref<handheldgun_bulletsshowcanvas> bullets_text_canvas;  // first wins

    platform::Ref<platform::Text> bullets_in_clip;
    platform::Ref<platform::Text> bulletstext;

    void awake() override;
    void update_text(const std::string& bullets, const std::string& bullets_in_clips);

    static void declare(auto& t) {
        t.field("bullets_in_clip", &handheldgun_bulletsshowcanvas::bullets_in_clip);
        t.field("bulletstext", &handheldgun_bulletsshowcanvas::bulletstext);
    }
};
