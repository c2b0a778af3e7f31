#pragma once
// An object's path as dumps, scripts and tools print it: names from the root joined by '/', and a name
// shared by siblings followed by its index among them ("Car/Wheel[1]").

#include <string>
#include <string_view>

namespace platform {

class GameObject;
class Scene;

std::string object_path(const GameObject& object);
// The object `path` names in `scene` (as object_path prints it), or null.
GameObject* find_object_by_path(Scene& scene, std::string_view path);

}  // namespace platform
