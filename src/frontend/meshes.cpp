/*
 * Generates the vertices and triangle indices of the unit shapes that the scene renderer uploads
 * once and draws many times. Flat faces come from add_quad and round ones from revolve, which
 * sweeps a profile around the Y axis. Both append to a shared MeshData and pass their triangles
 * through add_triangle, which settles the winding, so the shape builders need not care about
 * corner order.
 */
#include "frontend/meshes.h"

#include <cmath>

namespace frontend {
namespace {

using platform::Vec3;
constexpr float k_pi = 3.14159265358979f;

void add_triangle(MeshData& m, unsigned a, unsigned b, unsigned c) {
    // The three vertices must already be in the mesh, since the winding is decided from their
    // positions and normals. The summed normals stand for the outward side; a collapsed triangle,
    // as at a sphere's pole, has a zero cross product and keeps its order.
    const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    const Vec3 outward = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    // Left-handed: front faces have the cross product pointing into the solid.
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) > 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Here u and v are half edges, so the face is twice their length across. Each face gets four
// vertices of its own, which keeps the edges of a box hard: 24 vertices and 36 indices for six
// faces.
void add_quad(MeshData& m, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
    const auto base = static_cast<unsigned>(m.vertices.size());
    m.vertices.push_back({centre - u - v, normal});
    m.vertices.push_back({centre + u - v, normal});
    m.vertices.push_back({centre + u + v, normal});
    m.vertices.push_back({centre - u + v, normal});
    add_triangle(m, base, base + 1, base + 2);
    add_triangle(m, base, base + 2, base + 3);
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    add_quad(m, {h, 0, 0}, {0, h, 0}, {0, 0, h}, {1, 0, 0});
    add_quad(m, {-h, 0, 0}, {0, h, 0}, {0, 0, h}, {-1, 0, 0});
    add_quad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    add_quad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});
    add_quad(m, {0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
    add_quad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    return m;
}

// A surface of revolution about Y: `ring(t)` gives (radius, y, normal radial part, normal y) for
// t in [0, 1] from bottom to top.
template <class Profile>
void revolve(MeshData& m, int rings, int segments, Profile&& ring) {
    const auto base = static_cast<unsigned>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const auto [radius, y, nr, ny] = ring(static_cast<float>(r) / static_cast<float>(rings));
        // The last column repeats the first at the full turn, so the index i + 1 below needs no
        // wrap-around. Each row therefore holds segments + 1 vertices: 21 for 20 segments.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * k_pi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back(
                {Vec3(radius * c, y, radius * sn), glm::normalize(Vec3(nr * c, ny, nr * sn))});
        }
    }
    const auto row = static_cast<unsigned>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const unsigned i = base + static_cast<unsigned>(r) * row + static_cast<unsigned>(s);
            add_triangle(m, i, i + 1, i + row + 1);
            add_triangle(m, i, i + row + 1, i + row);
        }
    }
}

struct Ring {
    float radius, y, nr, ny;
};

MeshData sphere() {
    MeshData m;
    revolve(m, 12, 20, [](float t) {
        const float phi = k_pi * (t - 0.5f);
        return Ring{0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi) + 1e-6f};
    });
    return m;
}

MeshData capsule() {
    MeshData m;
    // Hemisphere, 0.5 m high, at each end of a 1 m cylinder: 2 m in all.
    revolve(m, 16, 20, [](float t) {
        const float phi = k_pi * (t - 0.5f);
        // The jump in y at t = 0.5 makes the straight side. With 16 rings, ring 7 lies at about
        // -0.598 and ring 8 at 0.5, and the single band between them spans the cylinder part.
        const float y = 0.5f * std::sin(phi) + (t < 0.5f ? -0.5f : 0.5f);
        return Ring{0.5f * std::cos(phi), y, std::cos(phi), std::sin(phi) + 1e-6f};
    });
    return m;
}

MeshData cylinder() {
    MeshData m;
    revolve(m, 1, 20, [](float t) { return Ring{0.5f, -1.0f + 2.0f * t, 1.0f, 0.0f}; });
    for (const float y : {-1.0f, 1.0f}) {
        const auto centre = static_cast<unsigned>(m.vertices.size());
        // The caps have vertices apart from the side's, because their normals point along Y. As y
        // is -1 or 1, it serves as both the height and the unit normal.
        m.vertices.push_back({Vec3(0, y, 0), Vec3(0, y, 0)});
        for (int s = 0; s <= 20; ++s) {
            const float a = 2.0f * k_pi * static_cast<float>(s) / 20.0f;
            m.vertices.push_back({Vec3(0.5f * std::cos(a), y, 0.5f * std::sin(a)), Vec3(0, y, 0)});
        }
        for (unsigned s = 0; s < 20; ++s)
            add_triangle(m, centre, centre + 1 + s, centre + 2 + s);
    }
    return m;
}

}  // namespace

MeshData build_mesh(platform::PrimitiveMesh kind) {
    switch (kind) {
        case platform::PrimitiveMesh::box:
            return box();
        case platform::PrimitiveMesh::plane: {
            MeshData m;
            add_quad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
            return m;
        }
        case platform::PrimitiveMesh::sphere:
            return sphere();
        case platform::PrimitiveMesh::capsule:
            return capsule();
        case platform::PrimitiveMesh::cylinder:
            return cylinder();
    }
    // A value outside the enum still gives a drawable mesh.
    return box();
}

MeshData build_quad() {
    MeshData m;
    add_quad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace frontend
