#pragma once
// Builds a checked plan into a scene. Internal to the scene-file loader.

#include <string>
#include <vector>

#include "platform/scene_file/detail/scene_plan.h"

namespace platform {
class Scene;
class Transform;
}  // namespace platform

namespace platform::scene_file {

// Creates every object and component, writes the fields, then sets the active flags, inside one
// build of the scene. Its checks already passed, so it fails only on a fault of the loader itself:
// then the objects made are switched off and destroyed at the frame's end, and `error` says why.
bool build_plan(Plan& plan, Scene& scene, Transform* parent, std::vector<GameObject*>& roots,
                std::string& error);

}  // namespace platform::scene_file
