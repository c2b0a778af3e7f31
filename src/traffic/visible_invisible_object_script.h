#pragma once
// A zone that shows a group of knockable props while the player's collider is inside it and, when
// that collider leaves, puts every knocked prop back where it started and hides the group again.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/types.h"
#include "platform/physics/rigid_body.h"

namespace traffic {

class visible_invisible_object_script : public platform::Behaviour {
    BOROUGH_COMPONENT(visible_invisible_object_script)
public:
    platform::Ref<platform::GameObject> dynamic_objects;  // the group of props
    // Parallel lists, one entry per prop: the object, its local position at start, its body.
    std::vector<platform::Ref<platform::GameObject>> all_child;
    std::vector<platform::Vec3> all_child_tansform;
    std::vector<platform::Ref<platform::RigidBody>> all_childs_rigid;

    void start() override;
    void on_trigger_enter(platform::Collider& other) override;
    void on_trigger_exit(platform::Collider& other) override;

    static void declare(auto& t) {
        t.field("dynamic_objects", &visible_invisible_object_script::dynamic_objects);
    }
};

}  // namespace traffic
