// The whole "first" city frame at quality preset 0 with the population running (logic, physics,
// navigation, animation and poses; headless), the player standing at the start, against a floor run
// in the same process: a bare physics-library world stepping the same bodies (every enabled collider
// of the scene at the moment measuring starts, bodies with their mass, kinematic flag and layer
// filtering, the same 0.02 s steps) plus the navigation library's crowd moving the same number of
// agents on the same mesh, each body pushed at its agent's velocity. Both are timed frame by frame,
// interleaved, over the same frames.
//
// Reported per setting: engine frame median and 99th percentile (us), the floor's median and p99,
// their ratio, heap calls per frame (malloc level, the physics library's allocator included), and the
// active pool members, bodies and agents the measured frames had. Settings: "preset0" (the city's
// pools: 10 pedestrians, 6 police and army, 10 traffic cars with their drivers; caps 10 and below 16) and
// "stress8" (pools, template copies, limits and caps eight times larger).
//
// The population needs time to come up: 90 s of game time before measuring (preset0), 300 s (stress8).

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "counting_allocator.h"
#include "platform/core/application.h"
#include "platform/math/random.h"
#include "platform/navigation/detail/nav_tile_cache.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/bullet_block_recycling.h"
#include "platform/physics/rigid_body.h"
#include "platform/storage/data_folder.h"
#include "populated_city.h"
#include "traffic/quality_presets.h"

namespace {

using platform::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int k_measured_frames = 1800;

btVector3 bt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
btTransform bt_pose(const platform::Transform& t) {
    const platform::Quat q = t.rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(t.position()));
}

// The bare libraries doing the population's physics and navigation work.
class Floor {
public:
    Floor(const platform::Scene& scene, const platform::PhysicsSettings& settings, dtNavMesh* mesh) {
        world_.setGravity(bt(settings.gravity));
        build_bodies(scene, settings);
        build_crowd(scene, mesh);
    }
    ~Floor() {
        for (auto& object : statics_)
            world_.removeCollisionObject(object.get());
        for (auto& body : bodies_)
            world_.removeRigidBody(body.get());
        if (crowd_) dtFreeCrowd(crowd_);
    }
    int bodies() const { return static_cast<int>(bodies_.size()); }
    int agents() const { return static_cast<int>(agent_ids_.size()); }

    void step(float seconds) {
        if (crowd_) {
            for (std::size_t i = 0; i < agent_ids_.size(); ++i) {
                const dtCrowdAgent* a = crowd_->getAgent(agent_ids_[i]);
                const Vec3 goal = heading_home_[i] ? homes_[i] : goals_[i];
                const float dx = a->npos[0] - goal.x, dz = a->npos[2] - goal.z;
                if (dx * dx + dz * dz < 0.25f || a->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                    heading_home_[i] = !heading_home_[i];
                    request(static_cast<int>(i));
                }
                if (btRigidBody* body = agent_bodies_[i]) {
                    const btVector3 v = body->getLinearVelocity();
                    body->setLinearVelocity(btVector3(a->vel[0], v.y(), a->vel[2]));
                    body->activate();
                }
            }
            crowd_->update(seconds, nullptr);
        }
        world_.stepSimulation(seconds, 4, 0.02f);
    }

private:
    void add_filtered(btCollisionObject& object, int layer, const platform::PhysicsSettings& settings,
                      bool body) {
        const int group = 1 << layer;
        const int mask = static_cast<int>(settings.collision_matrix[static_cast<std::size_t>(layer)]);
        if (body)
            world_.addRigidBody(static_cast<btRigidBody*>(&object), group, mask);
        else
            world_.addCollisionObject(&object, group, mask);
    }

    btCollisionShape* make_shape(const platform::Collider& collider) {
        const platform::ShapeDesc d = collider.shape_desc();
        std::unique_ptr<btCollisionShape> shape;
        switch (d.kind) {
            case platform::ShapeDesc::Kind::sphere:
                shape = std::make_unique<btSphereShape>(d.radius);
                break;
            case platform::ShapeDesc::Kind::capsule: {
                const float cylinder = std::max(0.0f, d.height - 2.0f * d.radius);
                if (d.direction == 0)
                    shape = std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
                else if (d.direction == 2)
                    shape = std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
                else
                    shape = std::make_unique<btCapsuleShape>(d.radius, cylinder);
                break;
            }
            case platform::ShapeDesc::Kind::box:
                shape = std::make_unique<btBoxShape>(bt(d.size * 0.5f));
                break;
            case platform::ShapeDesc::Kind::mesh: {
                if (!d.vertices || !d.indices || d.indices->size() < 3) return nullptr;
                auto array = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(d.indices->size() / 3), const_cast<int*>(d.indices->data()),
                    3 * sizeof(int), static_cast<int>(d.vertices->size()),
                    const_cast<float*>(&(*d.vertices)[0].x), sizeof(Vec3));
                shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
                meshes_.push_back(std::move(array));
                break;
            }
        }
        // Every shape sits in a one-child compound at its centre, as the engine's do.
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        btTransform local = btTransform::getIdentity();
        local.setOrigin(bt(d.center));
        compound->addChildShape(local, shape.get());
        shapes_.push_back(std::move(shape));
        btCollisionShape* out = compound.get();
        shapes_.push_back(std::move(compound));
        return out;
    }

    void build_bodies(const platform::Scene& scene, const platform::PhysicsSettings& settings) {
        for (const auto& object : scene.objects()) {
            if (!object->active_in_hierarchy()) continue;
            const auto* body = object->get_component<platform::RigidBody>();
            for (const auto& component : object->components()) {
                const auto* collider = dynamic_cast<const platform::Collider*>(component.get());
                if (!collider || !collider->enabled()) continue;
                btCollisionShape* shape = make_shape(*collider);
                if (!shape) continue;
                if (body && !collider->is_trigger()) {
                    const float mass = body->is_kinematic() ? 0.0f : body->mass();
                    btVector3 inertia(0, 0, 0);
                    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
                    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
                    info.m_startWorldTransform = bt_pose(object->transform());
                    auto rigid = std::make_unique<btRigidBody>(info);
                    if (body->is_kinematic()) {
                        rigid->setCollisionFlags(rigid->getCollisionFlags() |
                                                 btCollisionObject::CF_KINEMATIC_OBJECT);
                        rigid->setActivationState(DISABLE_DEACTIVATION);
                    } else {
                        rigid->setAngularFactor(0.0f);  // characters stand upright
                    }
                    add_filtered(*rigid, object->layer(), settings, true);
                    body_of_[object.get()] = rigid.get();
                    bodies_.push_back(std::move(rigid));
                } else {
                    auto still = std::make_unique<btCollisionObject>();
                    still->setCollisionShape(shape);
                    still->setWorldTransform(bt_pose(object->transform()));
                    if (collider->is_trigger())
                        still->setCollisionFlags(still->getCollisionFlags() |
                                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
                    add_filtered(*still, object->layer(), settings, false);
                    statics_.push_back(std::move(still));
                }
            }
        }
    }

    void request(int i) {
        const Vec3 goal = heading_home_[static_cast<std::size_t>(i)] ? homes_[static_cast<std::size_t>(i)]
                                                                     : goals_[static_cast<std::size_t>(i)];
        const float extents[3] = {2, 2, 2};
        dtPolyRef ref = 0;
        float nearest[3];
        crowd_->getNavMeshQuery()->findNearestPoly(&goal.x, extents, crowd_->getFilter(0), &ref, nearest);
        if (ref) crowd_->requestMoveTarget(agent_ids_[static_cast<std::size_t>(i)], ref, nearest);
    }

    void build_crowd(const platform::Scene& scene, dtNavMesh* mesh) {
        std::vector<const platform::NavMeshAgent*> agents;
        for (const auto& object : scene.objects()) {
            if (!object->active_in_hierarchy()) continue;
            const auto* agent = object->get_component<platform::NavMeshAgent>();
            if (agent && agent->enabled()) agents.push_back(agent);
        }
        if (!mesh || agents.empty()) return;
        crowd_ = dtAllocCrowd();
        crowd_->init(static_cast<int>(agents.size()), 0.6f, mesh);
        for (const platform::NavMeshAgent* agent : agents) {
            dtCrowdAgentParams params{};
            params.radius = agent->radius;
            params.height = agent->height;
            params.maxAcceleration = 8.0f;
            params.maxSpeed = std::max(0.5f, agent->speed);
            params.collisionQueryRange = params.radius * 12.0f;
            params.pathOptimizationRange = params.radius * 30.0f;
            params.updateFlags = DT_CROWD_ANTICIPATE_TURNS;  // no avoidance: the engine's agents have none
            const Vec3 at = agent->transform().position();
            const int id = crowd_->addAgent(&at.x, &params);
            if (id < 0) continue;
            agent_ids_.push_back(id);
            homes_.push_back(at);
            // Its own destination, or 20 m along the street when it stands.
            goals_.push_back(agent->has_destination() ? agent->destination() : at + Vec3(20.0f, 0.0f, 0.0f));
            heading_home_.push_back(false);
            const auto found = body_of_.find(&agent->game_object());
            agent_bodies_.push_back(found == body_of_.end() ? nullptr : found->second);
        }
        for (int i = 0; i < static_cast<int>(agent_ids_.size()); ++i)
            request(i);
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::map<const platform::GameObject*, btRigidBody*> body_of_;
    dtCrowd* crowd_ = nullptr;
    std::vector<int> agent_ids_;
    std::vector<Vec3> homes_, goals_;
    std::vector<bool> heading_home_;
    std::vector<btRigidBody*> agent_bodies_;
};

double percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const std::size_t at =
        std::min(samples.size() - 1, static_cast<std::size_t>(p * static_cast<double>(samples.size())));
    return samples[at];
}

void city_population_frame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    platform::set_data_folder(std::filesystem::temp_directory_path() / "borough_population_bench");
    traffic::clear_quality_preset_choice();
    platform::set_quality_level(0);
    content::CityPopulationOptions options;
    options.pool_scale = scale;
    bench_support::PopulatedCity city(options);
    platform::random_reseed(25);
    city.restart("first", "");
    // Preset 0's limits and radii, times the scale (the manager has not started yet).
    traffic::AI_Manager* manager = traffic::AI_Manager::ai_manager_singleton.get();
    const traffic::QualityPreset* great = traffic::quality_preset(0);
    if (!manager || !great) {
        state.SkipWithError("no population manager or no presets");
        return;
    }
    manager->cars = great->cars * scale;
    manager->human = great->human * scale;
    manager->radius_for_creating_ai_cars = great->radius_for_creating_ai_cars;
    manager->radius_for_creating_ai_humans = great->radius_for_creating_ai_humans;
    const int warm_frames = (scale > 1 ? 300 : 90) * 60;
    while (city.frame < warm_frames)
        city.step();

    Floor floor(city.engine.scene(), city.physics.settings(), city.navigation.tiles().mesh());
    for (int i = 0; i < 60; ++i)
        floor.step(1.0f / 60.0f);  // its crowd plans its first paths outside the timing
    // The floor's bare world draws on the same block recycler as the city's; top its spare stock up
    // again, as a scene does once it is ready, so the city's frames are not charged for the floor's.
    platform::detail::keep_spare_bullet_blocks();

    std::vector<double> engine_us, floor_us;
    engine_us.reserve(k_measured_frames);
    floor_us.reserve(k_measured_frames);
    long long allocations = 0;
    int least_active = 1 << 30, most_active = 0;
    // BOROUGH_TRACE_ALLOCATIONS=1 prints the stack of every counted heap call to stderr.
    const bool trace = std::getenv("BOROUGH_TRACE_ALLOCATIONS") != nullptr;
    for (auto _ : state) {
        for (int f = 0; f < k_measured_frames; ++f) {
            if (trace) bench_support::trace_allocations(true);
            const long long before = bench_support::allocation_count();
            const auto t0 = Clock::now();
            city.step();
            const auto t1 = Clock::now();
            allocations += bench_support::allocation_count() - before;
            if (trace) bench_support::trace_allocations(false);
            floor.step(1.0f / 60.0f);
            const auto t2 = Clock::now();
            engine_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            floor_us.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
            const int active = bench_support::active_pool_members(*manager);
            least_active = std::min(least_active, active);
            most_active = std::max(most_active, active);
        }
    }
    const double median = percentile(engine_us, 0.5), p99 = percentile(engine_us, 0.99);
    const double floor_median = percentile(floor_us, 0.5), floor_p99 = percentile(floor_us, 0.99);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["floor_median_us"] = floor_median;
    state.counters["floor_p99_us"] = floor_p99;
    state.counters["median_vs_floor"] = floor_median > 0.0 ? median / floor_median : 0.0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(engine_us.size());
    state.counters["active_min"] = least_active;
    state.counters["active_max"] = most_active;
    state.counters["floor_bodies"] = floor.bodies();
    state.counters["floor_agents"] = floor.agents();
    state.SetLabel(scale > 1 ? "stress8" : "preset0");
}

}  // namespace

BENCHMARK(city_population_frame)
    ->Arg(1)
    ->Arg(8)
    ->ArgName("scale")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
