/*
 * Collects level geometry as one triangle soup: a vertex list, three indices per triangle and one
 * area number per triangle. Each adder appends and shifts its indices past the vertices already
 * held, so sources can be combined in any order. Scene gathering filters colliders first, then
 * bakes the accepted ones into world space through their transforms. Validation runs over the
 * finished lists and reports the first problem as text.
 */
#include "platform/navigation/nav_mesh_input.h"

#include <array>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/box_triangles.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"

namespace platform {

void NavMeshInput::clear() {
    vertices.clear();
    indices.clear();
    areas.clear();
}

void NavMeshInput::add_triangles(const std::vector<Vec3>& more_vertices, const std::vector<int>& more_indices,
                                 int area) {
    // Must be read before the insert: with 4 vertices already held, an incoming index 2 becomes 6.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), more_vertices.begin(), more_vertices.end());
    for (int index : more_indices)
        indices.push_back(base + index);
    areas.insert(areas.end(), more_indices.size() / 3, static_cast<std::uint8_t>(area));
}

// The floor is level at a.y; b.y is ignored. From a (0,0,0) to b (2,0,3) the winding gives an
// upward normal, while reversing just one of the X or Z directions turns the triangles face down.
void NavMeshInput::add_floor(Vec3 a, Vec3 b, int area) {
    const float y = a.y;
    add_triangles({Vec3(a.x, y, a.z), Vec3(a.x, y, b.z), Vec3(b.x, y, b.z), Vec3(b.x, y, a.z)},
                  {0, 1, 2, 0, 2, 3}, area);
}

// Returns an empty string when the lists are consistent, which includes lists with nothing in
// them.
std::string validate(const NavMeshInput& input) {
    if (input.indices.size() % 3 != 0)
        return "index count " + std::to_string(input.indices.size()) + " is not a multiple of 3";
    if (input.areas.size() != input.indices.size() / 3)
        return "area count " + std::to_string(input.areas.size()) + " differs from triangle count " +
               std::to_string(input.indices.size() / 3);
    const auto vertex_count = static_cast<long long>(input.vertices.size());
    for (std::size_t i = 0; i < input.indices.size(); ++i) {
        if (input.indices[i] < 0 || input.indices[i] >= vertex_count)
            return "index " + std::to_string(i) + " (" + std::to_string(input.indices[i]) +
                   ") is outside the " + std::to_string(vertex_count) + " vertices";
    }
    for (std::size_t i = 0; i < input.vertices.size(); ++i) {
        const Vec3 v = input.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "vertex " + std::to_string(i) + " is not finite";
    }
    for (std::size_t i = 0; i < input.areas.size(); ++i) {
        if (input.areas[i] >= k_nav_area_count)
            return "triangle " + std::to_string(i) + " has area " + std::to_string(input.areas[i]) +
                   " (areas are 0.." + std::to_string(k_nav_area_count - 1) + ")";
    }
    return {};
}

namespace {

void add_box(const BoxCollider& box, int area, NavMeshInput& out) {
    const Transform& t = box.transform();
    const Vec3 half = box.size() * 0.5f;
    const int base = static_cast<int>(out.vertices.size());
    // The corner numbering has to match the one k_box_side_triangles indexes. Centre and half size
    // are local, so the transform applies the object's scale and rotation to them.
    for (int i = 0; i < 8; ++i)
        out.vertices.push_back(t.transform_point(box.center() + half * box_corner_sign(i)));
    for (int index : k_box_side_triangles)
        out.indices.push_back(base + index);
    out.areas.insert(out.areas.end(), k_box_side_triangles.size() / 3, static_cast<std::uint8_t>(area));
}

void add_mesh(const MeshCollider& mesh, int area, NavMeshInput& out) {
    const Transform& t = mesh.transform();
    const auto& vertices = mesh.vertices();
    const auto& indices = mesh.indices();
    // A collider with bad data builds an empty physics shape (and logged that); it adds nothing here.
    if (indices.size() % 3 != 0) return;
    // Checked in full before anything is written, so a rejected mesh leaves `out` untouched. Once
    // shifted by the base, a bad index could land on another collider's vertices and pass
    // validation.
    for (int index : indices) {
        if (index < 0 || index >= static_cast<int>(vertices.size())) return;
    }
    const int base = static_cast<int>(out.vertices.size());
    for (const Vec3& v : vertices)
        out.vertices.push_back(t.transform_point(v));
    for (int index : indices)
        out.indices.push_back(base + index);
    out.areas.insert(out.areas.end(), indices.size() / 3, static_cast<std::uint8_t>(area));
}

bool is_static_solid(const Collider& collider, LayerMask layers) {
    if (!collider.is_active_and_enabled() || collider.is_trigger()) return false;
    const GameObject& object = collider.game_object();
    if (object.is_pending_destroy()) return false;
    if ((layers & (LayerMask{1} << object.layer())) == 0) return false;
    // A body found by this lookup rules the collider out even when kinematic, since it may move
    // after the mesh is built.
    return object.get_component_in_parent<RigidBody>() == nullptr;
}

}  // namespace

// Appends to `out` without clearing it and returns the number of colliders that passed the filter,
// not triangles. Each box or mesh on an object counts separately; other collider shapes are passed
// over.
int gather_static_geometry(const Scene& scene, LayerMask layers, int area, NavMeshInput& out) {
    int added = 0;
    for (const auto& object : scene.objects()) {
        for (const auto& component : object->components()) {
            if (const auto* box = dynamic_cast<const BoxCollider*>(component.get())) {
                if (!is_static_solid(*box, layers)) continue;
                add_box(*box, area, out);
                ++added;
            } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(component.get())) {
                if (!is_static_solid(*mesh, layers)) continue;
                add_mesh(*mesh, area, out);
                ++added;
            }
        }
    }
    return added;
}

}  // namespace platform
