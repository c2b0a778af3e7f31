#pragma once
// The checked description of what a scene file will build. Reading a file (and the prefabs it
// names) produces a plan and checks every key, component, field value and reference against it,
// writing fields into scratch components that belong to no object; only a plan that passed every
// check is built into the scene, so a bad file leaves the scene as it was.
//
// Internal to the scene-file loader.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/type_info.h"
#include "platform/humanoid/humanoid_builder.h"
#include "platform/math/types.h"

namespace platform {
class GameObject;
}

namespace platform::scene_file {

using Json = nlohmann::json;

struct PlanNode;
struct PlanComponent;

// One file's objects: paths and ids written in that file resolve here.
struct Scope {
    std::string file;              // as shown in errors
    std::vector<PlanNode*> roots;  // the file's top-level objects (a prefab has one)
    std::map<std::string, PlanNode*, std::less<>> ids;
    // Writes made in this file, checked in order when the file's objects are complete.
    std::vector<std::pair<PlanComponent*, std::size_t>> pending;
};

// Where a reference points: an object (component null: the object or its transform) or a component.
struct RefTarget {
    PlanNode* node = nullptr;
    PlanComponent* component = nullptr;
};

// A "fields" object written in one file onto one component. The references it holds are resolved
// once, while the plan is checked, and replayed in the same order when the scene is built.
struct FieldWrite {
    const Json* fields = nullptr;
    Scope* scope = nullptr;
    std::vector<RefTarget> targets;
};

struct PlanComponent {
    const TypeInfo* type = nullptr;
    PlanNode* node = nullptr;
    bool generated = false;  // made by a builder (the humanoid), found by type when built
    std::optional<bool> enabled;
    std::unique_ptr<Component> scratch;  // receives every write while the plan is checked
    std::vector<FieldWrite> writes;
    Component* real = nullptr;
};

struct PlanNode {
    std::string name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position;  // local
    std::optional<Vec3> rotation;  // local Euler, degrees
    std::optional<Vec3> scale;     // local
    std::optional<HumanoidBuild> humanoid;
    bool generated = false;  // made by the humanoid builder: only what the file sets is applied
    PlanNode* parent = nullptr;
    std::vector<std::unique_ptr<PlanNode>> children;
    std::vector<std::unique_ptr<PlanComponent>> components;
    GameObject* real = nullptr;
};

// Everything one load builds; the documents stay alive while the plan points into them.
struct Plan {
    std::vector<std::unique_ptr<Scope>> scopes;
    std::vector<std::unique_ptr<PlanNode>> roots;
    Scope* top = nullptr;
    std::vector<std::shared_ptr<const Json>> documents;
};

// "Player/skeleton/hips" from the plan's top.
std::string node_path(const PlanNode& node);

}  // namespace platform::scene_file
