/*
 * Builds a scene object around its Transform and reports later changes to the engine of its scene.
 * Layer changes and new components are reported at once, while a changed active flag is only noted
 * if the scene is being built. The cached hierarchy flag starts false and is recomputed in
 * refresh_active_in_hierarchy.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace platform {

namespace {
std::uint64_t next_creation_sequence = 1;
}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), creation_sequence_(next_creation_sequence++) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    // Linked by hand because the Transform skips attach_component, so the engine gets no attach
    // call for it.
    transform->game_object_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::set_layer(int layer) {
    if (layer < 0 || layer >= k_layer_count || layer == layer_) return;
    layer_ = layer;
    scene_->engine().notify_layer_changed(*this);
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    if (scene_->is_building()) {  // end_build computes the hierarchy
        scene_->note_build_change(*this);
        return;
    }
    scene_->engine().propagate_activation(*this);
}

Component& GameObject::add_component_of_type(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.create();
    Component& ref = *component;
    attach_component(std::move(component));
    return ref;
}

void GameObject::attach_component(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.game_object_ = this;
    components_.push_back(std::move(component));
    scene_->engine().on_component_attached(ref);
}

// Reads the parent's cached flag instead of walking up, so a parent must be refreshed before its
// children.
void GameObject::refresh_active_in_hierarchy() {
    const Transform* parent = transform_->parent();
    active_in_hierarchy_ = active_self_ && (!parent || parent->game_object().active_in_hierarchy());
}

}  // namespace platform
