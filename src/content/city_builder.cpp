/*
 * Turns a finished city plan into scene objects: ground, markings, sidewalks, buildings, trees,
 * lamps and traffic paths. Visible pieces are separate objects, while the solid shapes of
 * sidewalks, buildings with park features, and lamp posts are gathered into one mesh collider per
 * group. An emitter shared by the steps creates the objects and keeps the counts that are
 * returned. Navigation is built last, from the layout and plan rather than from the objects made
 * here.
 */
#include "content/city_builder.h"

#include <algorithm>
#include <string>

#include "content/city_navigation.h"
#include "content/project_settings.h"
#include "content/triangle_mesh.h"
#include "platform/core/engine.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_object.h"
#include "scene_utils/lightflicker.h"
#include "traffic/path_builder.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Vec3;
using platform::Vec4;

const Vec4 k_asphalt(0.23f, 0.23f, 0.25f, 1.0f);
const Vec4 k_pavement(0.63f, 0.61f, 0.58f, 1.0f);
const Vec4 k_lawn(0.30f, 0.50f, 0.24f, 1.0f);
const Vec4 k_paving(0.72f, 0.68f, 0.60f, 1.0f);
const Vec4 k_outskirts(0.36f, 0.45f, 0.30f, 1.0f);
const Vec4 k_marking(0.92f, 0.84f, 0.35f, 1.0f);
const Vec4 k_post(0.20f, 0.22f, 0.24f, 1.0f);
const Vec4 k_trunk(0.38f, 0.27f, 0.16f, 1.0f);
const Vec4 k_crown(0.20f, 0.42f, 0.18f, 1.0f);
constexpr float k_marking_width = 0.15f;
// Side of a lamp post's square collision box, wider than the 0.18 used for the drawn post.
constexpr float k_post_size = 0.3f;

// Creates objects and counts them in the caller's stats. It holds references only, so the scene
// and the stats must outlive it. Plain objects are not counted, and a collider or path node added
// without its help has to be counted by the caller.
class Emitter {
public:
    Emitter(platform::Scene& scene, CityBuildStats& stats) : scene_(scene), stats_(stats) {}

    GameObject& object(std::string name, platform::Transform* parent) {
        return scene_.create_object(std::move(name), parent);
    }

    // A drawn primitive filling `size` at `centre` (world; parents sit at the origin).
    GameObject& drawn(std::string name, platform::Transform* parent, platform::PrimitiveMesh mesh,
                      Vec3 centre, Vec3 scale, Vec4 colour, std::string texture = {}) {
        GameObject& o = platform::create_primitive_object(scene_, std::move(name), parent, mesh, centre,
                                                          scale, colour, std::move(texture));
        ++stats_.renderers;
        return o;
    }

    // Takes the mesh by value so that callers can move their gathered triangles in without a copy.
    // An empty mesh adds no component and leaves the count alone, which covers plans with no lamps
    // or no raised sidewalks.
    void mesh_collider(GameObject& o, TriangleMesh mesh) {
        if (mesh.indices.empty()) return;
        o.add_component<platform::MeshCollider>().set_mesh(std::move(mesh.vertices), std::move(mesh.indices));
        ++stats_.colliders;
    }

    CityBuildStats& stats() { return stats_; }

private:
    platform::Scene& scene_;
    CityBuildStats& stats_;
};

// A negative result from the project's layer table becomes layer 0, so the value can be given to
// set_layer as it is.
int layer(const char* name) {
    return std::max(0, project_layer(name));
}

void emit_ground(Emitter& e, const CityPlan& plan, platform::Transform* city) {
    // The plan runs from 0 to width and 0 to depth, with the origin at a corner, so the middle is
    // half of each.
    const Vec3 centre(plan.width * 0.5f, 0.0f, plan.depth * 0.5f);
    // Lies 5 cm below the road surface so the two never fight for the same pixels. It is only
    // drawn and has no collider, so nothing can stand on it beyond the ground box.
    e.drawn("Outskirts", city, platform::PrimitiveMesh::plane, centre - Vec3(0, 0.05f, 0),
            Vec3(plan.width * 4.0f, 1.0f, plan.depth * 4.0f), k_outskirts);
    // One box under the whole city: a single flat top with no seams for wheels to catch on.
    GameObject& ground = e.drawn("Ground", city, platform::PrimitiveMesh::box, centre - Vec3(0, 0.5f, 0),
                                 Vec3(plan.width + 2.0f, 1.0f, plan.depth + 2.0f), k_asphalt);
    // The box is 1 m thick and centred at -0.5, which puts its top exactly at y = 0, the level the
    // other heights are measured from. It reaches 1 m past the plan on every side.
    ground.set_layer(layer("Scenery"));
    ground.add_component<platform::BoxCollider>();
    ++e.stats().colliders;
}

void emit_markings(Emitter& e, const CityPlan& plan, platform::Transform* city) {
    // The lines are thin planes without colliders, so wheels do not feel them. Both heights must
    // stay above the ground's top at 0.
    GameObject& root = e.object("Road_markings", city);
    // The two directions sit at slightly different heights, so crossing lines never flicker.
    for (std::size_t i = 0; i < plan.street_x.size(); ++i)
        e.drawn("centre_line_x" + std::to_string(i), &root.transform(), platform::PrimitiveMesh::plane,
                Vec3(plan.street_x[i], 0.012f, plan.depth * 0.5f), Vec3(k_marking_width, 1.0f, plan.depth),
                k_marking);
    for (std::size_t j = 0; j < plan.street_z.size(); ++j)
        e.drawn("centre_line_z" + std::to_string(j), &root.transform(), platform::PrimitiveMesh::plane,
                Vec3(plan.width * 0.5f, 0.016f, plan.street_z[j]), Vec3(plan.width, 1.0f, k_marking_width),
                k_marking);
}

void emit_sidewalks(Emitter& e, const CityLayout& layout, const CityPlan& plan, platform::Transform* city) {
    GameObject& root = e.object("Sidewalks", city);
    root.set_layer(layer("Scenery"));
    const float h = layout.sidewalk_height;
    // A layout with flat sidewalks still draws a slab 1 cm high, which keeps the pavement visible
    // above the asphalt. Collision uses the true height h instead, so at 0 no box is added and
    // walkers stand on the ground.
    const float drawn_h = std::max(h, 0.01f);
    TriangleMesh slabs;
    for (const BlockPlan& block : plan.blocks) {
        const std::string cell = std::to_string(block.cell.column) + "_" + std::to_string(block.cell.row);
        const Rect& k = block.kerb;
        e.drawn("sidewalk_" + cell, &root.transform(), platform::PrimitiveMesh::box, k.centre(drawn_h * 0.5f),
                Vec3(k.width(), drawn_h, k.depth()), k_pavement);
        if (h > 0.0f) append_box(slabs, k.centre(h * 0.5f), Vec3(k.width(), h, k.depth()));
        // Built-up blocks keep bare pavement under their buildings; the other uses get a lawn, or
        // paving for a plaza.
        if (block.use == BlockUse::buildings || block.use == BlockUse::tower) continue;
        // The part of the block left inside the sidewalk strip.
        const Rect lot = k.inset(layout.sidewalk_width);
        // Raised 1 cm over the drawn slab to avoid flicker. It needs no collider, since the slab
        // below already spans the whole kerb rectangle.
        e.drawn("lawn_" + cell, &root.transform(), platform::PrimitiveMesh::plane,
                lot.centre(drawn_h + 0.01f), Vec3(lot.width(), 1.0f, lot.depth()),
                block.use == BlockUse::plaza ? k_paving : k_lawn);
    }
    // Set on the root, so a hit on any sidewalk reports this object and its Scenery layer, not the
    // block's own piece.
    e.mesh_collider(root, std::move(slabs));
}

void emit_solids(Emitter& e, const CityPlan& plan, platform::Transform* city) {
    GameObject& buildings = e.object("Buildings", city);
    buildings.set_tag("Buildings");
    // Gathers buildings, features and tree trunks alike. The collider goes on the Buildings
    // object, so a physics hit on a tree or a fountain also reports that object and its tag.
    TriangleMesh solid;
    for (std::size_t i = 0; i < plan.buildings.size(); ++i) {
        const BoxPlan& b = plan.buildings[i];
        GameObject& o =
            e.drawn("building_" + std::to_string(i), &buildings.transform(), platform::PrimitiveMesh::box,
                    b.centre, b.size, Vec4(b.colour, 1.0f), b.texture);
        o.set_tag("Buildings");
        append_box(solid, b.centre, b.size);
    }
    GameObject& features = e.object("Parks_and_landmarks", city);
    for (std::size_t i = 0; i < plan.features.size(); ++i) {
        const BoxPlan& f = plan.features[i];
        const bool round = f.size.x > 3.0f;  // wide features are basins, narrow ones columns
        // The cylinder mesh is two units tall, so its y scale is half the height: a basin 1 m high
        // gets 0.5. The box mesh takes the full size.
        e.drawn("feature_" + std::to_string(i), &features.transform(),
                round ? platform::PrimitiveMesh::cylinder : platform::PrimitiveMesh::box, f.centre,
                round ? Vec3(f.size.x, f.size.y * 0.5f, f.size.z) : f.size, Vec4(f.colour, 1.0f));
        // Round features get a box as well, so their collision is square and reaches past the
        // drawn circle at the corners.
        append_box(solid, f.centre, f.size);
    }
    for (std::size_t i = 0; i < plan.trees.size(); ++i) {
        const TreePlan& t = plan.trees[i];
        // Trunk and crown overlap so that no gap shows. For a 10 m tree the trunk is 4.5 m high
        // and the 6 m crown is centred at 6.9 m.
        const float trunk = t.height * 0.45f;
        e.drawn("trunk_" + std::to_string(i), &features.transform(), platform::PrimitiveMesh::cylinder,
                t.base + Vec3(0, trunk * 0.5f, 0), Vec3(0.4f, trunk * 0.5f, 0.4f), k_trunk);
        const float crown = t.height * 0.6f;
        e.drawn("crown_" + std::to_string(i), &features.transform(), platform::PrimitiveMesh::sphere,
                t.base + Vec3(0, trunk + crown * 0.4f, 0), Vec3(crown), k_crown);
        // Only the trunk is solid, in a box a little wider than it is drawn; the crown can be
        // passed through.
        append_box(solid, t.base + Vec3(0, trunk * 0.5f, 0), Vec3(0.5f, trunk, 0.5f));
    }
    e.mesh_collider(buildings, std::move(solid));
}

void emit_lamps(Emitter& e, const CityLayout& layout, const CityPlan& plan, platform::Transform* city) {
    GameObject& root = e.object("Street_lamps", city);
    root.set_layer(layer("Scenery"));
    const LampDesc& desc = layout.lamps;
    TriangleMesh posts;
    for (std::size_t i = 0; i < plan.lamps.size(); ++i) {
        const Vec3 base = plan.lamps[i].base;
        GameObject& lamp = e.object("lamp_" + std::to_string(i), &root.transform());
        lamp.transform().set_position(base);
        e.drawn("post", &lamp.transform(), platform::PrimitiveMesh::cylinder,
                base + Vec3(0, desc.height * 0.5f, 0), Vec3(0.18f, desc.height * 0.5f, 0.18f), k_post);
        GameObject& head = e.drawn("head", &lamp.transform(), platform::PrimitiveMesh::sphere,
                                   base + Vec3(0, desc.height, 0), Vec3(0.5f), Vec4(desc.colour, 1.0f));
        auto& light = head.add_component<platform::Light>();
        light.kind = platform::Light::Kind::point;
        light.colour = desc.colour;
        light.range = desc.range;
        // Starts at the low end of the range that the flicker component is given below.
        light.intensity = desc.min_intensity;
        auto& flicker = head.add_component<scene_utils::Lightflicker>();
        flicker.minFlickerIntensity = desc.min_intensity;
        flicker.maxFlickerIntensity = desc.max_intensity;
        // Added to one shared mesh, so a street full of lamps costs a single collider. The lamp
        // heads are left out of it.
        append_box(posts, base + Vec3(0, desc.height * 0.5f, 0), Vec3(k_post_size, desc.height, k_post_size));
    }
    e.mesh_collider(root, std::move(posts));
}

void emit_paths(Emitter& e, platform::Scene& scene, const CityPlan& plan) {
    // Has no parent, so the paths stand beside the City object in the scene and not under it.
    GameObject& root = e.object("Paths", nullptr);
    for (const RingPlan& ring : plan.rings) {
        // Made afresh for each ring, so no layer or colour carries over from the one before.
        traffic::PathNodeLayout node_layout;
        node_layout.trigger_radius = k_node_trigger_radius;
        // The layer is what separates the two driving directions and the walkers' rings; the
        // colour only affects how the lines are drawn. A new path kind needs its own case here, or
        // its nodes keep the default layer.
        switch (ring.kind) {
            case PathKind::car_forward:
                node_layout.layer = layer("CarPathFwd");
                node_layout.line_color = Vec4(0.2f, 0.9f, 0.3f, 1.0f);
                break;
            case PathKind::car_backward:
                node_layout.layer = layer("CarPathBwd");
                node_layout.line_color = Vec4(0.9f, 0.3f, 0.2f, 1.0f);
                break;
            case PathKind::walk:
                node_layout.layer = layer("HumanPath");
                node_layout.line_color = Vec4(0.3f, 0.5f, 1.0f, 1.0f);
                break;
        }
        traffic::build_path(scene, ring.name, ring.nodes, node_layout, &root.transform());
        e.stats().nodes += static_cast<int>(ring.nodes.size());
    }
}

}  // namespace

CityBuildStats build_city(platform::Scene& scene, const CityLayout& layout, const CityPlan& plan) {
    CityBuildStats stats;
    Emitter e(scene, stats);
    // Every object is created between begin_build and end_build, so an early return added in
    // between would leave the scene in its building state.
    scene.begin_build();
    GameObject& city = e.object("City", nullptr);
    emit_ground(e, plan, &city.transform());
    emit_markings(e, plan, &city.transform());
    emit_sidewalks(e, layout, plan, &city.transform());
    emit_solids(e, plan, &city.transform());
    emit_lamps(e, layout, plan, &city.transform());
    emit_paths(e, scene, plan);
    scene.end_build();
    // An engine without a navigation system still gets the full city, and navigation_built keeps
    // its initial value. The walkable geometry is worked out from the layout and plan, so these
    // must be the same ones the objects were made from.
    if (auto* navigation = scene.engine().find_system<platform::NavigationWorld>())
        stats.navigation_built = navigation->build(city_walkable_geometry(layout, plan));
    return stats;
}

}  // namespace content
