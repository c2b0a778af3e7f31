// Collider descriptions to Bullet shapes, in the collider's own space (its centre offset is applied by
// the caller's transform), sized by the object's lossy scale.

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/physics/detail/world_impl.h"

namespace platform::detail {
namespace {

// Bullet's default margin would round small boxes' corners and swallow boxes under 8 cm.
constexpr float k_box_margin = 0.01f;

// Runs before Bullet sees a mesh and stops at the first fault, logging it with the object's name.
// Both arrays are dereferenced unchecked, so the description must carry non-null pointers. A false
// result makes make_shape fall back to an empty compound.
bool mesh_is_valid(const Collider& collider, const ShapeDesc& desc) {
    const auto& vertices = *desc.vertices;
    const auto& indices = *desc.indices;
    const std::string where = "mesh collider on '" + collider.game_object().name() + "': ";
    if (indices.size() % 3 != 0) {
        log(where + "index count " + std::to_string(indices.size()) +
            " is not a multiple of 3; no shape built");
        return false;
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            // The size is made signed before the subtraction, so an empty vertex list prints 0..-1
            // instead of wrapping round. Such a list fails here on the first index, which is why
            // make_shape may call front() on the vertices.
            log(where + "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", outside 0.." +
                std::to_string(static_cast<long long>(vertices.size()) - 1) + "; no shape built");
            return false;
        }
    }
    // Vertices that no triangle uses are checked too.
    for (const Vec3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            log(where + "a vertex is not finite; no shape built");
            return false;
        }
    }
    return true;
}

}  // namespace

// Gathers the scalar inputs make_shape sizes from, with the same absolute scale, so a mirrored
// object gets the same key. Mesh arrays are not part of it: swapping them leaves the key equal.
ShapeKey shape_key_of(const Collider& collider) {
    const ShapeDesc desc = collider.shape_desc();
    return ShapeKey{desc.kind,   desc.radius,
                    desc.height, desc.direction,
                    desc.size,   glm::abs(const_cast<Collider&>(collider).transform().lossy_scale())};
}

std::unique_ptr<btCollisionShape> make_shape(const Collider& collider, ColliderRuntime& runtime) {
    const ShapeDesc desc = collider.shape_desc();
    const Vec3 scale = glm::abs(const_cast<Collider&>(collider).transform().lossy_scale());
    // An earlier mesh shape reads its triangles through this view, so it must not be queried once
    // this call begins.
    runtime.mesh.reset();
    std::unique_ptr<btCollisionShape> shape;
    switch (desc.kind) {
        case ShapeDesc::Kind::sphere: {
            // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
            // gives 1.5.
            const float s = std::max({scale.x, scale.y, scale.z});
            shape = std::make_unique<btSphereShape>(std::max(desc.radius * s, 0.0f));
            break;
        }
        case ShapeDesc::Kind::capsule: {
            const int axis = desc.direction;
            const float along = scale[axis];
            // The remainder picks the other two axes: for axis 1 they are 2 and 0.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::max(desc.radius * across, 0.0f);
            // Height includes both caps, while Bullet wants only the part between them: height 2
            // with radius 0.5 leaves 1. A height below the diameter leaves 0, a plain sphere.
            const float cylinder = std::max(desc.height * along - 2.0f * radius, 0.0f);
            if (axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (axis == 2) {
                shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            } else {
                shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            }
            break;
        }
        case ShapeDesc::Kind::box: {
            const Vec3 half = glm::max(desc.size * scale * 0.5f, Vec3(0.0f));
            auto box = std::make_unique<btBoxShape>(to_bt(half));
            // The margin may not exceed the thinnest half extent: a box 0.01 thick gets 0.005.
            box->setMargin(std::min(k_box_margin, std::min({half.x, half.y, half.z})));
            shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::mesh: {
            if (desc.indices->empty() || !mesh_is_valid(collider, desc)) {
                shape = std::make_unique<btCompoundShape>();  // collides with nothing
                break;
            }
            // The triangle view points into the collider's own arrays, which only change through set_mesh
            // (that rebuilds this shape).
            runtime.mesh = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(desc.indices->size() / 3), const_cast<int*>(desc.indices->data()),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(desc.vertices->size()),
                const_cast<btScalar*>(&desc.vertices->front().x), static_cast<int>(sizeof(Vec3)));
            auto mesh = std::make_unique<btBvhTriangleMeshShape>(runtime.mesh.get(), true);
            // Bullet stores this scale on the triangle view, so a view cannot be shared between
            // colliders of different scale.
            mesh->setLocalScaling(to_bt(scale));
            shape = std::move(mesh);
            break;
        }
    }
    // The queries get from a compound's child shape back to its collider through this pointer.
    shape->setUserPointer(const_cast<Collider*>(&collider));
    return shape;
}

}  // namespace platform::detail
