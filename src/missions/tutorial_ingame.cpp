/*
 * Decides whether the tutorial still has to run and which step panel comes next. start reads the
 * finished key and schedules game_start_delay_panel, which walks the panels in order and stops at
 * the first whose own key is empty. No step index is kept: progress lives in the saved keys, so
 * each call searches from the beginning.
 */
#include "missions/tutorial_ingame.h"

#include "missions/next_tutorial_guide_continue_btn.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "save/preference_keys.h"
#include "save/save_playerpref.h"

namespace {

// Null when the panel has no children or its first child lacks the button; the search then passes
// over that panel.
next_tutorial_guide_continue_btn* step_button(platform::GameObject& panel) {
    platform::Transform* first = panel.transform().child(0);
    return first ? first->game_object().get_component<next_tutorial_guide_continue_btn>() : nullptr;
}

}  // namespace

void Tutorial_ingame::awake() {
    if (!tutorial_ingame_script) tutorial_ingame_script = this;
}

void Tutorial_ingame::start() {
    tutorial_mode = Save_Playerpref::Get_Save_string(save::keys::tutorial_ingame).empty();
    if (tutorial_mode) invoke("game_start_delay_panel", 1.3f);
}

void Tutorial_ingame::on_destroy() {
    // A duplicate going away must leave the flag to the instance still in the slot. An empty slot
    // also clears it, since no registered tutorial is left.
    if (tutorial_ingame_script.get() == this || !tutorial_ingame_script) tutorial_mode = false;
}

void Tutorial_ingame::next_tutorial(float time) {
    invoke("game_start_delay_panel", time);
}

void Tutorial_ingame::game_start_delay_panel() {
    platform::GameObject* unseen = nullptr;
    for (const platform::Ref<platform::GameObject>& ref : tuts) {
        platform::GameObject* panel = ref.get();
        if (!panel) continue;
        next_tutorial_guide_continue_btn* button = step_button(*panel);
        if (button && Save_Playerpref::Get_Save_string(button->save_key).empty()) {
            unseen = panel;
            break;
        }
    }
    if (!unseen) {
        // Every step was seen but the tutorial was never marked done: freezing here would leave an
        // empty frame over a stopped game for good, so the tutorial finishes instead.
        Save_Playerpref::Save_string(save::keys::tutorial_ingame, "1");
        tutorial_mode = false;
        if (platform::GameObject* frame = main_tutorial_panel.get()) frame->set_active(false);
        game_object().set_active(false);
        return;
    }
    unseen->set_active(true);
    if (platform::GameObject* frame = main_tutorial_panel.get()) frame->set_active(true);
    platform::set_time_scale_with_physics_step(0.0f);
}
