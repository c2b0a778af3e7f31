#pragma once
// The traffic components that prefabs and scene files may name.

namespace platform {
class ComponentRegistry;
}

namespace traffic {

void register_traffic_components(platform::ComponentRegistry& registry);

}  // namespace traffic
