#pragma once
// The unit primitives, built once on the CPU: box 1 m cube; plane 1 m square facing +Y; sphere 1 m
// across; capsule and cylinder 1 m across and 2 m tall along Y (matching the capsule collider's
// defaults). All centred on the origin. Triangles wind counter-clockwise as seen from outside on
// screen, which in the game's left-handed space means the geometric cross product points inwards.

#include <vector>

#include "platform/math/types.h"
#include "platform/render/mesh_renderer.h"

namespace frontend {

struct Vertex {
    platform::Vec3 position;
    platform::Vec3 normal;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
};

MeshData build_mesh(platform::PrimitiveMesh kind);
// A camera-facing quad from (-0.5, -0.5) to (0.5, 0.5) in x, y, for particles.
MeshData build_quad();

}  // namespace frontend
