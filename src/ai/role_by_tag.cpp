/*
 * Finds a character's role by walking a small constant table of tags and writing the matching row
 * into its brain, so adding a role means adding a row.
 */
#include "ai/role_by_tag.h"

#include <string_view>

#include "ai/ai_types.h"
#include "ai/enemy_subscribe.h"

namespace ai {

bool take_role_by_tag(EnemySubscribe& brain) {
    struct Role {
        std::string_view tag;
        AI_Types kind;
        AI_Behaviour_Actions action;
    };
    static constexpr Role k_roles[] = {
        {"Enemy_Civilian", AI_Types::Civilian_AI, AI_Behaviour_Actions::Fear_and_run},
        {"Enemy_Police", AI_Types::Police_AI, AI_Behaviour_Actions::Melee_Fight_and_shooting},
        {"Enemy_Gangster", AI_Types::Gangster_AI, AI_Behaviour_Actions::Melee_Fight_and_shooting},
        {"Enemy_Army", AI_Types::Army_AI, AI_Behaviour_Actions::Melee_Fight_and_shooting},
    };
    for (const Role& role : k_roles) {
        // The first matching row ends the search, so row order would matter only if a tag were
        // listed twice.
        if (!brain.compare_tag(role.tag)) continue;
        brain.types_of_ai = role.kind;
        brain.ai_behaviour_action = role.action;
        return true;
    }
    return false;
}

}  // namespace ai
