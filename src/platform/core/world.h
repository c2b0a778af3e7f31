#pragma once
// Scene-wide operations on the current engine: copies, destruction, lookups.

#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/math/types.h"

namespace platform {

// Deep copy of `original` and everything under it, with every component and declared field. References
// pointing inside the copied hierarchy are remapped to the copy; references outside are kept. The copy
// keeps the template's active flag, name, tag and layer. Without a pose it keeps the template's local
// pose under `parent` (or its world pose with no parent); a given pose is world, even with a parent.
// Awake and on_enable of an active copy run inside the call.
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

// The copy's component that corresponds to `component` of the template.
template <class C>
C& instantiate(const C& component, Vec3 position, Quat rotation, Transform* parent = nullptr);

// Destroys the object and its children at the end of the frame (after `delay` seconds of scaled time
// when given): on_disable, then gone; every Ref to them reads as null afterwards.
void destroy(GameObject& object, float delay_seconds = 0.0f);

GameObject* find_with_tag(std::string_view tag);
void find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out);
GameObject* find_object(std::string_view name);

namespace detail {
Component& corresponding_component(const GameObject& original_root, GameObject& copy_root,
                                   const Component& in_original);
}

template <class C>
C& instantiate(const C& component, Vec3 position, Quat rotation, Transform* parent) {
    const GameObject& original = component.game_object();
    GameObject& copy = instantiate(original, position, rotation, parent);
    return static_cast<C&>(detail::corresponding_component(original, copy, component));
}

}  // namespace platform
