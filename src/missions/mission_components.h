#pragma once

namespace platform {
class ComponentRegistry;
}

namespace missions {

// The mission and tutorial component types, by the names scene files use.
void register_mission_components(platform::ComponentRegistry& registry);

}  // namespace missions
