#pragma once
// Position, rotation and scale in a parent-child hierarchy. +Y up, +Z forward, +X right; Euler angles
// in degrees apply Z, then X, then Y, and read back in [0, 360) per axis.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace platform {

enum class Space { self, world };

class Transform final : public Component {
    BOROUGH_COMPONENT(Transform)
public:
    // World pose.
    Vec3 position() const;
    void set_position(Vec3 world_position);
    Quat rotation() const;
    void set_rotation(Quat world_rotation);
    void set_position_and_rotation(Vec3 world_position, Quat world_rotation);
    Vec3 euler_angles() const;
    void set_euler_angles(Vec3 degrees);
    Vec3 lossy_scale() const;

    // Pose relative to the parent.
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 value) {
        local_position_ = value;
        mark_moved();
    }
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quat value);
    Vec3 local_euler_angles() const;
    void set_local_euler_angles(Vec3 degrees);
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 value) {
        local_scale_ = value;
        mark_moved();
    }

    Vec3 forward() const;  // rotation * (0, 0, 1)
    Vec3 right() const;    // rotation * (1, 0, 0)
    Vec3 up() const;       // rotation * (0, 1, 0)

    // Cached: rebuilt only after this transform or an ancestor moved.
    const Mat4& local_to_world_matrix() const {
        if (world_stale_) rebuild_world_matrix();
        return world_matrix_;
    }
    Mat4 world_to_local_matrix() const;

    Vec3 transform_point(Vec3 local_point) const;
    Vec3 inverse_transform_point(Vec3 world_point) const;
    Vec3 transform_direction(Vec3 local_direction) const;          // rotation only
    Vec3 inverse_transform_direction(Vec3 world_direction) const;  // rotation only

    // Turns +Z towards `world_point` (pitch included). Looking at its own position keeps the rotation.
    void look_at(Vec3 world_point, Vec3 world_up = Vec3(0, 1, 0));
    void look_at(const Transform& target, Vec3 world_up = Vec3(0, 1, 0));
    void rotate(Vec3 euler_degrees, Space relative_to = Space::self);
    void rotate(Vec3 axis, float degrees, Space relative_to = Space::self);
    void translate(Vec3 offset, Space relative_to = Space::self);

    // Changes whenever the world pose may have changed (this transform's local pose, an ancestor's, or
    // the parent). Readers that keep a copy of the world pose compare it to skip unchanged objects.
    // Reading the version settles the cache, so the next move anywhere above is seen here (a stale
    // transform stops the stale-marking walk).
    std::uint64_t world_version() const {
        if (world_stale_) rebuild_world_matrix();
        return world_version_;
    }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; with keep_world_pose the world position, rotation and (approximately) scale stay.
    void set_parent(Transform* new_parent, bool keep_world_pose = true);
    Transform& root();
    const Transform& root() const;
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_last_sibling();
    void set_as_first_sibling();
    bool is_child_of(const Transform& ancestor) const;  // true for itself too
    // A descendant by name, or a path of names separated by '/'.
    Transform* find(std::string_view name_or_path) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void detach_from_parent_list();
    // The world pose of this transform and its subtree is stale. A transform whose cache is stale has
    // a stale subtree too, so the walk stops there.
    void mark_moved();
    void rebuild_world_matrix() const;

    // What a pose write touches (the local pose, the stale flag and the version) shares the first cache
    // lines: an animated crowd writes every bone each frame.
    Vec3 local_position_{0.0f};
    Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool world_stale_ = true;
    std::uint64_t world_version_ = 0;
    Vec3 local_scale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_matrix_{1.0f};
};

}  // namespace platform
