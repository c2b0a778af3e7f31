// Cost of one steady physics step of a small city through our physics layer (a whole engine frame with
// one step) against a bare Bullet world doing the same work: 301 static boxes, 40 capsule characters
// and 20 box cars (60 bodies, 361 colliders), every body pushed each step so all stay awake. Both sides
// are built and warmed outside the timing, run the same number of steps, and wrap each body's shape in
// a one-child compound as the layer does. Also reports the layer's own share (the step minus Bullet's
// stepSimulation inside it), heap calls per step and heap calls per query (malloc level, Bullet's
// allocator included).

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "counting_allocator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"

namespace {

// Passed both to the engine and to Bullet's stepSimulation, so the two worlds advance by the same
// slice of time.
constexpr float k_step = 0.02f;
constexpr int k_warm_steps = 50;
constexpr int k_measured_steps = 2000;
// The ground slab is added on top of these, which makes 301 static boxes; with 40 characters and
// 20 cars that gives 361 colliders.
constexpr int k_static_boxes = 300;
constexpr int k_characters = 40;
constexpr int k_cars = 20;

// Lays buildings on a grid of 20 columns by 15 rows, 12 units apart; i / 20 is integer division
// and gives the row. For i = 25 the column is 5 and the row 1, so x = 60 - 114 = -54 and z = 12 -
// 84 = -72. At y = 4 a box 8 high stands exactly on the ground's top face, y = 0.
platform::Vec3 building_position(int i) {
    return platform::Vec3(static_cast<float>(i % 20) * 12.0f - 114.0f, 4.0f,
                          static_cast<float>(i / 20) * 12.0f - 84.0f);
}
// The offsets differ from the buildings' by 6, half the grid spacing, so a character starts midway
// between columns and rows. The i % 3 term varies the start height between 1.5, 1.6 and 1.7, and
// the capsules drop a little before they rest.
platform::Vec3 character_position(int i) {
    return platform::Vec3(static_cast<float>(i % 10) * 12.0f - 108.0f, 1.5f + 0.1f * (i % 3),
                          static_cast<float>(i / 10) * 12.0f - 78.0f);
}
platform::Vec3 car_position(int i) {
    return platform::Vec3(static_cast<float>(i % 10) * 12.0f - 102.0f, 1.0f,
                          static_cast<float>(i / 10) * 24.0f - 72.0f);
}

// Sizes here are full extents, while BareWorld repeats the same city in Bullet's half extents. A
// change to a size, mass or count must be made in both, or the two timings stop being comparable.
void build_city(platform::Scene& scene) {
    platform::GameObject& ground = scene.create_object("ground");
    ground.transform().set_position(platform::Vec3(0, -0.5f, 0));
    ground.add_component<platform::BoxCollider>().set_size(platform::Vec3(400, 1, 400));
    for (int i = 0; i < k_static_boxes; ++i) {
        platform::GameObject& b = scene.create_object("building");
        b.transform().set_position(building_position(i));
        b.add_component<platform::BoxCollider>().set_size(platform::Vec3(6, 8, 6));
    }
    for (int i = 0; i < k_characters; ++i) {
        platform::GameObject& c = scene.create_object("character");
        c.transform().set_position(character_position(i));
        auto& capsule = c.add_component<platform::CapsuleCollider>();
        capsule.set_radius(0.4f);
        capsule.set_height(1.8f);
        auto& body = c.add_component<platform::RigidBody>();
        body.set_mass(70.0f);
        body.set_freeze_rotation(true);
    }
    for (int i = 0; i < k_cars; ++i) {
        platform::GameObject& c = scene.create_object("car");
        c.transform().set_position(car_position(i));
        c.add_component<platform::BoxCollider>().set_size(platform::Vec3(2, 1.4f, 4.5f));
        c.add_component<platform::RigidBody>().set_mass(1200.0f);
    }
}

// A unit vector in the ground plane that turns 0.01 radians per step: step 0 gives (0, 0, 1) and
// step 157 roughly (1, 0, 0). Its length stays 1, so the caller's factor is the whole force.
// Depending only on the step number, it gives both worlds the same sequence of pushes.
platform::Vec3 push(int step) {
    const float phase = static_cast<float>(step) * 0.01f;
    return platform::Vec3(std::sin(phase), 0, std::cos(phase));
}

struct LayerCity {
    // Declared before physics, which is built on it and so must also be destroyed first.
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    // Borrowed pointers to components owned by the loaded scene; loading another scene would leave
    // them dangling.
    std::vector<platform::RigidBody*> bodies;
    std::vector<float> force;  // per body: cars are pushed harder
    int step_index = 0;

    LayerCity() {
        engine.register_scene("city", build_city);
        engine.load_scene_now("city");
        // A limit of 1 s lies far above k_step, so the 0.02 s handed to the engine is not cut
        // short.
        engine.set_maximum_delta_time(1.0f);
        for (const auto& o : engine.scene().objects()) {
            // The ground and the buildings have no rigid body and are skipped, which leaves the 60
            // bodies to push. Both vectors grow together, so one index serves both.
            if (auto* body = o->get_component<platform::RigidBody>()) {
                bodies.push_back(body);
                // Depends on the object name given in build_city; a renamed car would silently get
                // the characters' 300.
                force.push_back(o->name() == "car" ? 4000.0f : 300.0f);
            }
        }
    }
    // Characters walk and cars drive, so bodies stay awake as in play.
    void step() {
        const platform::Vec3 direction = push(step_index++);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->add_force(direction * force[i]);
        engine.step(k_step);
    }
};

void our_layer(benchmark::State& state) {
    LayerCity city;
    for (int i = 0; i < k_warm_steps; ++i)
        city.step();
    // A copy, not a reference: the timings keep adding up as steps run, and subtracting this
    // snapshot removes the warm-up steps from the result.
    const platform::PhysicsWorld::StepTiming timing_before = city.physics.step_timing();
    const long long allocations_before = bench_support::allocation_count();
    for (auto _ : state)
        city.step();
    const double steps = static_cast<double>(state.iterations());
    const platform::PhysicsWorld::StepTiming& timing = city.physics.step_timing();
    const double simulation = timing.simulation_seconds - timing_before.simulation_seconds;
    const double whole_step = timing.step_seconds - timing_before.step_seconds;
    state.counters["bullet_us_per_step"] = simulation * 1e6 / steps;
    // With 0.5 s spent in whole steps and 0.4 s of it in Bullet over 2000 steps, Bullet gets 200
    // us per step and the layer 50.
    state.counters["layer_us_per_step"] = (whole_step - simulation) * 1e6 / steps;
    state.counters["allocs_per_step"] =
        static_cast<double>(bench_support::allocation_count() - allocations_before) / steps;
}

// Bullet keeps raw pointers and owns none of these objects, so the member order matters:
// destruction runs in reverse, and bodies go before the compounds they use, and compounds before
// their child shapes.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Shares its index with bodies, so each add_body call must be followed by one push here.
    std::vector<bool> is_car;

    BareWorld() {
        // Limits the per-step bounding box update to active objects; otherwise Bullet would also
        // recompute the 301 static boxes on each step.
        world.setForceUpdateAllAabbs(false);
        add_static(btVector3(200, 0.5f, 200), btVector3(0, -0.5f, 0));
        for (int i = 0; i < k_static_boxes; ++i) {
            const platform::Vec3 p = building_position(i);
            add_static(btVector3(3, 4, 3), btVector3(p.x, p.y, p.z));
        }
        for (int i = 0; i < k_characters; ++i) {
            const platform::Vec3 p = character_position(i);
            // Bullet's capsule height covers only the cylinder between the caps: 1.8 - 2 * 0.4 =
            // 1.0.
            btRigidBody& b =
                add_body(std::make_unique<btCapsuleShape>(0.4f, 1.0f), 70.0f, btVector3(p.x, p.y, p.z));
            b.setAngularFactor(btVector3(0, 0, 0));
            is_car.push_back(false);
        }
        for (int i = 0; i < k_cars; ++i) {
            const platform::Vec3 p = car_position(i);
            add_body(std::make_unique<btBoxShape>(btVector3(1, 0.7f, 2.25f)), 1200.0f,
                     btVector3(p.x, p.y, p.z));
            is_car.push_back(true);
        }
    }
    // The bodies and statics are destroyed before the world, whose own destructor walks the
    // objects still registered, so they have to be taken out first.
    ~BareWorld() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& s : statics)
            world.removeCollisionObject(s.get());
    }
    void add_static(btVector3 half, btVector3 at) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // A new collision object starts out active; marking it asleep is what lets the bounding
        // box update skip it.
        o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    // Takes ownership of the shape and returns a reference to the heap-allocated body, which stays
    // valid when the vector grows. The false argument leaves out the compound's bounding volume
    // tree, of no use with a single child.
    btRigidBody& add_body(std::unique_ptr<btCollisionShape> shape, float mass, btVector3 at) {
        auto compound = std::make_unique<btCompoundShape>(false);
        compound->addChildShape(btTransform::getIdentity(), shape.get());
        btVector3 inertia(0, 0, 0);
        compound->calculateLocalInertia(mass, inertia);
        // With no motion state, Bullet takes the starting pose from m_startWorldTransform. The raw
        // compound pointer stays good after the move below, since only the owner changes.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        shapes.push_back(std::move(shape));
        compounds.push_back(std::move(compound));
        auto b = std::make_unique<btRigidBody>(info);
        b->setSleepingThresholds(0.1f, 0.1f);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return *bodies.back();
    }
};

void bare_bullet(benchmark::State& state) {
    BareWorld bare;
    int step_index = 0;
    const auto step = [&] {
        const platform::Vec3 direction = push(step_index++);
        const btVector3 d(direction.x, direction.y, direction.z);
        for (std::size_t b = 0; b < bare.bodies.size(); ++b) {
            // Applying a force does not wake a sleeping body in Bullet, so it is activated first.
            bare.bodies[b]->activate();
            bare.bodies[b]->applyCentralForce(d * (bare.is_car[b] ? 4000.0f : 300.0f));
        }
        // Zero substeps makes Bullet take one step of exactly k_step, instead of dividing the time
        // into fixed 1/60 s steps and carrying a remainder over.
        bare.world.stepSimulation(k_step, 0);
    };
    for (int i = 0; i < k_warm_steps; ++i)
        step();
    const long long allocations_before = bench_support::allocation_count();
    for (auto _ : state)
        step();
    state.counters["allocs_per_step"] =
        static_cast<double>(bench_support::allocation_count() - allocations_before) /
        static_cast<double>(state.iterations());
}

// Heap allocations per query once warm (must be 0), with the query mix the game uses.
void query_allocations(benchmark::State& state) {
    platform::Engine engine;
    platform::PhysicsWorld physics(engine);
    engine.register_scene("city", build_city);
    engine.load_scene_now("city");
    for (int i = 0; i < 20; ++i)
        engine.step(k_step);
    // Results go into fixed buffers on the stack, so storing hits needs no heap of its own.
    std::array<platform::RaycastHit, 16> hits;
    std::array<platform::Collider*, 32> found{};
    platform::RaycastHit hit;
    const int kind = static_cast<int>(state.range(0));
    const auto run = [&](int i) {
        // Queries start from the 40 spawn points, not from where the bodies have since settled.
        const platform::Vec3 at = character_position(i % k_characters);
        switch (kind) {
            case 0:
                physics.raycast(at, platform::Vec3(0, -1, 0), platform::k_infinity, hit);
                break;
            case 1:
                physics.raycast(at + platform::Vec3(0, 0.5f, 0), platform::Vec3(1, 0, 0.3f), 50.0f, hit);
                break;
            case 2:
                physics.raycast_all(at, platform::Vec3(0, -1, 0), platform::k_infinity, hits);
                break;
            case 3:
                physics.sphere_cast(at, 0.3f, platform::Vec3(0, 1, 0), 2.0f, hit, std::nullopt,
                                    platform::QueryTriggers::ignore);
                break;
            case 4:
                physics.sphere_cast_all(at, 0.3f, platform::Vec3(0, 0, 1), 10.0f, hits);
                break;
            default:
                physics.overlap_sphere(at, 15.0f, found);
                break;
        }
    };
    // A hundred runs go through the 40 origins at least twice. The world is not stepped
    // afterwards, so the timed queries repeat ones already seen and need no larger lists.
    for (int i = 0; i < 100; ++i)
        run(i);  // warm the scratch lists
    const long long before = bench_support::allocation_count();
    long long queries = 0;
    int i = 0;
    for (auto _ : state) {
        run(i++);
        ++queries;
    }
    state.counters["allocs_per_query"] =
        static_cast<double>(bench_support::allocation_count() - before) / static_cast<double>(queries);
}

}  // namespace

// The fixed count keeps the library from choosing a different number of iterations for each side,
// which would average over different stretches of the turning push.
BENCHMARK(our_layer)->Unit(benchmark::kMicrosecond)->Iterations(k_measured_steps);
BENCHMARK(bare_bullet)->Unit(benchmark::kMicrosecond)->Iterations(k_measured_steps);
// 0 ground ray, 1 line-of-sight ray, 2 ray all, 3 headroom sphere cast, 4 sphere cast all, 5 overlap r 15.
BENCHMARK(query_allocations)->DenseRange(0, 5);

int main(int argc, char** argv) {
    // Has to come before the run, since it reads the benchmark flags, such as the filter, out of
    // argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
