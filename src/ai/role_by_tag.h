#pragma once
// The kind and reaction a character takes back from its tag when it comes off a car (thrown out by
// the player, or struck and ragdolled): civilians flee, police, gangsters and army men fight.

namespace ai {

class EnemySubscribe;

// Sets `types_of_ai` and `ai_behaviour_action` from the character's tag; a tag outside the four
// leaves both as they are and returns false.
bool take_role_by_tag(EnemySubscribe& brain);

}  // namespace ai
