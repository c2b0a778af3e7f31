#include "player/timed_removal.h"

#include "platform/core/world.h"

void TimedRemoval::awake() {
    // awake runs on the copy, never on an inactive template.
    platform::destroy(game_object(), seconds > 0.0f ? seconds : 0.0f);
}

platform::GameObject& spawn_shot_copy(const platform::GameObject& source, platform::Vec3 position,
                                      platform::Quat rotation) {
    platform::GameObject& copy = platform::instantiate(source, position, rotation);
    if (!copy.get_component<TimedRemoval>())
        copy.add_component<TimedRemoval>().seconds = k_shot_copy_lifetime;
    copy.set_active(true);
    return copy;
}
