#pragma once
// The plan of what build_humanoid makes. Internal to the scene-file loader.

#include "platform/humanoid/humanoid_builder.h"
#include "platform/scene_file/detail/scene_plan.h"

namespace platform::scene_file {

// Mirrors what build_humanoid makes ("skeleton" first, the bones, their meshes, and with a ragdoll
// their bodies, colliders and joints, then the Humanoid on the root), so paths and references reach
// bones before they exist. Keep it in step with humanoid_builder.cpp: the build pairs them by name
// and type and fails loudly when they differ.
void plan_skeleton(PlanNode& root, const HumanoidBuild& options);

}  // namespace platform::scene_file
