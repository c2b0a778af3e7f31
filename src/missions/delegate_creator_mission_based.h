#pragma once
// The all-enemies-died event source: the first instance is the shared one the characters' death
// calls. Holds the count of events raised; the mission issues add the subscribers.

#include <cstdint>

#include "platform/core/component.h"

namespace missions {

class Delegate_Creator_mission_based : public platform::Behaviour {
    BOROUGH_COMPONENT(Delegate_Creator_mission_based)
public:
    static inline platform::Ref<Delegate_Creator_mission_based> delegate_creator_singleton;
    std::int32_t enemy_count_raised = 0;  // sum of the values the event carried

    void awake() override {
        if (!delegate_creator_singleton) delegate_creator_singleton = this;
    }
    // Raises the all-enemies-died event with the value 1.
    void call_event() { enemy_count_raised += 1; }

    static void declare(auto& t) { t.operation("call_event", &Delegate_Creator_mission_based::call_event); }
};

}  // namespace missions
