/*
 * Lays out the base of a test scene: a one-floor navigation mesh if the engine has a navigation
 * system, then a ground box and a directional light, leaving the scene's build open on return.
 */
#include "player/flat_yard.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/light.h"
#include "platform/render/primitive_object.h"

namespace player {

using platform::Vec3;

void begin_flat_yard(platform::Scene& scene, std::string_view name, float half_width,
                     platform::Vec4 ground_colour) {
    if (auto* navigation = scene.engine().find_system<platform::NavigationWorld>()) {
        platform::NavMeshInput input;
        input.add_floor(Vec3(-half_width, 0.0f, -half_width), Vec3(half_width, 0.0f, half_width), 0);
        // A failed build is only logged, and the ground and sun are still made.
        if (!navigation->build(input))
            platform::log_warning(std::string(name) + ": the navigation mesh did not build");
    }
    scene.begin_build();
    // Centred at y = -0.5 and 1 high, the box has its top at y = 0, level with the navigation
    // floor; a half_width of 30 gives 60 by 60.
    platform::GameObject& ground = platform::create_primitive_object(
        scene, "Ground", nullptr, platform::PrimitiveMesh::box, Vec3(0.0f, -0.5f, 0.0f),
        Vec3(2.0f * half_width, 1.0f, 2.0f * half_width), ground_colour);
    ground.add_component<platform::BoxCollider>();
    platform::GameObject& sun = scene.create_object("Sun");
    sun.transform().set_euler_angles(Vec3(50.0f, 30.0f, 0.0f));
    sun.add_component<platform::Light>().kind = platform::Light::Kind::directional;
}

}  // namespace player
