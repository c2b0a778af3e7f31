#pragma once
// Until the main menu lands, "Menu" offers one button per city so a player starting the game reaches
// the streets.

namespace platform {
class Scene;
}

namespace content {

void build_menu_placeholder(platform::Scene& scene);

}  // namespace content
