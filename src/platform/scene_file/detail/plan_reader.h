#pragma once
// Reads scene and prefab documents into a checked plan. Internal to the scene-file loader.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/layers.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/detail/scene_plan.h"

namespace platform::scene_file {

// Parsed prefab documents by name.
class PrefabSource {
public:
    virtual ~PrefabSource() = default;
    // The document of the named prefab; null with `error` set when it is missing or unreadable.
    virtual std::shared_ptr<const Json> prefab(std::string_view name, std::string& file,
                                               std::string& error) = 0;
};

class PlanReader {
public:
    // `known_tags` empty: any tag; else a tag outside it (and other than "Untagged") is an error.
    PlanReader(const ComponentRegistry& components, PrefabSource& prefabs, const LayerTable& layers,
               const std::vector<std::string>& known_tags)
        : components_(components), prefabs_(prefabs), layers_(layers), known_tags_(known_tags) {}

    // A scene ("objects") or prefab ("object") document; false with error() at the first fault.
    bool read_document(std::shared_ptr<const Json> document, const std::string& file, Plan& plan);
    // One instance of a prefab, as if a file held just {"prefab": name}.
    bool read_instance(std::string_view prefab_name, Plan& plan);
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<PlanNode> read_object(const Json& j, Scope& scope, PlanNode* parent, int depth);
    std::unique_ptr<PlanNode> read_prefab(const Json& j, Scope& scope, PlanNode* parent, int depth);
    bool read_common(const Json& j, PlanNode& node, Scope& scope);
    bool read_humanoid(const Json& j, PlanNode& node, Scope& scope);
    bool read_new_component(const Json& j, PlanNode& node, Scope& scope);
    bool read_component_change(const Json& j, PlanNode& node, Scope& scope);
    bool read_enabled_and_fields(const Json& j, PlanComponent& component, Scope& scope);
    bool apply_changes(const Json& j, PlanNode& node, Scope& scope, int depth);
    bool apply_overrides(const Json& list, PlanNode& node, Scope& scope, int depth);
    bool check_keys(const Json& j, std::initializer_list<std::string_view> allowed, const Scope& scope,
                    const PlanNode* node, std::string_view what);
    bool finish_scope(Scope& scope);
    bool fail(const Scope& scope, const PlanNode* node, const std::string& what);

    const ComponentRegistry& components_;
    PrefabSource& prefabs_;
    const LayerTable& layers_;
    const std::vector<std::string>& known_tags_;
    Plan* plan_ = nullptr;
    std::vector<std::string> prefab_stack_;  // prefabs being read, outermost first
    std::string error_;
};

}  // namespace platform::scene_file
