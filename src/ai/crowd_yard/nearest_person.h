#pragma once
// The yard scripts' victim: the active character nearest `to` among the four kinds of people, or none.
// With `standing_only`, the dead and those lying as a ragdoll are passed over.

#include "platform/core/transform.h"

namespace ai {

class EnemySubscribe;

EnemySubscribe* nearest_person(const platform::Transform& to, bool standing_only);

}  // namespace ai
