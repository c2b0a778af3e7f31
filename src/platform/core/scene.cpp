/*
 * Creates and owns a scene's objects, finds them by tag or name, and groups changes into builds.
 * Outside a build, create_object activates the new object within the call. Inside one, new and
 * changed objects collect in two lists that the outermost end_build hands to the engine. Lookups
 * skip objects that are inactive in the hierarchy or pending destruction.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

// Objects are destroyed children first so no transform outlives the parent it points at.
Scene::~Scene() {
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        it->reset();
}

GameObject& Scene::create_object(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    roots_.push_back(&object.transform());
    if (is_building()) {
        built_objects_.push_back(&object);
        if (parent) object.transform().set_parent(parent, false);
        return object;
    }
    if (parent) {
        object.transform().set_parent(parent, false);  // activates through the parent's state
    } else {
        engine_->propagate_activation(object);
    }
    return object;
}

void Scene::begin_build() {
    ++build_depth_;
}

void Scene::end_build() {
    if (build_depth_ == 0) return;
    // With two nested builds the inner call lowers the depth to 1 and returns; the outer one
    // reaches 0 and settles both.
    if (--build_depth_ > 0) return;
    std::vector<GameObject*> created;
    // Swapping empties the member lists before finish_build runs, so a build begun during that
    // call collects into fresh lists.
    created.swap(built_objects_);
    std::vector<Ref<GameObject>> changed;
    changed.swap(changed_in_build_);
    engine_->finish_build(*this, created, changed);
}

void Scene::note_build_change(GameObject& object) {
    // Held as a Ref because the object may be destroyed before the build ends, and then reads as
    // null. An object switched twice is listed twice.
    changed_in_build_.push_back(Ref<GameObject>(&object));
}

GameObject* Scene::find_with_tag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (object->active_in_hierarchy() && !object->is_pending_destroy() && object->compare_tag(tag)) {
            return object.get();
        }
    }
    return nullptr;
}

// Appends to `out` without clearing it, so a caller reusing the vector must empty it first.
void Scene::find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (const auto& object : objects_) {
        if (object->active_in_hierarchy() && !object->is_pending_destroy() && object->compare_tag(tag)) {
            out.push_back(object.get());
        }
    }
}

GameObject* Scene::find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->active_in_hierarchy() && !object->is_pending_destroy() && object->name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

}  // namespace platform
