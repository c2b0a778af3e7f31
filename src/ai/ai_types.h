#pragma once
// The kind, behaviour state, path direction and hand-to-hand combo of an AI character. Stored as 32-bit
// integers in scene files; other subsystems write `types_of_ai` and `ai_behaviour_action` directly.

#include <cstdint>
#include <string_view>

namespace ai {

enum class AI_Types : std::int32_t {
    Civilian_AI = 0,  // flees or fights bare-handed
    Police_AI = 1,    // shoots a short gun
    Army_AI = 2,      // shoots a big gun
    Gangster_AI = 3,  // fights bare-handed or shoots a short gun
    Thugs_AI = 4,     // fights bare-handed; never shoots, whatever it drew
    Sit_in_car = 5,   // a seated driver; no part in the state machine until taken out
};

enum class AI_Behaviour_Actions : std::int32_t {
    Sit_Car = 0,
    Wander = 1,
    Melee_Fight_and_shooting = 2,
    Fear_and_run = 3,
    Death = 4,
};

enum class AI_Behaviour_Wander : std::int32_t {
    Wandering_forward = 0,   // node index rising
    Wandering_backward = 1,  // node index falling
};

enum class AI_Melee_Combos : std::int32_t {
    Melee_Combo1 = 0,
    Melee_Combo2 = 1,
    Melee_Combo3 = 2,
    Melee_Combo4 = 3,
};

// The value's name, which is also the animator bool that starts that combo.
constexpr std::string_view melee_combo_name(AI_Melee_Combos combo) {
    switch (combo) {
        case AI_Melee_Combos::Melee_Combo1:
            return "Melee_Combo1";
        case AI_Melee_Combos::Melee_Combo2:
            return "Melee_Combo2";
        case AI_Melee_Combos::Melee_Combo3:
            return "Melee_Combo3";
        case AI_Melee_Combos::Melee_Combo4:
            return "Melee_Combo4";
    }
    return "Melee_Combo1";
}

}  // namespace ai
