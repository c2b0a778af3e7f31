#pragma once
// A trigger volume that wakes a group of mission enemies waiting in the scene when the player walks
// in, and shows the mission guide with its text. It acts on every entry.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace ai {

class Jude_collider_active_enemies_gameobjects : public platform::Behaviour {
    BOROUGH_COMPONENT(Jude_collider_active_enemies_gameobjects)
public:
    platform::Ref<platform::GameObject> objecttoactive;
    std::string guide_text;
    platform::Ref<platform::GameObject> mission_guide;

    void on_trigger_enter(platform::Collider& other) override;

    static void declare(auto& t) {
        using J = Jude_collider_active_enemies_gameobjects;
        t.field("objecttoactive", &J::objecttoactive);
        t.field("guide_text", &J::guide_text);
        t.field("mission_guide", &J::mission_guide);
    }
};

}  // namespace ai
