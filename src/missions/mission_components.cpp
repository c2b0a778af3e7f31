#include "missions/mission_components.h"

#include "missions/next_tutorial_guide_continue_btn.h"
#include "missions/tutorial_ingame.h"
#include "platform/scene_file/component_registry.h"

namespace missions {

void register_mission_components(platform::ComponentRegistry& registry) {
    registry.add<Tutorial_ingame>();
    registry.add<next_tutorial_guide_continue_btn>();
}

}  // namespace missions
