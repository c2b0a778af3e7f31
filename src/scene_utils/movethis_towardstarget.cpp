/*
 * Aims once at start, then advances every frame; later movement of the target does not bend the
 * path.
 */
#include "scene_utils/movethis_towardstarget.h"

#include "platform/core/time.h"
#include "platform/core/world.h"

namespace scene_utils {

void movethis_towardstarget::start() {
    target = platform::find_object("CrossHair");
    if (const platform::GameObject* aim = target.get()) transform().look_at(aim->transform().position());
}

void movethis_towardstarget::update() {
    // Scaled by frame time: speed 10 over a 0.02 s frame moves 0.2 units.
    transform().translate(platform::Vec3(0.0f, 0.0f, speed * platform::delta_time()), platform::Space::self);
}

}  // namespace scene_utils
