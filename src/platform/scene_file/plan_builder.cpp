/*
 * Builds a checked plan into the scene in three passes over its roots: create makes the objects
 * and components, write fills in fields, and activate applies the active flags. Fields wait until
 * creation is complete because a reference may point to an object later in the file. References
 * are not looked up again; BuiltResolver replays the targets recorded during checking, in the same
 * order. A failure in either of the first two passes discards what was made, and the whole run
 * sits between begin_build and end_build.
 */
#include "platform/scene_file/detail/plan_builder.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/humanoid/humanoid_builder.h"
#include "platform/scene_file/detail/field_writer.h"

namespace platform::scene_file {
namespace {

// Replays the targets found while the plan was checked, now pointing at the built things.
class BuiltResolver final : public RefResolver {
public:
    // Keeps a reference to the list, which has to outlive the resolver. Counting starts at zero,
    // so each FieldWrite needs a resolver of its own.
    explicit BuiltResolver(const std::vector<RefTarget>& targets) : targets_(targets) {}
    // The JSON is ignored: the nth call takes the nth recorded target. This holds only while the
    // writer visits fields in the same order as it did during the check.
    bool resolve(const Json&, RefField& field, std::string& error) override {
        if (next_ >= targets_.size() || !targets_[next_].node->real) {
            error = "internal: reference targets out of step with the checked plan";
            return false;
        }
        const RefTarget& target = targets_[next_++];
        Object* object = nullptr;
        // One recorded target can stand for an object, its transform or a component; the kind of
        // field decides which is handed over.
        switch (field.target_kind()) {
            case RefTargetKind::game_object:
                object = target.node->real;
                break;
            case RefTargetKind::transform:
                object = &target.node->real->transform();
                break;
            case RefTargetKind::component:
                object = target.component ? target.component->real : nullptr;
                break;
        }
        if (!object || !field.set(object)) {
            error = "internal: a checked reference did not fit when built";
            return false;
        }
        return true;
    }

private:
    const std::vector<RefTarget>& targets_;
    std::size_t next_ = 0;
};

class Builder {
public:
    Builder(Scene& scene, std::string& error) : scene_(scene), error_(error) {}

    // Makes one node and then its children, parents first. Values the file did not set are left
    // alone, so an object keeps its defaults and a bone keeps the pose the humanoid builder gave
    // it.
    bool create(PlanNode& node, Transform* parent) {
        // Generated nodes were already built by an ancestor's humanoid step, and map_generated
        // filled in their real pointer.
        if (!node.generated) {
            node.real = &scene_.create_object(node.name, parent);
            made_.push_back(node.real);
        } else if (!node.real) {
            return fail(node, "internal: the humanoid builder made no \"" + node.name + "\"");
        } else if (node.real->name() != node.name) {
            node.real->set_name(node.name);
        }
        GameObject& object = *node.real;
        if (node.tag) object.set_tag(*node.tag);
        if (node.layer) object.set_layer(*node.layer);
        Transform& t = object.transform();
        if (node.position) t.set_local_position(*node.position);
        if (node.rotation) t.set_local_euler_angles(*node.rotation);
        if (node.scale) t.set_local_scale(*node.scale);
        if (node.humanoid) {
            build_humanoid(object, *node.humanoid);
            // Has to run before the recursion below, which expects generated children to have
            // their real pointers. It also precedes adding the file's own components, so a lookup
            // by type can't pick one of those instead.
            if (!map_generated(node)) return false;
        }
        for (auto& component : node.components) {
            if (component->generated) continue;
            component->real = &object.add_component_of_type(*component->type);
        }
        // A separate loop, so flags are applied once the object has its full set of components,
        // generated ones included.
        for (auto& component : node.components) {
            if (!component->enabled) continue;
            if (auto* behaviour = dynamic_cast<Behaviour*>(component->real))
                behaviour->set_enabled(*component->enabled);
        }
        for (auto& child : node.children) {
            if (!create(*child, &t)) return false;
        }
        return true;
    }

    // Writes run in the order they were read. For a prefab instance the prefab's own fields come
    // first and the placing file's changes after, so the latter win.
    bool write(PlanNode& node) {
        for (auto& component : node.components) {
            for (const FieldWrite& w : component->writes) {
                BuiltResolver resolver(w.targets);
                FieldWriter writer(resolver);
                if (!writer.write(*component->real, *w.fields)) return fail(node, writer.error());
            }
        }
        for (auto& child : node.children) {
            if (!write(*child)) return false;
        }
        return true;
    }

    // Children get their flags before their parent does. Nodes without an "active" key are left
    // alone.
    void activate(PlanNode& node) {
        for (auto& child : node.children)
            activate(*child);
        if (node.active) node.real->set_active(*node.active);
    }

    // After a loader fault: nothing made may wake. Switched off now, gone at the frame's end.
    void discard() {
        // The first pass switches off everything made here and destroys the objects that have no
        // parent.
        for (GameObject* object : made_) {
            object->set_active(false);
            if (!object->transform().parent()) destroy(*object);
        }
        // Catches objects whose parent is not going away, such as roots built under the caller's
        // parent. made_ lists parents before children, so a parent's fate is settled before its
        // children are tested.
        for (GameObject* object : made_) {
            if (object->transform().parent() &&
                !object->transform().parent()->game_object().is_pending_destroy())
                destroy(*object);
        }
    }

private:
    bool fail(const PlanNode& node, const std::string& what) {
        if (error_.empty()) error_ = node_path(node) + ": " + what;
        return false;
    }

    // Pairs the planned skeleton with the built one by names, and generated components by type.
    bool map_generated(PlanNode& node) {
        for (auto& component : node.components) {
            if (!component->generated) continue;
            for (const auto& real : node.real->components()) {
                // Types are compared by TypeInfo address, and the first match is taken.
                if (&real->type() == component->type) {
                    component->real = real.get();
                    break;
                }
            }
            if (!component->real) return fail(node, "internal: no generated " + component->type->name);
        }
        for (auto& child : node.children) {
            // Children written in the file don't exist yet; create makes them later.
            if (!child->generated) continue;
            for (Transform* t : node.real->transform().children()) {
                if (t->game_object().name() == child->name) {
                    child->real = &t->game_object();
                    break;
                }
            }
            if (!child->real) return fail(*child, "internal: the humanoid builder made no such object");
            if (!map_generated(*child)) return false;
        }
        return true;
    }

    Scene& scene_;
    std::string& error_;
    // Objects created here, in creation order, for discard. Skeleton objects are not listed, as
    // they hang below one that is.
    std::vector<GameObject*> made_;
};

}  // namespace

// Returns false with error set on failure. roots is appended to only on success, so the caller
// doesn't receive objects that are being discarded.
bool build_plan(Plan& plan, Scene& scene, Transform* parent, std::vector<GameObject*>& roots,
                std::string& error) {
    Builder builder(scene, error);
    scene.begin_build();
    bool ok = true;
    for (auto& root : plan.roots) {
        if (!(ok = builder.create(*root, parent))) break;
    }
    for (std::size_t i = 0; ok && i < plan.roots.size(); ++i)
        ok = builder.write(*plan.roots[i]);
    if (ok) {
        for (auto& root : plan.roots)
            builder.activate(*root);
        for (auto& root : plan.roots)
            roots.push_back(root->real);
    } else {
        builder.discard();
    }
    // Reached on success and failure alike, so begin_build is matched on both paths.
    scene.end_build();
    return ok;
}

}  // namespace platform::scene_file
