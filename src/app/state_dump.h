#pragma once
// --dump FILE.json: the whole scene as JSON at the end of a run, for tests, bots and bug reports.
//
//   {"scene": "arcade", "frame": 300, "time": 5.0,
//    "objects": [{"path": "Car/Body", "name": "Body", "tag": "Untagged", "layer": "Default",
//                 "active_self": true, "active_in_hierarchy": true,
//                 "position": [x, y, z], "rotation": [x, y, z, w], "euler": [x, y, z], "scale": [x, y, z],
//                 "components": [{"type": "CarController", "enabled": true, "fields": {...}}]}]}
//
// Paths join names from the root with '/'; a name shared by siblings gets its sibling index, "Wheel[2]".
// Fields come from the components' declarations: numbers, strings, [x, y, z(, w)] vectors, lists,
// records as objects, references as the target's path (a component as {"object": path, "type": name}),
// assets by name; a kind the dump cannot show is written as {"unsupported": type name}.

#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace app {

nlohmann::json dump_state(const platform::Engine& engine);
std::string object_path(const platform::GameObject& object);
// Writes the dump to `path`; false with the reason in `error` (naming the file) when it cannot.
bool write_state_dump(const platform::Engine& engine, const std::string& path, std::string& error);

}  // namespace app
