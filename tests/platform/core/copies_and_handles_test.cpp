/*
 * Checks what a copy made by platform::instantiate takes from its template, and when a Ref stops
 * pointing at something. The copy tests build a small hierarchy, instantiate it and compare the
 * result with the original, using Holder for reference remapping and Recorder and AwakeCounter for
 * callbacks. The handle tests destroy an object or reload a scene and then call world.step(),
 * because destroy and load_scene take effect at the end of the frame. Singleton and AwakeCounter
 * keep static state that outlives a test, so the tests reset it before relying on it.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/math/rotation.h"
#include "recorder.h"
#include "test_world.h"

using core_test::Journal;
using core_test::Recorder;
using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vec3;
using test_support::TestWorld;

namespace {

// Only place is declared, yet the copy is expected to hold rounds == 7 as well: a record in a list
// is copied as a whole value, and its declaration exposes the reference inside for remapping.
struct Muzzle {
    Ref<Transform> place;
    int rounds = 0;
    static void declare_fields(auto& r) { r.field("place", &Muzzle::place); }
};

// A character-like component with references inside and outside its own hierarchy.
class Holder : public platform::Behaviour {
    BOROUGH_COMPONENT(Holder)
public:
    Ref<GameObject> gun;          // a child: remapped in copies
    Ref<Transform> world_target;  // outside: kept
    Ref<Holder> self;             // the component itself: remapped
    std::vector<Ref<Transform>> points;
    std::array<Ref<Transform>, 2> fixed_points;  // a fixed list remaps as a vector does
    std::vector<Muzzle> muzzles;                 // records with references inside
    float speed = 1.0f;
    int not_declared = 0;  // runtime state: copies start from the default

    static void declare(auto& t) {
        t.field("gun", &Holder::gun);
        t.field("world_target", &Holder::world_target);
        t.field("self", &Holder::self);
        t.field("points", &Holder::points);
        t.field("fixed_points", &Holder::fixed_points);
        t.field("muzzles", &Holder::muzzles);
        t.field("speed", &Holder::speed);
    }
};

// First instance wins, as the game's class-wide slots do.
class Singleton : public platform::Behaviour {
    BOROUGH_COMPONENT(Singleton)
public:
    static inline Ref<Singleton> instance;
    void awake() override {
        // A Ref to a destroyed component tests false, so the slot frees itself when its scene is
        // unloaded, and the first instance of the next scene can claim it without a reset.
        if (!instance) instance = this;
    }
};

struct AwakeCounter : platform::Behaviour {
    BOROUGH_COMPONENT(AwakeCounter)
public:
    static inline int awakened = 0;
    void awake() override { ++awakened; }
};

}  // namespace

TEST(Copies, KeepTheTemplateActiveStateAndRemapReferencesInsideTheCopiedHierarchy) {
    TestWorld world;
    GameObject& outside = world.create("target");
    GameObject& character = world.create("character");
    GameObject& gun = world.create("gun", &character.transform());
    GameObject& muzzle = world.create("muzzle", &gun.transform());
    Holder& holder = character.add_component<Holder>();
    holder.gun = &gun;
    holder.world_target = &outside.transform();
    holder.self = &holder;
    holder.points = {&muzzle.transform(), &outside.transform()};
    holder.fixed_points = {Ref<Transform>(&muzzle.transform()), Ref<Transform>(&outside.transform())};
    holder.muzzles = {Muzzle{&muzzle.transform(), 7}};
    holder.speed = 3.5f;
    holder.not_declared = 42;
    character.set_active(false);  // the template waits inactive, as pool templates do

    // Passing a component copies its whole GameObject with the children below it and returns the
    // matching component on the copy.
    Holder& copy = platform::instantiate(holder, Vec3(1, 2, 3), platform::identity_rotation());
    GameObject& copy_object = copy.game_object();

    EXPECT_FALSE(copy_object.active_self()) << "copies keep the template's active state";
    EXPECT_EQ(copy_object.name(), "character");
    EXPECT_NE(&copy_object, &character);
    ASSERT_TRUE(copy.gun);
    EXPECT_EQ(copy.gun->transform().parent(), &copy_object.transform()) << "the copy's own gun";
    EXPECT_EQ(copy.world_target.get(), &outside.transform()) << "outside references are kept";
    EXPECT_EQ(copy.self.get(), &copy);
    ASSERT_EQ(copy.points.size(), 2u);
    // The muzzle sits two levels down, under the gun, so this asks for ancestry and not for a
    // direct parent.
    EXPECT_TRUE(copy.points[0]->is_child_of(copy_object.transform()));
    EXPECT_EQ(copy.points[1].get(), &outside.transform());
    EXPECT_TRUE(copy.fixed_points[0]->is_child_of(copy_object.transform())) << "array entries are remapped";
    EXPECT_EQ(copy.fixed_points[1].get(), &outside.transform());
    ASSERT_EQ(copy.muzzles.size(), 1u);
    EXPECT_TRUE(copy.muzzles[0].place->is_child_of(copy_object.transform()));
    EXPECT_EQ(copy.muzzles[0].rounds, 7) << "records are copied whole";
    EXPECT_FLOAT_EQ(copy.speed, 3.5f);
    EXPECT_EQ(copy.not_declared, 0) << "only declared fields are copied";
    EXPECT_EQ(copy_object.transform().position(), Vec3(1, 2, 3));
}

TEST(Copies, AnInactiveCopyGetsAwakeAtItsFirstActivationAndAnActiveCopyInsideTheCall) {
    Journal journal;
    TestWorld world;
    GameObject& flash = world.create("flash");
    Recorder& r = flash.add_component<Recorder>();
    r.journal = &journal;
    r.label = "template";
    world.step();
    flash.set_active(false);
    // Clearing after the template is switched off drops its own callbacks, so whatever appears
    // from here on was written by the copy.
    journal.clear();

    GameObject& inactive_copy = platform::instantiate(flash);
    Recorder* copy_recorder = inactive_copy.get_component<Recorder>();
    ASSERT_NE(copy_recorder, nullptr);
    copy_recorder->journal = &journal;
    EXPECT_TRUE(journal.empty());
    inactive_copy.set_active(true);
    EXPECT_EQ(journal, (Journal{"template.awake", "template.on_enable"})) << "label is a declared field";

    // An active template's copy runs awake and on_enable before instantiate returns.
    GameObject& active_template = world.create("active");
    active_template.add_component<AwakeCounter>();
    // Zeroed after the template got its component, so an awake of the template itself is not
    // counted and the 1 below belongs to the copy alone.
    AwakeCounter::awakened = 0;
    platform::instantiate(active_template);
    EXPECT_EQ(AwakeCounter::awakened, 1);
}

TEST(Copies, AParentGivenWithoutAPoseKeepsTheTemplateLocalPose) {
    TestWorld world;
    GameObject& pool = world.create("pool");
    pool.transform().set_position(Vec3(10, 0, 0));
    GameObject& item = world.create("item");
    item.transform().set_position(Vec3(0, 1, 0));
    // The local position (0, 1, 0) is carried over unchanged, so under a pool at (10, 0, 0) the
    // copy stands at world (10, 1, 0).
    GameObject& copy = platform::instantiate(item, &pool.transform());
    EXPECT_EQ(copy.transform().parent(), &pool.transform());
    EXPECT_EQ(copy.transform().local_position(), Vec3(0, 1, 0));
    // With an explicit pose the local position is derived instead: world (5, 5, 5) under the pool
    // at x = 10 means local (-5, 5, 5).
    GameObject& placed =
        platform::instantiate(item, Vec3(5, 5, 5), platform::identity_rotation(), &pool.transform());
    EXPECT_EQ(placed.transform().position(), Vec3(5, 5, 5)) << "a given pose is world, even with a parent";
}

TEST(Handles, ReadAsNullAfterDestructionAndAfterTheSceneIsUnloaded) {
    TestWorld world;
    world.engine().register_scene("city", [](platform::Scene& scene) {
        scene.create_object("player").add_component<Singleton>();
        scene.create_object("second player").add_component<Singleton>();
    });
    Singleton::instance.reset();

    ASSERT_TRUE(world.engine().load_scene_now("city"));
    // A plain pointer, good only for comparing until the step below unloads the scene; the Ref
    // named player is what may still be read afterwards.
    Singleton* first = Singleton::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "player") << "the first instance wins within a scene";
    Ref<GameObject> player = &first->game_object();

    world.engine().load_scene("city");
    EXPECT_EQ(Singleton::instance.get(), first) << "loading waits for the end of the frame";
    // The old scene goes before the new objects awake, so instance already reads as null when the
    // new player runs awake. The new one has the same name, so it is the null player handle that
    // proves the old object is gone.
    world.step();
    EXPECT_FALSE(player) << "references into the unloaded scene read as none";
    ASSERT_TRUE(Singleton::instance) << "the new scene's instance registered again";
    EXPECT_EQ(Singleton::instance->name(), "player");
    EXPECT_TRUE(Singleton::instance->game_object().active_in_hierarchy());
}

TEST(Handles, CompareByTargetAndConvertToBaseClasses) {
    TestWorld world;
    GameObject& a = world.create("a");
    Holder& holder = a.add_component<Holder>();
    Ref<Holder> typed = &holder;
    Ref<platform::Behaviour> base = typed;
    EXPECT_EQ(base.get(), &holder);
    EXPECT_TRUE(typed == Ref<Holder>(&holder));
    // Both handles, the typed one and the one converted to the base class, must turn null from
    // this one destruction.
    platform::destroy(a);
    world.step();
    EXPECT_TRUE(typed == nullptr);
    EXPECT_TRUE(base == nullptr);
}
