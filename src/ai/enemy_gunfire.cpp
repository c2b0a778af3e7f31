// The armed chase's shooting decision. The AI gunfire issue fills it (line of fire, shots, reloads);
// until then an armed character chases with its gun shown and fights by hand at the end.

#include "ai/enemy_subscribe.h"

namespace ai {

void EnemySubscribe::Shooting_AI_overall() {}

}  // namespace ai
