#pragma once
// The debug scene panel (F1): an ImGui window with the scene tree; the selected object's name, tag,
// layer, active flag and local transform; and every declared field of its components (through the
// engine's field visitor), all editable live. Path drawing (F2) collects the waypoint paths' lines for
// the renderer. Debug tools only: never part of a screenshot unless switched on.

#include <vector>

#include "frontend/scene_renderer.h"
#include "platform/core/object.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace frontend {

class ScenePanel {
public:
    // Draws the window into the current ImGui frame.
    void draw(platform::Engine& engine);
    platform::GameObject* selected() const { return selected_.get(); }
    void select(platform::GameObject* object) { selected_ = platform::Ref<platform::GameObject>(object); }

private:
    void draw_tree_node(platform::GameObject& object);
    void draw_selected(platform::Engine& engine, platform::GameObject& object);

    platform::Ref<platform::GameObject> selected_;
};

}  // namespace frontend
