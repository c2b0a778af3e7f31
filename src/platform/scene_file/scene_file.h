#pragma once
// Scene files (assets/scenes/*.json) and prefabs (assets/prefabs/*.json): trees of objects with their
// components and declared fields, turned into scene objects.
//
// A scene file holds {"objects": [object, ...]}; a prefab file holds {"object": object}. An object:
//
//   {"name": "Player", "id": "player",              id: unique in its file, for "#player" references
//    "tag": "Player", "layer": "Player",             layer by name or index; defaults "Untagged", 0
//    "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   local; Euler degrees
//    "humanoid": {"height": 1.8, "meshes": true, "ragdoll": true, "mass": 70,
//                 "colour": [r, g, b, a], "legs_colour": [...], "skin_colour": [...]},
//    "components": [{"type": "RigidBody", "enabled": true, "fields": {"mass": 70}}],
//    "children": [object, ...],
//    "overrides": [override, ...]}
//
// An object's "components" are made in order after its Transform. "humanoid" builds the skeleton ("skeleton"
// as the first child, bones by their names) and the Humanoid component, so prefabs can hold characters;
// overrides reach into the built bones.
//
// A prefab instance is {"prefab": "police_man", ...} with any of: name, id, tag, layer, active,
// position, rotation, scale (replacing the prefab root's), "components" (changes to components the
// prefab has: {"type": "Camera", "index": 0, "enabled": false, "fields": {...}}), "add_components",
// "children" (added), "overrides". An override is {"path": "pivot/camera", ...} with the same keys as
// an instance (and "name" to rename); the path is relative to the object that holds the override.
// "comment" is allowed and ignored everywhere.
//
// Field values follow the field's kind: true/false, integers (enums as their integer), numbers,
// strings, [x, y, z] vectors, [x, y, z, w] quaternions, arrays for lists, objects for records,
// asset names for assets (audio clips, animator controllers). A reference is null, a path string, an
// id string "#id", or {"path" | "id": ..., "component": "CapsuleCollider", "index": 1} to pick a
// component (without "component", a component reference takes the object's first component the field
// can hold; "index" counts the named type's components on that object from 0).
// Paths are names joined by '/': absolute paths start at one of the file's top-level objects (in a
// prefab, at its root by the prefab's own name); "./a" and "../b" start at the object holding the
// component. A reference written in a file resolves inside that file's objects, before an instance
// renames anything.
//
// Errors: a malformed document, an unknown key, component type or field, a value of the wrong kind, a
// reference to nothing (or to the wrong kind of thing), a duplicate id, a missing or self-including
// prefab, an unknown layer or (when the loader knows them) tag: each reports the file, the object
// path and the field. Everything is checked before anything is built, so a failed load adds nothing
// to the scene.
//
// Values go into the declared members as they are, as copies do, without the setters' clamping.
// Components named in files must be constructible and destructible without an object: the check
// writes fields into free-standing instances.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene_file/asset_folder.h"
#include "platform/scene_file/component_registry.h"

namespace platform {

class GameObject;
class Scene;
class Transform;

struct SceneFileLoad {
    std::vector<GameObject*> roots;  // the objects made at the top, in file order; empty on failure
    std::map<std::string, GameObject*, std::less<>> ids;  // the loaded file's own ids
    std::string error;                                    // "" on success

    explicit operator bool() const { return error.empty(); }
    GameObject* find_id(std::string_view id) const;
};

class SceneFileLoader {
public:
    // `assets` holds scenes/ and prefabs/. The registry must outlive the loader.
    explicit SceneFileLoader(const ComponentRegistry& components,
                             std::filesystem::path assets = asset_folder());
    ~SceneFileLoader();
    SceneFileLoader(const SceneFileLoader&) = delete;
    SceneFileLoader& operator=(const SceneFileLoader&) = delete;

    // <assets>/scenes/<name>.json into `scene`, beside what it holds already. Objects get their
    // awake and on_enable when the outermost build of the scene ends (at once outside a build).
    SceneFileLoad load_scene(Scene& scene, std::string_view scene_name);
    SceneFileLoad load_file(Scene& scene, const std::filesystem::path& file);
    // `source_name` stands for the file in errors.
    SceneFileLoad load_text(Scene& scene, std::string_view json_text, std::string_view source_name);
    // One instance of <assets>/prefabs/<name>.json under `parent`.
    SceneFileLoad load_prefab(Scene& scene, std::string_view prefab_name, Transform* parent = nullptr);

    // Checks a scene or prefab file completely without building it; "" when it would load.
    std::string check_file(const std::filesystem::path& file);

    // Limits tags to the project's set, so a misspelt tag fails the load instead of silently never
    // matching a lookup. Empty (the default) allows any tag; "Untagged" is always allowed.
    void set_known_tags(std::vector<std::string> tags) { known_tags_ = std::move(tags); }

    const std::filesystem::path& assets() const { return assets_; }
    // Forgets the prefabs read so far, so edited files are read again.
    void clear_cache();

private:
    struct Cache;
    const ComponentRegistry& components_;
    std::filesystem::path assets_;
    std::vector<std::string> known_tags_;
    std::unique_ptr<Cache> cache_;
};

}  // namespace platform
