// The structures that keep the frame's cost to what is active and what moved: per-phase behaviour
// lists with index slots (order kept through destroys and compaction), the cached world matrix and
// its version, and the creation-ordered lists of drawn components.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/creation_ordered_list.h"
#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/math/rotation.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "recorder.h"
#include "test_world.h"

using core_test::Journal;
using core_test::Recorder;
using platform::GameObject;
using platform::Vec3;
using test_support::TestWorld;

namespace {

struct Ticker : platform::Behaviour {
    BOROUGH_COMPONENT(Ticker)
public:
    // Shared by the tickers of one test, so the order of names in it is the order in which the
    // engine called them. It must be set before the first frame, because update() writes through
    // it unchecked.
    std::vector<std::string>* out = nullptr;
    void update() override { out->push_back(name()); }
};

// A subclass without its own declaration reports its base's type: it must still get every phase.
struct LateTicker : Ticker {
    void late_update() override { out->push_back(name() + ".late"); }
};

// Clears the shared list first and returns a copy, so the result holds the calls of exactly one
// frame and is not altered by later ones.
std::vector<std::string> one_frame(TestWorld& world, std::vector<std::string>& out) {
    out.clear();
    world.step();
    return out;
}

}  // namespace

TEST(FrameLists, UpdateOrderSurvivesDestroysCompactionAndNewObjects) {
    TestWorld world;
    std::vector<std::string> out;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 12; ++i) {
        GameObject& o = world.create("t" + std::to_string(i));
        o.add_component<Ticker>().out = &out;
        objects.push_back(&o);
    }
    // One frame with all twelve in place before the first destroy.
    world.step();
    // Destroy more than a quarter, so the list compacts and every slot is renumbered; then destroy
    // again through the new slots and add objects behind.
    for (int i : {1, 2, 4, 7, 8})
        platform::destroy(*objects[static_cast<std::size_t>(i)]);
    // Five of the twelve are marked by now, which is above the quarter of three, yet they still
    // get this frame's update.
    EXPECT_EQ(one_frame(world, out), (std::vector<std::string>{"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7",
                                                               "t8", "t9", "t10", "t11"}))
        << "destruction waits for the end of the frame";
    // The seven survivors keep their relative order; filling the gaps by moving the last entry
    // forward would put t11 near the front.
    EXPECT_EQ(one_frame(world, out), (std::vector<std::string>{"t0", "t3", "t5", "t6", "t9", "t10", "t11"}));
    world.create("n0").add_component<Ticker>().out = &out;
    // Indices 5 and 11 are still alive here. The pointers at 1, 2, 4, 7 and 8 belong to destroyed
    // objects and must not be used again.
    platform::destroy(*objects[5]);
    platform::destroy(*objects[11]);
    world.step();
    world.create("n1").add_component<Ticker>().out = &out;
    EXPECT_EQ(one_frame(world, out), (std::vector<std::string>{"t0", "t3", "t6", "t9", "t10", "n0", "n1"}));
    // Seven survivors, minus t5 and t11, plus n0 and n1, is seven again: the count covers live
    // behaviours, not the gaps left by destroyed ones.
    EXPECT_EQ(world.engine().behaviour_count(), 7u);
}

TEST(FrameLists, ASubclassWithoutItsOwnDeclarationGetsEveryPhase) {
    TestWorld world;
    std::vector<std::string> out;
    world.create("a").add_component<LateTicker>().out = &out;
    // update() comes from Ticker and late_update() from the subclass, so both names appearing
    // shows that the phases follow the overridden methods and not the reported type.
    EXPECT_EQ(one_frame(world, out), (std::vector<std::string>{"a", "a.late"}));
}

TEST(FrameLists, DestroyingAParentAndItsChildInOneFrameTearsEachDownOnce) {
    Journal journal;
    TestWorld world;
    GameObject& parent = world.create("parent");
    GameObject& child = world.create("child", &parent.transform());
    Recorder& p = parent.add_component<Recorder>();
    p.journal = &journal;
    p.label = "p";
    Recorder& c = child.add_component<Recorder>();
    c.journal = &journal;
    c.label = "c";
    world.step();
    const platform::Ref<GameObject> child_ref = &child;
    journal.clear();
    platform::destroy(parent);
    // The child already goes with its parent, so this is a second request for the same object
    // within one frame.
    platform::destroy(child);
    world.step();
    EXPECT_FALSE(child_ref);
    // Removes the update, fixed_update and late_update lines, as each contains "update", and
    // leaves only the teardown.
    std::erase_if(journal, [](const std::string& line) { return line.find("update") != std::string::npos; });
    // The whole hierarchy is disabled first, parent before child, and only then destroyed, so each
    // on_destroy finds every behaviour already disabled. Each line appears once in spite of the
    // second request.
    EXPECT_EQ(journal, (Journal{"p.on_disable", "c.on_disable", "p.on_destroy", "c.on_destroy"}));
    EXPECT_EQ(world.scene().object_count(), 0u);
    EXPECT_TRUE(world.scene().roots().empty());
}

TEST(FrameLists, TheCachedWorldPoseFollowsEveryChangeAboveAndTheVersionOnlyThose) {
    TestWorld world;
    GameObject& root = world.create("root");
    GameObject& middle = world.create("middle", &root.transform());
    GameObject& leaf = world.create("leaf", &middle.transform());
    GameObject& other = world.create("other");
    leaf.transform().set_local_position(Vec3(0, 0, 1));
    platform::Transform& t = leaf.transform();

    // The cases run one after another on the same objects, so each expected position builds on the
    // changes before it, and reordering them would change the numbers.
    struct Case {
        const char* change;
        void (*apply)(GameObject& root, GameObject& middle, GameObject& leaf, GameObject& other);
        bool moves_leaf;
        Vec3 leaf_position;
    };
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&, GameObject&, GameObject&) {}, false, Vec3(0, 0, 1)},
        {"an unrelated object",
         [](GameObject&, GameObject&, GameObject&, GameObject& o) {
             // Not an ancestor of the leaf yet, so the version must hold still. The position does
             // matter later, when the middle is moved under this object.
             o.transform().set_position(Vec3(5, 0, 0));
         },
         false, Vec3(0, 0, 1)},
        {"the root moves",
         [](GameObject& r, GameObject&, GameObject&, GameObject&) {
             r.transform().set_position(Vec3(1, 0, 0));
         },
         true, Vec3(1, 0, 1)},
        {"the middle turns",
         [](GameObject&, GameObject& m, GameObject&, GameObject&) {
             // Turning 90 degrees about y takes the leaf's offset (0, 0, 1) to (1, 0, 0); with the
             // root at x = 1 the leaf ends at x = 2. Doubling the root's scale afterwards
             // stretches that offset to 2, which gives x = 3.
             m.transform().set_local_rotation(platform::quat_from_euler(0, 90, 0));
         },
         true, Vec3(2, 0, 0)},
        {"the root scales",
         [](GameObject& r, GameObject&, GameObject&, GameObject&) { r.transform().set_local_scale(Vec3(2)); },
         true, Vec3(3, 0, 0)},
        {"the middle changes parent",
         [](GameObject&, GameObject& m, GameObject&, GameObject& o) {
             // With false the local pose is kept and the world pose changes: the root's scale no
             // longer applies, so the offset is 1 again, and 5 + 1 gives x = 6. Keeping the world
             // pose would have left the leaf at x = 3.
             m.transform().set_parent(&o.transform(), false);
         },
         true, Vec3(6, 0, 0)},
        {"the leaf itself",
         [](GameObject&, GameObject&, GameObject& l, GameObject&) { l.transform().translate(Vec3(0, 1, 0)); },
         true, Vec3(6, 1, 0)},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = t.world_version();
        c.apply(root, middle, leaf, other);
        // Two changes above before anyone reads: the second must not be lost behind the first.
        if (c.moves_leaf && std::string(c.change) == "the root moves") {
            root.transform().set_position(Vec3(9, 9, 9));
            root.transform().set_position(Vec3(1, 0, 0));
        }
        // Asked before position() is read, so a change above has to show in the version even while
        // the cached matrix has not been used.
        EXPECT_EQ(t.world_version() != before, c.moves_leaf) << c.change;
        const Vec3 p = t.position();
        EXPECT_NEAR(p.x, c.leaf_position.x, 1e-5f) << c.change;
        EXPECT_NEAR(p.y, c.leaf_position.y, 1e-5f) << c.change;
        EXPECT_NEAR(p.z, c.leaf_position.z, 1e-5f) << c.change;
        // Column 3 of the matrix holds the translation, so the matrix and position() must agree
        // after each change.
        const Vec3 from_matrix = Vec3(t.local_to_world_matrix()[3]);
        EXPECT_NEAR(from_matrix.x, p.x, 1e-5f) << c.change;
        EXPECT_NEAR(from_matrix.z, p.z, 1e-5f) << c.change;
    }
}

TEST(FrameLists, DrawnComponentsListInSceneOrderWhileSwitchedOn) {
    TestWorld world;
    GameObject& a = world.create("a");
    GameObject& b = world.create("b");
    GameObject& c = world.create("c");
    // Switched off before it gets its renderer, so rb starts out unlisted although its object was
    // created before c.
    b.set_active(false);
    auto& ra = a.add_component<platform::MeshRenderer>();
    auto& rb = b.add_component<platform::MeshRenderer>();
    auto& rc = c.add_component<platform::MeshRenderer>();
    auto& rc2 = c.add_component<platform::MeshRenderer>();
    c.add_component<platform::Light>();
    using Drawn = platform::Engine::Drawn;
    const platform::CreationOrderedList& list = world.engine().drawn(Drawn::mesh_renderer);
    // Reads the engine's live list again on each call; list is a reference, so later switches show
    // up without fetching it anew.
    const auto listed = [&] {
        std::vector<platform::Component*> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            out.push_back(list[i]);
        return out;
    };
    EXPECT_EQ(listed(), (std::vector<platform::Component*>{&ra, &rc, &rc2}));
    b.set_active(true);  // switched on last, listed in its place
    ra.set_enabled(false);
    EXPECT_EQ(listed(), (std::vector<platform::Component*>{&rb, &rc, &rc2}));
    // ra returns to the front and not to the end, and disabling rc leaves rc2 listed although both
    // sit on the same object.
    ra.set_enabled(true);
    rc.set_enabled(false);
    EXPECT_EQ(listed(), (std::vector<platform::Component*>{&ra, &rb, &rc2}));
    EXPECT_EQ(world.engine().drawn(Drawn::light).size(), 1u);
    // c carries a disabled renderer, an enabled one and a light; at the end of the frame the last
    // two must leave their separate lists.
    platform::destroy(c);
    world.step();
    EXPECT_EQ(listed(), (std::vector<platform::Component*>{&ra, &rb}));
    EXPECT_EQ(world.engine().drawn(Drawn::light).size(), 0u);
}
