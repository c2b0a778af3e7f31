#pragma once

namespace platform {
class ComponentRegistry;
}

namespace player {

// The player's component types, by the names scene files use.
void register_player_components(platform::ComponentRegistry& registry);

}  // namespace player
