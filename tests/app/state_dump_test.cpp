/*
 * Checks the JSON dump of a running engine: how objects are named, how declared fields are written
 * and how a failed write is reported. The first test builds a small hierarchy whose components
 * refer to each other and reads the dump back in memory; the second only tries to write a file.
 */
#include "app/state_dump.h"

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "test_world.h"

namespace {

// Has one field of each kind under test: a number, a reference to an object, a reference to a
// component and a list.
struct Pointer : platform::Behaviour {
    BOROUGH_COMPONENT(Pointer)
public:
    float speed = 0.3f;
    platform::Ref<platform::GameObject> target;
    platform::Ref<Pointer> other;
    std::vector<int> counts{1, 2};
    static void declare(auto& t) {
        t.field("speed", &Pointer::speed);
        t.field("target", &Pointer::target);
        t.field("other", &Pointer::other);
        t.field("counts", &Pointer::counts);
    }
};

TEST(StateDump, NamesObjectsByPathAndWritesDeclaredFieldsByKind) {
    test_support::TestWorld world;
    platform::Scene& scene = world.scene();
    platform::GameObject& car = scene.create_object("Car");
    scene.create_object("Wheel", &car.transform());
    // Shares its name with its sibling, so the dump has to add [0] and [1] to tell them apart;
    // "Car" stays bare.
    platform::GameObject& second_wheel = scene.create_object("Wheel", &car.transform());
    Pointer& pointer = car.add_component<Pointer>();
    pointer.target = &second_wheel;
    pointer.other = &second_wheel.add_component<Pointer>();
    second_wheel.get_component<Pointer>()->set_enabled(false);

    const nlohmann::json dump = app::dump_state(world.engine());
    std::vector<std::string> paths;
    for (const auto& object : dump["objects"])
        paths.push_back(object["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"Car", "Car/Wheel[0]", "Car/Wheel[1]"}));

    // The Pointer is at index 1, after a component the test did not add.
    const nlohmann::json& fields = dump["objects"][0]["components"][1]["fields"];
    // 0.3f widened to double is about 0.3000000119, which would not equal 0.3.
    EXPECT_EQ(fields["speed"], 0.3) << "floats in their shortest form";
    EXPECT_EQ(fields["target"], "Car/Wheel[1]");
    // A component reference needs the type beside the path, whereas an object reference is the
    // path alone.
    EXPECT_EQ(fields["other"], (nlohmann::json{{"object", "Car/Wheel[1]"}, {"type", "Pointer"}}));
    EXPECT_EQ(fields["counts"], (nlohmann::json::array({1, 2})));
    EXPECT_EQ(dump["objects"][2]["components"][1]["enabled"], false);
}

TEST(StateDump, AnUnwritableFileIsAnErrorNamingIt) {
    test_support::TestWorld world;
    std::string error;
    EXPECT_FALSE(app::write_state_dump(world.engine(), "/nonexistent-folder/dump.json", error));
    EXPECT_NE(error.find("/nonexistent-folder/dump.json"), std::string::npos) << error;
}

}  // namespace
