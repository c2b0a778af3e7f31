/*
 * Maps component names to type descriptions, so a loader holding only a string can find how to
 * make the type. The map copies each name but keeps just a pointer to the description, which must
 * therefore outlive the registry. Registration has to come before the lookups that depend on it,
 * since find only reports what has been added.
 */
#include "platform/scene_file/component_registry.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/humanoid/humanoid.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/physics/joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_rect.h"

namespace platform {

bool ComponentRegistry::add(const TypeInfo& type) {
    if (!type.create || type.name.empty()) return false;
    const auto found = types_.find(type.name);
    // Identity is the description's address, not its contents: the same object again counts as
    // success, a different one under a taken name is refused and the first stays.
    if (found != types_.end()) return found->second == &type;
    types_.emplace(type.name, &type);
    return true;
}

const TypeInfo* ComponentRegistry::find(std::string_view name) const {
    // The map's transparent comparison accepts the view directly, with no temporary string.
    const auto found = types_.find(name);
    return found == types_.end() ? nullptr : found->second;
}

std::vector<std::string_view> ComponentRegistry::names() const {
    std::vector<std::string_view> list;
    list.reserve(types_.size());
    // The views point into the map's keys, so they stay valid while the registry lives; later adds
    // do not move them.
    for (const auto& [name, type] : types_)
        list.push_back(name);
    return list;
}

// Call order matters only if two types share a name, when the first keeps it.
void register_platform_components(ComponentRegistry& registry) {
    registry.add<RigidBody>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<BoxCollider>();
    registry.add<MeshCollider>();
    registry.add<ConeTwistJoint>();
    registry.add<HingeJoint>();
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<MeshRenderer>();
    registry.add<ParticleEffect>();
    registry.add<AudioSource>();
    registry.add<Animator>();
    registry.add<Humanoid>();
    registry.add<NavMeshAgent>();
    registry.add<NavMeshObstacle>();
    registry.add<Canvas>();
    registry.add<UiRect>();
    registry.add<Image>();
    registry.add<Text>();
    registry.add<Button>();
    registry.add<PointerTrigger>();
    registry.add<TouchButton>();
    registry.add<TouchJoystick>();
}

}  // namespace platform
