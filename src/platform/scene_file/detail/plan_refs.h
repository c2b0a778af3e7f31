#pragma once
// Paths and references over a plan. Internal to the scene-file loader.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene_file/detail/field_writer.h"
#include "platform/scene_file/detail/scene_plan.h"

namespace platform::scene_file {

// Finds the node a path names from `from` (relative) or the scope's roots (absolute).
// Null with `error` set when nothing or more than one object matches.
PlanNode* find_path(const Scope& scope, PlanNode* from, std::string_view path, std::string& error);

// Resolves references while the plan is checked: against plan nodes, type-checked on the scratch
// components, each target recorded for the build.
class PlanResolver final : public RefResolver {
public:
    PlanResolver(const Scope& scope, PlanNode& owner, std::vector<RefTarget>& targets);
    bool resolve(const Json& value, RefField& field, std::string& error) override;

private:
    const Scope& scope_;
    PlanNode& owner_;
    std::vector<RefTarget>& targets_;
};

}  // namespace platform::scene_file
