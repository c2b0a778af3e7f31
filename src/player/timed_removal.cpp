#include "player/timed_removal.h"

#include <algorithm>

#include "platform/core/world.h"

void TimedRemoval::awake() {
    // awake runs on the copy, never on an inactive template.
    if (!switch_off_instead) platform::destroy(game_object(), std::max(seconds, 0.0f));
}

void TimedRemoval::on_enable() {
    // Same moment as the removal it stands for: due after `seconds` of game time, in that frame.
    if (switch_off_instead) invoke("switch_off", std::max(seconds, 0.0f));
}

void TimedRemoval::switch_off() {
    game_object().set_active(false);
}

platform::GameObject& spawn_shot_copy(std::vector<platform::Ref<platform::GameObject>>& pool,
                                      const platform::GameObject& source, platform::Vec3 position,
                                      platform::Quat rotation) {
    platform::Ref<platform::GameObject>* free_slot = nullptr;
    for (platform::Ref<platform::GameObject>& entry : pool) {
        platform::GameObject* object = entry.get();
        if (!object) {
            if (!free_slot) free_slot = &entry;  // removed by someone else: its place is reused
            continue;
        }
        if (object->active_self()) continue;
        object->transform().set_position_and_rotation(position, rotation);
        object->set_active(true);
        return *object;
    }
    platform::GameObject& copy = platform::instantiate(source, position, rotation);
    auto* removal = copy.get_component<TimedRemoval>();
    if (!removal) {
        removal = &copy.add_component<TimedRemoval>();
        removal->seconds = k_shot_copy_lifetime;
    }
    // A copy of a switched-on template is already alive and removes itself; only the others recycle.
    if (!copy.active_in_hierarchy()) {
        removal->switch_off_instead = true;
        if (free_slot) {
            *free_slot = &copy;
        } else {
            pool.emplace_back(&copy);
        }
    }
    copy.set_active(true);
    return copy;
}
