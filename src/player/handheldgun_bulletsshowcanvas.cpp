/*
 * Lets the first instance awake claim the shared reference, and fills whichever of the two texts
 * are bound.
 */
#include "player/handheldgun_bulletsshowcanvas.h"

void handheldgun_bulletsshowcanvas::awake() {
    if (!bullets_text_canvas) bullets_text_canvas = this;
}

// The reserve comes first, the clip second.
void handheldgun_bulletsshowcanvas::update_text(const std::string& bullets,
                                                const std::string& bullets_in_clips) {
    if (platform::Text* clip = bullets_in_clip.get()) clip->text = bullets_in_clips;
    if (platform::Text* reserve = bulletstext.get()) reserve->text = bullets;
}
