#pragma once
// A scene object: name, exactly one tag, one layer (0..31), an active flag and components, the first
// of which is always its Transform.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace platform {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer);

    // The object's own flag ("is shown").
    bool active_self() const { return active_self_; }
    // Whether it and every ancestor are active ("active in the scene").
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Runs on_disable / on_enable (and first-time awake) of every affected component inside the call.
    void set_active(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    bool is_pending_destroy() const { return pending_destroy_; }
    // Increases with each object the engine creates: the order of the scene's object list.
    std::uint64_t creation_sequence() const { return creation_sequence_; }

    // Adds a component; on an object active in the hierarchy its awake and on_enable run at once
    // (unless the scene is being built, when they run as the build completes).
    template <class C, class... Args>
    C& add_component(Args&&... args) {
        auto component = std::make_unique<C>(std::forward<Args>(args)...);
        C& ref = *component;
        attach_component(std::move(component));
        return ref;
    }
    Component& add_component_of_type(const TypeInfo& type);

    template <class C>
    C* get_component() const {
        for (const auto& component : components_) {
            if (auto* typed = dynamic_cast<C*>(component.get())) return typed;
        }
        return nullptr;
    }
    template <class C>
    void get_components(std::vector<C*>& out) const {
        for (const auto& component : components_) {
            if (auto* typed = dynamic_cast<C*>(component.get())) out.push_back(typed);
        }
    }
    // Self first, then descendants depth first; inactive objects skipped unless asked for.
    template <class C>
    C* get_component_in_children(bool include_inactive = false) const;
    template <class C>
    void get_components_in_children(std::vector<C*>& out, bool include_inactive = false) const;
    // Self, then each ancestor in turn.
    template <class C>
    C* get_component_in_parent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    void attach_component(std::unique_ptr<Component> component);
    void refresh_active_in_hierarchy();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool pending_destroy_ = false;
    bool torn_down_ = false;
    std::uint64_t creation_sequence_ = 0;  // destroyed; freed when the destruction batch ends
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class C>
C* GameObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (C* own = get_component<C>()) return own;
    for (Transform* child : transform_->children()) {
        if (C* found = child->game_object().get_component_in_children<C>(include_inactive)) return found;
    }
    return nullptr;
}

template <class C>
void GameObject::get_components_in_children(std::vector<C*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    get_components<C>(out);
    for (Transform* child : transform_->children()) {
        child->game_object().get_components_in_children<C>(out, include_inactive);
    }
}

template <class C>
C* GameObject::get_component_in_parent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (C* found = t->game_object().get_component<C>()) return found;
    }
    return nullptr;
}

template <class C>
C* Component::get_component() const {
    return game_object_->get_component<C>();
}
template <class C>
C* Component::get_component_in_parent() const {
    return game_object_->get_component_in_parent<C>();
}
template <class C>
C* Component::get_component_in_children(bool include_inactive) const {
    return game_object_->get_component_in_children<C>(include_inactive);
}

}  // namespace platform
