// Cost of stepping a small city through our physics layer against the bare Bullet world with the same
// bodies: 300 static boxes, 40 capsule characters and 20 box cars, 10 s of game time at 0.02 s steps.
// Also counts heap allocations per query (operator new and Bullet's own allocator).

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include "counting_allocator.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"

namespace {

void* counting_bullet_alloc(size_t size) {
    bench_support::count_allocation();
    return std::malloc(size);
}
void counting_bullet_free(void* p) {
    std::free(p);
}

constexpr float k_step = 0.02f;
constexpr int k_steps = 500;  // 10 s
constexpr int k_static_boxes = 300;
constexpr int k_characters = 40;
constexpr int k_cars = 20;

platform::Vec3 building_position(int i) {
    return platform::Vec3(static_cast<float>(i % 20) * 12.0f - 114.0f, 4.0f,
                          static_cast<float>(i / 20) * 12.0f - 84.0f);
}
platform::Vec3 character_position(int i) {
    return platform::Vec3(static_cast<float>(i % 10) * 12.0f - 108.0f, 1.5f + 0.1f * (i % 3),
                          static_cast<float>(i / 10) * 12.0f - 78.0f);
}
platform::Vec3 car_position(int i) {
    return platform::Vec3(static_cast<float>(i % 10) * 12.0f - 102.0f, 1.0f,
                          static_cast<float>(i / 10) * 24.0f - 72.0f);
}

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

// Characters walk and cars drive, so bodies stay awake as in play.
void drive(platform::Scene& scene, int step) {
    const float phase = static_cast<float>(step) * 0.01f;
    for (const auto& o : scene.objects()) {
        auto* body = o->get_component<platform::RigidBody>();
        if (!body) continue;
        const bool car = o->name() == "car";
        body->add_force(platform::Vec3(std::sin(phase), 0, std::cos(phase)) * (car ? 4000.0f : 300.0f));
    }
}

void our_layer(benchmark::State& state) {
    for (auto _ : state) {
        platform::Engine engine;
        platform::PhysicsWorld physics(engine);
        engine.register_scene("city", build_city);
        engine.load_scene_now("city");
        engine.set_maximum_delta_time(1.0f);
        for (int i = 0; i < k_steps; ++i) {
            drive(engine.scene(), i);
            engine.step(k_step);
        }
        benchmark::DoNotOptimize(physics.step_count());
    }
    state.counters["us_per_step"] = benchmark::Counter(
        static_cast<double>(k_steps) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<bool> is_car;

    BareWorld() {
        world.setForceUpdateAllAabbs(false);
        add_static(btVector3(200, 0.5f, 200), btVector3(0, -0.5f, 0));
        for (int i = 0; i < k_static_boxes; ++i) {
            const platform::Vec3 p = building_position(i);
            add_static(btVector3(3, 4, 3), btVector3(p.x, p.y, p.z));
        }
        for (int i = 0; i < k_characters; ++i) {
            const platform::Vec3 p = character_position(i);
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
        o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    btRigidBody& add_body(std::unique_ptr<btCollisionShape> shape, float mass, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        shapes.push_back(std::move(shape));
        auto b = std::make_unique<btRigidBody>(info);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return *bodies.back();
    }
};

void bare_bullet(benchmark::State& state) {
    for (auto _ : state) {
        BareWorld bare;
        for (int i = 0; i < k_steps; ++i) {
            const float phase = static_cast<float>(i) * 0.01f;
            for (std::size_t b = 0; b < bare.bodies.size(); ++b) {
                const float f = bare.is_car[b] ? 4000.0f : 300.0f;
                bare.bodies[b]->activate();
                bare.bodies[b]->applyCentralForce(btVector3(std::sin(phase), 0, std::cos(phase)) * f);
            }
            bare.world.stepSimulation(k_step, 0);
        }
        benchmark::DoNotOptimize(bare.world.getNumCollisionObjects());
    }
    state.counters["us_per_step"] = benchmark::Counter(
        static_cast<double>(k_steps) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

// Heap allocations per query once warm (must be 0), with the query mix the game uses.
void query_allocations(benchmark::State& state) {
    platform::Engine engine;
    platform::PhysicsWorld physics(engine);
    engine.register_scene("city", build_city);
    engine.load_scene_now("city");
    for (int i = 0; i < 20; ++i)
        engine.step(k_step);
    std::array<platform::RaycastHit, 16> hits;
    std::array<platform::Collider*, 32> found{};
    platform::RaycastHit hit;
    const int kind = static_cast<int>(state.range(0));
    const auto run = [&](int i) {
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

BENCHMARK(our_layer)->Unit(benchmark::kMillisecond);
BENCHMARK(bare_bullet)->Unit(benchmark::kMillisecond);
// 0 ground ray, 1 line-of-sight ray, 2 ray all, 3 headroom sphere cast, 4 sphere cast all, 5 overlap r 15.
BENCHMARK(query_allocations)->DenseRange(0, 5);

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(counting_bullet_alloc, counting_bullet_free);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
