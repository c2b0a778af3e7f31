/*
 * Gives the player tests boxes to collide with and works the on-screen sticks by object name, as a
 * device would: hold_stick sets a value and lift_stick releases it.
 */
#include "player_fixture.h"

#include "platform/physics/primitive_colliders.h"

namespace player_test {

platform::GameObject& PlayerTest::add_box(const char* name, platform::Vec3 centre, platform::Vec3 size) {
    platform::GameObject& box = world_.create(name);
    box.transform().set_position(centre);
    box.add_component<platform::BoxCollider>().set_size(size);
    return box;
}

void PlayerTest::hold_stick(const char* stick, platform::Vec2 value) {
    platform::GameObject* object = world_.scene().find(stick);
    // A missing stick fails the test but returns only from this helper, so the calling test
    // carries on.
    ASSERT_NE(object, nullptr) << stick;
    object->get_component<platform::TouchJoystick>()->hold_from_device(value);
}

void PlayerTest::lift_stick(const char* stick) {
    platform::GameObject* object = world_.scene().find(stick);
    ASSERT_NE(object, nullptr) << stick;
    object->get_component<platform::TouchJoystick>()->release_from_device();
}

}  // namespace player_test
