#pragma once

namespace platform {
class ComponentRegistry;
}

namespace ai {

// The AI characters' component types, by the names scene files use.
void register_ai_components(platform::ComponentRegistry& registry);

}  // namespace ai
