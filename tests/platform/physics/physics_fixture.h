/*
 * Builds small physics scenes for tests and turns what the simulation reports into data they can
 * check. object places a new game object, box and sphere add a collider to one, and body and
 * listen attach to whichever object they are given. Listeners write to the fixture's shared
 * journal while steps advances the world, so callbacks from several objects land there in the
 * order they arrive.
 */
#pragma once
// A headless engine with a physics world, one physics step per frame, and helpers to build bodies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "test_world.h"

namespace physics_test {

using platform::Vec3;

// Writes every physics callback it hears as "<object>: enter <other object>" and so on.
class Listener : public platform::Behaviour {
    BOROUGH_COMPONENT(Listener)
public:
    // Not owned. While it is null, note drops the text, but collisions and velocities are still
    // recorded.
    std::vector<std::string>* journal = nullptr;
    std::vector<platform::Collision> collisions;
    std::vector<Vec3> other_velocities;

    void on_trigger_enter(platform::Collider& other) override { note("enter " + other.game_object().name()); }
    void on_trigger_exit(platform::Collider& other) override { note("exit " + other.game_object().name()); }
    void on_collision_enter(const platform::Collision& collision) override {
        collisions.push_back(collision);
        // The other collider may have no body; zero is stored then, so each entry keeps the same
        // index as its collision.
        other_velocities.push_back(collision.rigidbody ? collision.rigidbody->velocity() : Vec3(0.0f));
        note("hit " + collision.collider->game_object().name());
    }

private:
    void note(const std::string& text) {
        if (journal) journal->push_back(game_object().name() + ": " + text);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Fifty steps make one second, so a move of 0.04 m per step is 2 m/s.
    static constexpr float k_step = 0.02f;

    test_support::TestWorld world;
    // Built from world's engine, so it must stay declared after world.
    platform::PhysicsWorld physics{world.engine()};
    std::vector<std::string> journal;

    platform::GameObject& object(const std::string& name, Vec3 position,
                                 platform::Transform* parent = nullptr) {
        platform::GameObject& o = world.create(name, parent);
        // This is a world position even under a parent: (2, 5, 0) below an unturned, unscaled
        // parent at (0, 5, 0) gives a local (2, 0, 0).
        o.transform().set_position(position);
        return o;
    }
    platform::GameObject& box(const std::string& name, Vec3 position, Vec3 size,
                              platform::Transform* parent = nullptr) {
        platform::GameObject& o = object(name, position, parent);
        o.add_component<platform::BoxCollider>().set_size(size);
        return o;
    }
    platform::GameObject& sphere(const std::string& name, Vec3 position, float radius,
                                 platform::Transform* parent = nullptr) {
        platform::GameObject& o = object(name, position, parent);
        o.add_component<platform::SphereCollider>().set_radius(radius);
        return o;
    }
    platform::RigidBody& body(platform::GameObject& o, float mass = 1.0f, bool gravity = true) {
        auto& b = o.add_component<platform::RigidBody>();
        b.set_mass(mass);
        b.set_use_gravity(gravity);
        return b;
    }
    Listener& listen(platform::GameObject& o) {
        auto& l = o.add_component<Listener>();
        l.journal = &journal;
        return l;
    }
    // Exactly one physics step per frame.
    void steps(int n) { world.step(n, k_step); }
};

}  // namespace physics_test
