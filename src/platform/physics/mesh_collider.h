#pragma once
// A static triangle mesh (city blocks, road surfaces). Both faces of every triangle collide.
// Bad data (an index count that is not a multiple of 3, an index out of range) logs an error
// naming the object and builds an empty shape, so the rest of the scene still loads.
//
// Meant for static geometry and kinematic bodies; moving dynamic meshes do not collide with each other.

#include <vector>

#include "platform/physics/collider.h"

namespace platform {

class MeshCollider final : public Collider {
    BOROUGH_COMPONENT(MeshCollider)
public:
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // Replaces the mesh (local space) and rebuilds the shape.
    void set_mesh(std::vector<Vec3> vertices, std::vector<int> indices);

    ShapeDesc shape_desc() const override;

    static void declare(auto& t) {
        Collider::declare(t);
        t.field("vertices", &MeshCollider::vertices_);
        t.field("indices", &MeshCollider::indices_);
    }

private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform
