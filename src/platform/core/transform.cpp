/*
 * Stores each transform's pose relative to its parent and derives world values from the parent
 * chain. World setters convert into the parent's space before storing, and pose writes end in
 * mark_moved, which marks the subtree stale so that matrices are rebuilt on the next read. World
 * rotation and scale are walked up the chain instead of taken from the cached matrix. Hierarchy
 * changes keep parent_ and the sibling lists in step; a transform without a parent is listed in
 * the scene's roots_.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/rotation.h"

namespace platform {

Vec3 Transform::position() const {
    if (!parent_) return local_position_;
    return Vec3(parent_->local_to_world_matrix() * Vec4(local_position_, 1.0f));
}

void Transform::set_position(Vec3 world_position) {
    local_position_ =
        parent_ ? Vec3(parent_->world_to_local_matrix() * Vec4(world_position, 1.0f)) : world_position;
    mark_moved();
}

Quat Transform::rotation() const {
    Quat result = local_rotation_;
    // Ancestors multiply from the left, nearest first: 30 degrees about Y under a parent at 60
    // about Y gives 90.
    for (const Transform* t = parent_; t; t = t->parent_)
        result = t->local_rotation_ * result;
    return result;
}

void Transform::set_rotation(Quat world_rotation) {
    local_rotation_ =
        glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world_rotation : world_rotation);
    mark_moved();
}

void Transform::set_position_and_rotation(Vec3 world_position, Quat world_rotation) {
    set_position(world_position);
    set_rotation(world_rotation);
}

Vec3 Transform::euler_angles() const {
    return euler_from_quat(rotation());
}
void Transform::set_euler_angles(Vec3 degrees) {
    set_rotation(quat_from_euler(degrees));
}

// Multiplies per axis and ignores the rotations in between, so it is approximate for a rotated
// child under a non-uniformly scaled ancestor.
Vec3 Transform::lossy_scale() const {
    Vec3 result = local_scale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        result *= t->local_scale_;
    return result;
}

void Transform::set_local_rotation(Quat value) {
    local_rotation_ = glm::normalize(value);
    mark_moved();
}
Vec3 Transform::local_euler_angles() const {
    return euler_from_quat(local_rotation_);
}
void Transform::set_local_euler_angles(Vec3 degrees) {
    local_rotation_ = quat_from_euler(degrees);
    mark_moved();
}

Vec3 Transform::forward() const {
    return rotation() * Vec3(0, 0, 1);
}
Vec3 Transform::right() const {
    return rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::up() const {
    return rotation() * Vec3(0, 1, 0);
}

void Transform::rebuild_world_matrix() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and local
    // position (1, 0, 0), the point (1, 0, 0) lands at (3, 0, 0). The parent's getter rebuilds
    // stale ancestors on the way.
    const Mat4 local = glm::translate(Mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                       glm::scale(Mat4(1.0f), local_scale_);
    world_matrix_ = parent_ ? parent_->local_to_world_matrix() * local : local;
    world_stale_ = false;
}

void Transform::mark_moved() {
    // Counted before the early return, so a second move with no read in between still changes the
    // version.
    ++world_version_;
    if (world_stale_) return;
    world_stale_ = true;
    for (Transform* child : children_)
        child->mark_moved();
}

Mat4 Transform::world_to_local_matrix() const {
    return glm::inverse(local_to_world_matrix());
}

Vec3 Transform::transform_point(Vec3 local_point) const {
    return Vec3(local_to_world_matrix() * Vec4(local_point, 1.0f));
}
Vec3 Transform::inverse_transform_point(Vec3 world_point) const {
    return Vec3(world_to_local_matrix() * Vec4(world_point, 1.0f));
}
Vec3 Transform::transform_direction(Vec3 local_direction) const {
    return rotation() * local_direction;
}
Vec3 Transform::inverse_transform_direction(Vec3 world_direction) const {
    return glm::inverse(rotation()) * world_direction;
}

void Transform::look_at(Vec3 world_point, Vec3 world_up) {
    const Vec3 direction = world_point - position();
    // The length is squared, so 1e-10 stands for a distance of 0.00001.
    if (glm::dot(direction, direction) < 1e-10f) return;  // looking at itself keeps the rotation
    set_rotation(look_rotation(direction, world_up));
}

void Transform::look_at(const Transform& target, Vec3 world_up) {
    look_at(target.position(), world_up);
}

void Transform::rotate(Vec3 euler_degrees, Space relative_to) {
    const Quat turn = quat_from_euler(euler_degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // If right() is (0, 0, -1), a turn about X pivots on world -Z in self space, on world +X
    // otherwise.
    if (relative_to == Space::self) {
        local_rotation_ = glm::normalize(local_rotation_ * turn);
        mark_moved();
    } else {
        set_rotation(turn * rotation());
    }
}

void Transform::rotate(Vec3 axis, float degrees, Space relative_to) {
    const Quat turn = angle_axis(degrees, axis);
    if (relative_to == Space::self) {
        local_rotation_ = glm::normalize(local_rotation_ * turn);
        mark_moved();
    } else {
        set_rotation(turn * rotation());
    }
}

void Transform::translate(Vec3 offset, Space relative_to) {
    // A self offset is rotated but not scaled: (0, 0, 1) moves one world unit along forward() even
    // at scale 2.
    set_position(position() + (relative_to == Space::self ? rotation() * offset : offset));
}

// Must run while parent_ still names the old parent, which selects the list. The remaining
// siblings keep their order.
void Transform::detach_from_parent_list() {
    std::vector<Transform*>& list = parent_ ? parent_->children_ : game_object().scene().roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Transform::set_parent(Transform* new_parent, bool keep_world_pose) {
    if (new_parent == parent_) return;
    for (const Transform* t = new_parent; t; t = t->parent_) {
        if (t == this) return;  // would make a cycle
    }
    // Read before relinking, because these getters follow parent_.
    const Vec3 world_position = position();
    const Quat world_rotation = rotation();
    const Vec3 world_scale = lossy_scale();

    detach_from_parent_list();
    parent_ = new_parent;
    (new_parent ? new_parent->children_ : game_object().scene().roots_).push_back(this);
    mark_moved();

    if (keep_world_pose) {
        set_position(world_position);
        set_rotation(world_rotation);
        const Vec3 parent_scale = parent_ ? parent_->lossy_scale() : Vec3(1.0f);
        // Divides out the new parent's scale: world scale 6 under a parent scaled 2 stores 3.
        // Where the parent's axis is zero, the world value is stored undivided.
        set_local_scale(Vec3(parent_scale.x != 0.0f ? world_scale.x / parent_scale.x : world_scale.x,
                             parent_scale.y != 0.0f ? world_scale.y / parent_scale.y : world_scale.y,
                             parent_scale.z != 0.0f ? world_scale.z / parent_scale.z : world_scale.z));
    }
    // Comes last so that activation sees the new links and the pose set above. During a scene
    // build the change is only noted.
    Scene& scene = game_object().scene();
    if (scene.is_building()) {
        scene.note_build_change(game_object());
    } else {
        scene.engine().propagate_activation(game_object());
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

const Transform& Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::sibling_index() const {
    const std::vector<Transform*>& list = parent_ ? parent_->children_ : game_object().scene().roots();
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::set_sibling_index(int index) {
    std::vector<Transform*>& list = parent_ ? parent_->children_ : game_object().scene().roots_;
    // Removal comes first, so the index counts only the other siblings: moving A to 1 in A, B, C
    // leaves B, C and then gives B, A, C. Out-of-range values clamp to either end.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, this);
}

void Transform::set_as_last_sibling() {
    set_sibling_index(1 << 30);
}
void Transform::set_as_first_sibling() {
    set_sibling_index(0);
}

bool Transform::is_child_of(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// A name without a slash matches direct children only. A path can back up: for Arm/Hand, a second
// child named Arm is tried when the first has no Hand.
Transform* Transform::find(std::string_view name_or_path) const {
    const std::size_t slash = name_or_path.find('/');
    const std::string_view head = name_or_path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->game_object().name() != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* found = c->find(name_or_path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace platform
