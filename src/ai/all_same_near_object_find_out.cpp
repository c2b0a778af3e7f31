/*
 * Filters trigger entries by the "AllSame" tag, hands the search to the control if one is linked,
 * and logs either way.
 */
#include "ai/all_same_near_object_find_out.h"

#include "platform/log/log.h"

namespace ai {

void AllSameNearObjectFindOut::on_trigger_enter(platform::Collider& other) {
    if (!other.game_object().compare_tag("AllSame")) return;
    if (AICharacterControl* control = ai_control.get()) control->FindClosestEnemy("AllSame");
    platform::log("yeah");
}

}  // namespace ai
