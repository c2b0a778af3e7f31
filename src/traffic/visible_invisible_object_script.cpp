/*
 * Start walks the group's direct children once and records each one tagged as a prop that has a
 * body. A tagged collider entering the trigger switches the group on; its leaving restores the
 * loose props, then switches the group off. A body's kinematic flag is the marker: kinematic means
 * still in place, non-kinematic means knocked loose.
 */
#include "traffic/visible_invisible_object_script.h"

#include "platform/log/log.h"
#include "platform/physics/collider.h"

namespace traffic {

void visible_invisible_object_script::start() {
    platform::GameObject* group = dynamic_objects.get();
    if (!group) {
        platform::log("visible_invisible_object_script on " + name() + ": dynamic_objects is not set");
        return;
    }
    for (platform::Transform* child : group->transform().children()) {
        platform::GameObject& prop = child->game_object();
        if (!prop.compare_tag("props")) continue;
        auto* body = prop.get_component<platform::RigidBody>();
        if (!body) {
            // Without a body it can never be knocked loose, so there is nothing to put back.
            platform::log("visible_invisible_object_script on " + name() + ": prop " + prop.name() +
                          " has no rigid body");
            continue;
        }
        // The three lists share one index, so an entry must be added to all of them or to none.
        all_child.emplace_back(&prop);
        all_childs_rigid.emplace_back(body);
        all_child_tansform.push_back(child->local_position());
    }
}

void visible_invisible_object_script::on_trigger_enter(platform::Collider& other) {
    if (!other.compare_tag("dynamic_obj_player")) return;
    if (platform::GameObject* group = dynamic_objects.get()) group->set_active(true);
}

void visible_invisible_object_script::on_trigger_exit(platform::Collider& other) {
    if (!other.compare_tag("dynamic_obj_player")) return;
    platform::GameObject* group = dynamic_objects.get();
    if (!group) return;
    for (std::size_t i = 0; i < all_child.size(); ++i) {
        platform::GameObject* prop = all_child[i].get();
        platform::RigidBody* body = all_childs_rigid[i].get();
        // Props destroyed since start and props still in place are skipped.
        if (!prop || !body || body->is_kinematic()) continue;
        platform::Transform& t = prop->transform();
        // The parent is set first because the saved position is local to the group.
        t.set_parent(&group->transform(), false);
        t.set_local_position(all_child_tansform[i]);
        t.set_local_rotation(platform::k_identity);
        body->set_is_kinematic(true);
    }
    group->set_active(false);
}

}  // namespace traffic
