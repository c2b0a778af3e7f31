#pragma once
// A scene owns its objects. Objects are made by code (scene builders, tests) or copied with
// instantiate(); lookups see only objects active in the hierarchy.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace platform {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }

    // A new object, active, at the origin, under `parent` (keeping the identity local pose).
    GameObject& create_object(std::string name, Transform* parent = nullptr);

    // While building, adding components and switching objects on runs no callbacks; end_build then
    // runs awake and on_enable for everything new that is active, in creation order, parents first.
    // Builds nest.
    void begin_build();
    void end_build();
    bool is_building() const { return build_depth_ > 0; }
    // An object that existed before the build changed during it (a component added or switched, the
    // object switched or moved to another parent): end_build settles its callbacks too.
    void note_build_change(GameObject& object);

    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t object_count() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // First object active in the hierarchy with exactly this tag / name, in creation order.
    GameObject* find_with_tag(std::string_view tag) const;
    void find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) const;
    GameObject* find(std::string_view name) const;
    template <class C>
    C* find_object_of_type() const {
        for (const auto& object : objects_) {
            if (!object->active_in_hierarchy() || object->is_pending_destroy()) continue;
            if (C* found = object->get_component<C>()) return found;
        }
        return nullptr;
    }

private:
    friend class Engine;
    friend class Transform;
    friend class GameObject;

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<GameObject*> built_objects_;  // created since the outermost begin_build
    std::vector<Ref<GameObject>> changed_in_build_;
    int build_depth_ = 0;
};

}  // namespace platform
