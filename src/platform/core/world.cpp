/*
 * Copies object trees and forwards scene-wide calls to the engine. A copy is made in passes inside
 * one scene build: copy_tree creates objects and components while recording which copy belongs to
 * which original, then declared fields are copied and their references remapped, and then the root
 * is placed. Remapping waits for the full map because a field may point at something created later
 * in the walk. corresponding_component finds a match by position in the tree, so it relies on
 * copies keeping child and component order.
 */
#include "platform/core/world.h"

#include <unordered_map>

#include "platform/core/engine.h"

namespace platform {
namespace {

class CopyMap final : public RefRemap {
public:
    std::unordered_map<const Object*, Object*> pairs;
    Object* map(Object* source) const override {
        const auto found = pairs.find(source);
        return found == pairs.end() ? source : found->second;
    }
};

struct CopiedComponent {
    Component* source;
    Component* target;
};

GameObject& copy_tree(const GameObject& source, Transform* parent, Scene& scene, CopyMap& map,
                      std::vector<CopiedComponent>& copied) {
    GameObject& target = scene.create_object(source.name(), parent);
    target.set_tag(source.tag());
    target.set_layer(source.layer());
    target.set_active(source.active_self());
    const Transform& from = source.transform();
    Transform& to = target.transform();
    to.set_local_position(from.local_position());
    to.set_local_rotation(from.local_rotation());
    to.set_local_scale(from.local_scale());
    map.pairs[&source] = &target;
    map.pairs[&from] = &to;
    const auto& components = source.components();
    for (std::size_t i = 1; i < components.size(); ++i) {  // 0 is the transform
        const Component& original = *components[i];
        Component& made = target.add_component_of_type(original.type());
        if (auto* behaviour = dynamic_cast<Behaviour*>(&made)) {
            behaviour->set_enabled(static_cast<const Behaviour&>(original).enabled());
        }
        map.pairs[&original] = &made;
        // The cast is needed because copy_fields takes a mutable source for to_owner; the field's
        // assign function then reads it as const.
        copied.push_back({const_cast<Component*>(&original), &made});
    }
    for (const Transform* child : from.children())
        copy_tree(child->game_object(), &to, scene, map, copied);
    return target;
}

GameObject& instantiate_impl(const GameObject& original, Transform* parent, const Vec3* position,
                             const Quat* rotation) {
    Engine& e = engine();
    Scene& scene = e.scene();
    CopyMap map;
    std::vector<CopiedComponent> copied;
    scene.begin_build();
    // Built without a parent first, so a copy meant to go under part of the original does not add
    // to the tree being walked.
    GameObject& copy = copy_tree(original, nullptr, scene, map, copied);
    for (const CopiedComponent& pair : copied) {
        const TypeInfo& type = pair.source->type();
        type.copy_fields(*pair.source, *pair.target);
        type.remap_fields(*pair.target, map);
    }
    Transform& t = copy.transform();
    // Position and rotation arrive together or not at all, so testing one covers both. The old
    // world pose need not be kept, as the given one replaces it; the scale stays the template's
    // local one.
    if (position) {
        t.set_parent(parent, false);
        t.set_position(*position);
        t.set_rotation(*rotation);
    } else if (parent) {
        t.set_parent(parent, false);  // the template's local pose, now under the new parent
    } else {
        // With no parent, world values become the local ones: a template with local scale 2 under
        // a parent scaled 3 gives a copy scaled 6.
        t.set_position(original.transform().position());
        t.set_rotation(original.transform().rotation());
        t.set_local_scale(original.transform().lossy_scale());
    }
    scene.end_build();
    return copy;
}

}  // namespace

GameObject& instantiate(const GameObject& original, Transform* parent) {
    return instantiate_impl(original, parent, nullptr, nullptr);
}

GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return instantiate_impl(original, parent, &position, &rotation);
}

void destroy(GameObject& object, float delay_seconds) {
    // Goes through the object's own scene, while the lookups below use the current engine.
    object.scene().engine().destroy(object, delay_seconds);
}

GameObject* find_with_tag(std::string_view tag) {
    return engine().scene().find_with_tag(tag);
}
void find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) {
    engine().scene().find_all_with_tag(tag, out);
}
GameObject* find_object(std::string_view name) {
    return engine().scene().find(name);
}

namespace detail {
Component& corresponding_component(const GameObject& original_root, GameObject& copy_root,
                                   const Component& in_original) {
    // Walk the same path of child indices in both trees, then take the same component index.
    std::vector<int> path;
    // The component must belong to the original tree, since the climb ends only at its root.
    // Indices are gathered from the bottom up and read in reverse: child 2 of child 0 stores 2, 0
    // and descends through 0, then 2.
    for (const Transform* t = &in_original.transform(); t != &original_root.transform(); t = t->parent()) {
        path.push_back(t->sibling_index());
    }
    Transform* target = &copy_root.transform();
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        target = target->child(*it);
    const auto& source_components = in_original.game_object().components();
    for (std::size_t i = 0; i < source_components.size(); ++i) {
        if (source_components[i].get() == &in_original) return *target->game_object().components()[i];
    }
    return target->game_object().transform();
}
}  // namespace detail

}  // namespace platform
