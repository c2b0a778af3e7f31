// The population manager: pools filled once, the scan chains alternating in and out of view, the spawn
// limits, police and army by the wanted level, and the police routines' cap.
//
// The fixture's camera stands at the origin looking along +Z, so a node at +Z is in view and one at -Z
// is not. Nodes are trigger spheres on their own layers; the overlap query returns them in creation order.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/enemy_subscribe.h"
#include "platform/core/application.h"
#include "platform/core/camera.h"
#include "platform/math/random.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/ui/image.h"
#include "test_world.h"
#include "traffic/ai_manager.h"
#include "traffic/main_car_ai_script.h"
#include "traffic/path_builder.h"
#include "traffic/path_maker.h"

namespace {

using platform::Vec3;
using traffic::AI_Manager;
using traffic::five_star_police;

// Each kind of path has its own layer, so a scan's mask finds nodes of that kind and no others.
constexpr int k_fwd_layer = 12;
constexpr int k_bwd_layer = 13;
constexpr int k_walk_layer = 14;
// Turns a layer number into the mask form the manager's queries take: layer 12 becomes 1 << 12, or
// 4096.
constexpr platform::LayerMask bit(int layer) {
    return platform::LayerMask{1} << layer;
}

// A pool member as the real ones behave: it switches itself off in its own start-up.
class SwitchesOffAtStart : public platform::Behaviour {
    BOROUGH_COMPONENT(SwitchesOffAtStart)
public:
    void start() override { game_object().set_active(false); }
};

// Builds a small city without any templates or paths; a test adds those and sets the pool sizes
// before its first step, because the manager fills its pools during start-up.
class PopulationTest : public ::testing::Test {
protected:
    // The manager's counters and wanted level are static and outlive a test, so they are put back
    // here. The fixed random seed makes the drawn distances and random pool picks repeat from run
    // to run.
    PopulationTest() {
        world_.physics();
        AI_Manager::count = 0;
        AI_Manager::once_police_ai = false;
        AI_Manager::police_star = five_star_police::zero_star;
        platform::set_quality_level(0);
        platform::random_reseed(7);
        platform::GameObject& eye = world_.create("Main Camera");
        eye.set_tag("MainCamera");
        eye.add_component<platform::Camera>().far_clip = 500.0f;
        player_ = &world_.create("Player");
        player_->set_tag("Player");
        manager_ = &world_.create("AI_Manager").add_component<AI_Manager>();
        manager_->mask_for_forward_path = bit(k_fwd_layer);
        manager_->mask_for_backward_path = bit(k_bwd_layer);
        manager_->mask_for_humanai_path = bit(k_walk_layer);
        // Everything but the node layers blocks a spawn.
        const platform::LayerMask blocking = ~(bit(k_fwd_layer) | bit(k_bwd_layer) | bit(k_walk_layer));
        // The node layers must stay out of these masks: a node's own trigger sphere sits in the
        // middle of the clearance being tested and would otherwise refuse its own spawn.
        manager_->mask_for_near_cars = blocking;
        manager_->mask_for_near_human = blocking;
        manager_->radius_avoid_near_obstacle = 4.0f;
        manager_->radius_avoid_near_human = 1.0f;
        // These limits are well above what the scan tests spawn, so a refusal there comes from the
        // node choice. Tests of the total cap raise the human limit further.
        manager_->cars = 10;
        manager_->human = 10;
    }

    traffic::Path_maker& path(const char* name, int layer, std::vector<Vec3> nodes) {
        traffic::PathNodeLayout layout;
        layout.layer = layer;
        return traffic::build_path(world_.scene(), name, nodes, layout);
    }
    // An inactive template; `brain` gives it a character's brain, else a pool member that only parks.
    platform::GameObject& template_object(const char* name, const char* tag, bool brain, bool car = false) {
        // The car flag wins over brain, so a car template gets the driving script whatever brain
        // says. The copies placed in the pool are what the tests later see switched on and off.
        platform::GameObject& t = world_.create(name);
        t.set_active(false);
        t.set_tag(tag);
        // A car switches itself off in its own start-up, as the city's do.
        if (car)
            t.add_component<traffic::main_car_ai_script>();
        else if (brain)
            t.add_component<ai::EnemySubscribe>();
        else
            t.add_component<SwitchesOffAtStart>();
        return t;
    }
    // Lists the members now switched on, in pool order, skipping empty references. Tests use its
    // size as the number of spawns, which works because pool members rest switched off.
    static std::vector<platform::GameObject*> active(
        const std::vector<platform::Ref<platform::GameObject>>& pool) {
        std::vector<platform::GameObject*> out;
        for (const auto& member : pool)
            if (member && member->active_self()) out.push_back(member.get());
        return out;
    }

    // The world owns the objects, and the two pointers below merely refer into it, so they are
    // valid as long as the object they name has not been destroyed.
    test_support::TestWorld world_;
    platform::GameObject* player_ = nullptr;
    AI_Manager* manager_ = nullptr;
};

// Pool sizes are set to disagree with the number of templates on purpose, to show that civilians
// are topped up while police are not.
TEST_F(PopulationTest, StartUpFillsThePoolsOnceAndCopiesTheDespawnRadii) {
    platform::GameObject& a = template_object("a", "Enemy_Civilian", false);
    platform::GameObject& b = template_object("b", "Enemy_Civilian", false);
    manager_->humans_ai = {&a, &b};
    // With two templates and a size of five, the first two copies follow the list as a, b and the
    // other three are picked at random, so the names of those three are not checked.
    manager_->total_human_pool_spawned = 5;  // more than the templates: random ones fill the rest
    manager_->police_humans_ai = {&template_object("cop", "Enemy_Police", false)};
    manager_->Police_human = 3;             // more than the list: the copies stop at the list's end
    manager_->total_cars_pool_spawned = 4;  // no car template: no car
    manager_->radius_for_creating_ai_cars = 77;
    manager_->radius_for_creating_ai_humans = 55;
    AI_Manager::once_police_ai = true;  // left over from another scene
    // The second step gives the new pool members time to run their own start(), which is where
    // they switch themselves off.
    world_.step(2);

    ASSERT_EQ(manager_->all_ai_characters_spawned.size(), 5u);
    EXPECT_EQ(manager_->all_ai_characters_spawned[0]->name(), "a");
    EXPECT_EQ(manager_->all_ai_characters_spawned[1]->name(), "b");
    for (const auto& member : manager_->all_ai_characters_spawned)
        EXPECT_FALSE(member->active_self()) << "pool members rest switched off";
    EXPECT_EQ(manager_->all_ai_police_characters_spawned.size(), 1u);
    EXPECT_TRUE(manager_->all_cars_spawned.empty());
    // The radii are copied to static members of the car and pedestrian scripts, so one setting on
    // the manager governs every pool member.
    EXPECT_EQ(traffic::main_car_ai_script::radius_to_destroy_vehicle, 77);
    EXPECT_EQ(ai::EnemySubscribe::radius_to_destroy_human, 55);
    EXPECT_FALSE(AI_Manager::once_police_ai);
    EXPECT_EQ(AI_Manager::ai_manager_singleton.get(), manager_);
    EXPECT_EQ(manager_->Player.get(), player_);

    // Five seconds cover several scans. An unchanged object count shows that spawning reuses pool
    // members instead of creating new ones.
    const std::size_t objects = world_.scene().objects().size();
    world_.run_for(5.0f);
    EXPECT_EQ(world_.scene().objects().size(), objects) << "nothing is created after start-up";
}

TEST_F(PopulationTest, TheCarScanDrawsItsDistanceFromItsLowerBoundUpToTheRadius) {
    // The radius itself is excluded: 20 and 90 give 20 to 89, and 30 and 31 can give nothing but
    // 30. When the radius is equal to or below the lower bound, as in 30 and 20, the lower bound
    // is returned.
    struct Case {
        int lower, radius;
        int min, max;  // drawn values lie in [min, max]
    };
    for (const Case c : {Case{20, 90, 20, 89}, {30, 31, 30, 30}, {20, 20, 20, 20}, {30, 20, 30, 30}}) {
        // The draw is random, so many repeats are needed to make a value outside the range likely
        // to show up.
        for (int i = 0; i < 200; ++i) {
            const int d = AI_Manager::draw_starting_distance(c.lower, c.radius);
            ASSERT_GE(d, c.min) << c.lower << ".." << c.radius;
            ASSERT_LE(d, c.max) << c.lower << ".." << c.radius;
        }
    }
}

// A single car template fills a pool of six, more than the four scans can use up, so a missing
// spawn cannot be blamed on an empty pool.
TEST_F(PopulationTest, CarScansAlternateInAndOutOfViewAndNeverUseANodeNearerThanTheDraw) {
    // Radius 31: forward draws 20..30 and backward 30. The near nodes come first in the query's order.
    path("fwd", k_fwd_layer, {{0, 0.6f, 10}, {0, 0.6f, -10}, {0, 0.6f, 30.5f}, {4, 0.6f, -30.5f}});
    // The far nodes lie between 30.5 and 30.8 from the origin: beyond the largest possible draw of
    // 30, yet inside the radius of 31. The forward nodes at 10 are nearer than the smallest draw
    // of 20, so they must be passed over although the query returns them first.
    path("bwd", k_bwd_layer, {{-4, 0.6f, 30.5f}, {4, 0.6f, 30.5f}, {-4, 0.6f, -30.5f}, {0, 0.6f, -30.5f}});
    platform::GameObject& car = template_object("car", "AI_Cars", false, true);
    manager_->cars_ai = {&car};
    manager_->total_cars_pool_spawned = 6;
    manager_->radius_for_creating_ai_cars = 31;

    // Each second one scan: forward, backward, forward, backward.
    const Vec3 expected[] = {{0, 0.6f, 30.5f}, {-4, 0.6f, -30.5f}, {4, 0.6f, -30.5f}, {-4, 0.6f, 30.5f}};
    // Collects distinct spawn positions in the order they first appear. The comparison is exact,
    // so it relies on a placed car still standing on its node when it is looked at.
    std::vector<Vec3> seen;
    for (int second = 0; second < 4; ++second) {
        world_.step(second == 0 ? 3 : 60);  // the chains begin the frame after start-up
        for (platform::GameObject* c : active(manager_->all_cars_spawned)) {
            const Vec3 at = c->transform().position();
            if (std::find(seen.begin(), seen.end(), at) == seen.end()) seen.push_back(at);
        }
        // One new position per second means that a scan places one car and that the two chains do
        // not fire together.
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(second + 1)) << "second " << second;
        EXPECT_EQ(seen.back(), expected[second]) << "second " << second;
    }
    const traffic::main_car_ai_script* driver = nullptr;
    // Finds the car from the first forward scan by its position, since the test does not know
    // which pool member was taken.
    for (platform::GameObject* c : active(manager_->all_cars_spawned))
        if (c->transform().position() == expected[0])
            driver = c->get_component<traffic::main_car_ai_script>();
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->path_ref.get(), nullptr);
    EXPECT_EQ(driver->path_ref->game_object().name(), "fwd");
    // Placed on node 2 (its sibling index), the car has already reached it and drives on to node 3.
    EXPECT_EQ(driver->currentnode, 3);
}

TEST_F(PopulationTest, WithEveryCarActiveACarSpawnDoesNothing) {
    platform::Transform& node = *path("fwd", k_fwd_layer, {{0, 0.6f, 30}}).transform().child(0);
    manager_->cars_ai = {&template_object("car", "AI_Cars", false, true)};
    manager_->total_cars_pool_spawned = 2;
    manager_->radius_for_creating_ai_cars = 1;  // the chain finds nothing by itself
    world_.step(2);
    // Switching on the whole pool leaves no free member. The cars are parked away from the node,
    // so that any car moved onto it would be noticed.
    for (const auto& car : manager_->all_cars_spawned) {
        car->transform().set_position(Vec3(50, 0, 50));
        car->set_active(true);
    }
    // Called directly, so the result does not depend on when a scan runs.
    manager_->Create_cars_intelligently(&node);
    for (const auto& car : manager_->all_cars_spawned)
        EXPECT_EQ(car->transform().position(), Vec3(50, 0, 50));
    EXPECT_EQ(manager_->traffic_car_counter, 0);
}

// At quality 0 a total of 15 still spawns and 16 does not; at quality 1 and 3 the last total to
// spawn is 10. The human limit is set to 100 so that it cannot be the cause of a refusal.
TEST_F(PopulationTest, TheTotalCapIsBelowSixteenAndAtMostTenBelowTheTopQuality) {
    platform::Transform& node = *path("walk", k_walk_layer, {{0, 0.3f, 10}}).transform().child(0);
    manager_->humans_ai = {&template_object("walker", "Enemy_Civilian", false)};
    manager_->total_human_pool_spawned = 3;
    manager_->radius_for_creating_ai_humans = 1;  // the chain finds nothing by itself
    manager_->human = 100;
    world_.step(2);
    struct Case {
        int quality;
        int others;  // the car and police counters together
        bool spawns;
    };
    for (const Case c : {Case{0, 15, true}, {0, 16, false}, {1, 10, true}, {1, 11, false}, {3, 11, false}}) {
        // The previous case may have left a walker out, which would be counted again in this one.
        for (const auto& member : manager_->all_ai_characters_spawned)
            member->set_active(false);
        AI_Manager::quality_level = c.quality;
        // The total is split over two counters to show that they are added: 16 becomes 12 cars and
        // 4 police, neither of which reaches the cap alone.
        manager_->traffic_car_counter = c.others - 4;
        manager_->traffic_police_counter = 4;
        manager_->traffic_human_counter = 0;
        manager_->Create_humans_intelligently(&node);
        EXPECT_EQ(active(manager_->all_ai_characters_spawned).size(), c.spawns ? 1u : 0u)
            << "quality " << c.quality << " with " << c.others;
        EXPECT_EQ(manager_->traffic_human_counter, 0) << "counted nobody active, or cleared on refusal";
    }
}

// The cap has to look at the cars themselves, because a cleared counter would let pedestrians
// spawn on a road that is already full.
TEST_F(PopulationTest, TheTotalCapCountsTheCarsOnTheRoadThoughTheCarCounterWasCleared) {
    platform::Transform& node = *path("walk", k_walk_layer, {{0, 0.3f, 10}}).transform().child(0);
    manager_->humans_ai = {&template_object("walker", "Enemy_Civilian", false)};
    manager_->total_human_pool_spawned = 1;
    manager_->radius_for_creating_ai_humans = 1;
    manager_->human = 100;
    world_.step(2);
    AI_Manager::quality_level = 0;
    // Plain objects are pushed straight into the car pool after start-up; being switched on is
    // what makes them count, so no driving script is needed.
    for (int c = 0; c < 16; ++c)
        manager_->all_cars_spawned.push_back(&world_.create("car"));
    for (const auto& [cars_on_road, spawns] : {std::pair{15, true}, std::pair{16, false}}) {
        manager_->all_ai_characters_spawned[0]->set_active(false);
        // Switches on the first 15 cars, then all 16, which lie on either side of the cap at
        // quality 0.
        for (int c = 0; c < 16; ++c)
            manager_->all_cars_spawned[static_cast<std::size_t>(c)]->set_active(c < cars_on_road);
        // With the three counters at zero, active cars are the one thing left that can refuse the
        // spawn.
        manager_->traffic_car_counter = 0;  // as every car check leaves it
        manager_->traffic_human_counter = 0;
        manager_->traffic_police_counter = 0;
        manager_->Create_humans_intelligently(&node);
        EXPECT_EQ(active(manager_->all_ai_characters_spawned).size(), spawns ? 1u : 0u)
            << cars_on_road << " cars on the road";
    }
}

TEST_F(PopulationTest, ASpawnNodeWithSomethingInItsClearanceIsRefused) {
    platform::Transform& node = *path("walk", k_walk_layer, {{0, 0.3f, 10}}).transform().child(0);
    manager_->humans_ai = {&template_object("walker", "Enemy_Civilian", false)};
    manager_->total_human_pool_spawned = 1;
    manager_->radius_for_creating_ai_humans = 1;
    world_.step(2);
    // This first request has to succeed, otherwise the refusal further down could come from
    // something other than the post.
    manager_->Create_humans_intelligently(&node);
    ASSERT_EQ(active(manager_->all_ai_characters_spawned).size(), 1u)
        << "the node's own collider does not block";
    // Puts the walker back in the pool and clears the count, so that the post is the one
    // difference between the two requests.
    manager_->all_ai_characters_spawned[0]->set_active(false);
    manager_->traffic_human_counter = 0;
    platform::GameObject& post = world_.create("post");
    // The post stands 0.5 from the node, within the clearance radius of 1, and is not on a node
    // layer, so the blocking mask includes it.
    post.transform().set_position(Vec3(0.5f, 0.3f, 10));
    post.add_component<platform::BoxCollider>();
    world_.step();
    manager_->Create_humans_intelligently(&node);
    EXPECT_TRUE(active(manager_->all_ai_characters_spawned).empty());
}

// Nodes 0 and 2 are in view and nodes 1 and 3 are behind the camera, so the sign of z tells which
// scan placed a pedestrian.
TEST_F(PopulationTest, PedestrianScansAlternateViewAndFreshPedestriansAlternateDirection) {
    path("walk", k_walk_layer, {{0, 0.3f, 10}, {0, 0.3f, -10}, {5, 0.3f, 10}, {5, 0.3f, -10}});
    manager_->humans_ai = {&template_object("walker", "Enemy_Civilian", true)};
    manager_->total_human_pool_spawned = 4;
    manager_->radius_for_creating_ai_humans = 20;
    world_.step(3);  // start-up; the in-view scan runs the frame after
    std::vector<ai::EnemySubscribe*> order;
    // Appends the brains not seen before, which turns pool order into spawn order. It must run
    // after each scan: two pedestrians placed between calls would be listed in pool order instead.
    auto newest = [&] {
        for (platform::GameObject* p : active(manager_->all_ai_characters_spawned)) {
            auto* brain = p->get_component<ai::EnemySubscribe>();
            if (std::find(order.begin(), order.end(), brain) == order.end()) order.push_back(brain);
        }
    };
    newest();
    world_.run_for(1.0f);  // the out-of-view scan, 1 s later
    newest();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_GT(order[0]->transform().position().z, 0.0f) << "first in view";
    EXPECT_LT(order[1]->transform().position().z, 0.0f) << "then out of view";
    EXPECT_EQ(order[0]->ai_behaviour_wandering, ai::AI_Behaviour_Wander::Wandering_forward);
    EXPECT_EQ(order[1]->ai_behaviour_wandering, ai::AI_Behaviour_Wander::Wandering_backward);
    // The count decides the walking direction: the first pedestrian goes forward, the second
    // backward, and the clearing makes the pair start over.
    EXPECT_EQ(AI_Manager::count, 0) << "cleared once it reached 2";
    EXPECT_EQ(order[1]->path_ref->game_object().name(), "walk");
    // Of the two hidden nodes, index 1 comes before index 3 in the query's order.
    EXPECT_EQ(order[1]->currentnode, 1);
    // The next in-view scan is due 2 s after the out-of-view one: at 1.5 s nothing new has come,
    // and 0.6 s later, at 2.1 s, the third pedestrian is out.
    world_.run_for(1.5f);
    newest();
    EXPECT_EQ(order.size(), 2u) << "the out-of-view scan waits 2 s before the next in-view one";
    world_.run_for(0.6f);
    newest();
    EXPECT_EQ(order.size(), 3u);
}

// The police pool holds one officer and one soldier, so the tag of whoever is sent shows which
// kind the level selected.
TEST_F(PopulationTest, PoliceAreSentBelowFiveStarsAndArmyAtFive) {
    platform::Transform& node = *path("walk", k_walk_layer, {{0, 0.3f, -10}}).transform().child(0);
    manager_->police_humans_ai = {&template_object("cop", "Enemy_Police", true),
                                  &template_object("soldier", "Enemy_Army", true)};
    manager_->Police_human = 2;
    manager_->radius_for_creating_ai_humans = 1;
    world_.step(2);
    struct Case {
        five_star_police level;
        const char* tag;
    };
    for (const Case c : {Case{five_star_police::first_star, "Enemy_Police"},
                         {five_star_police::fourth_star, "Enemy_Police"},
                         {five_star_police::fifth_star, "Enemy_Army"}}) {
        // Both men are switched off before a case, so the right one is free and exactly one active
        // member is expected afterwards.
        for (const auto& man : manager_->all_ai_police_characters_spawned)
            man->set_active(false);
        manager_->traffic_police_counter = 0;
        AI_Manager::police_star = c.level;
        manager_->Create_police_man_intelligently(&node);
        const std::vector<platform::GameObject*> sent = active(manager_->all_ai_police_characters_spawned);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0]->compare_tag(c.tag)) << static_cast<int>(c.level);
        const auto* brain = sent[0]->get_component<ai::EnemySubscribe>();
        // An officer or soldier arrives already fighting and aimed at the player; the level
        // decides between short guns and big guns.
        EXPECT_EQ(brain->ai_behaviour_action, ai::AI_Behaviour_Actions::Melee_Fight_and_shooting);
        EXPECT_EQ(brain->target.get(), &player_->transform());
        EXPECT_TRUE(c.level == five_star_police::fifth_star ? brain->can_shoot_big_guns
                                                            : brain->can_shoot_short_guns);
    }
    // Only an inactive member of the right kind will do: with the one soldier out, nobody comes.
    AI_Manager::police_star = five_star_police::fifth_star;
    manager_->traffic_police_counter = 0;
    manager_->Create_police_man_intelligently(&node);
    // The one active member is the soldier from the last case. The officer is free but stays off,
    // because the tag must match the level.
    EXPECT_EQ(active(manager_->all_ai_police_characters_spawned).size(), 1u);
}

// Follows the routines from request to end: the cap on live instances, the static gate they share,
// the handover to successors and the stop once the level is zero.
TEST_F(PopulationTest, PoliceRoutinesAreCappedShareTheirGateAndEndAfterTheLevelFalls) {
    path("walk", k_walk_layer, {{0, 0.3f, -10}, {4, 0.3f, -10}});
    manager_->police_humans_ai = {&template_object("cop1", "Enemy_Police", false),
                                  &template_object("cop2", "Enemy_Police", false)};
    manager_->Police_human = 2;
    manager_->radius_for_creating_ai_humans = 20;
    // The star bar is a separate image the test has to supply, as the fixture does not create one.
    platform::GameObject& bar = world_.create("bar");
    manager_->police_star_img = &bar.add_component<platform::Image>();
    world_.step(2);
    AI_Manager::police_star = five_star_police::first_star;
    // Five requests leave two live routines, since max(2, 1) is 2 and the requests beyond that are
    // dropped.
    for (int request = 0; request < 5; ++request)
        manager_->start_routine("Update_police_ai");
    EXPECT_EQ(manager_->live_police_routines(), 2) << "at most max(Police_human, 1) at once";
    EXPECT_EQ(active(manager_->all_ai_police_characters_spawned).size(), 1u)
        << "the first instance's spawn closes the gate for the others";
    // The gate is a static flag, so one instance's spawn holds back the rest even though they are
    // running.
    EXPECT_TRUE(AI_Manager::once_police_ai);

    // Just over the 5 s wait, so that the successors have started and spawned the second officer,
    // while the number of live routines stays at the cap.
    world_.run_for(5.1f);  // each instance hands over to a successor, which spawns again
    EXPECT_EQ(manager_->live_police_routines(), 2);
    EXPECT_EQ(active(manager_->all_ai_police_characters_spawned).size(), 2u);

    // The bar gets a visible amount first; otherwise the zero expected at the end could simply be
    // the value it started with.
    manager_->police_star_img->set_fill_amount(0.2f);
    AI_Manager::police_star = five_star_police::zero_star;
    world_.run_for(5.1f);
    EXPECT_EQ(manager_->live_police_routines(), 0);
    EXPECT_FLOAT_EQ(manager_->police_star_img->fill_amount, 0.0f);
}

// Plays a whole response through the public calls, without setting the level by hand, so offences,
// routines, gate and time-out have to work together.
TEST_F(PopulationTest, OffencesSendPoliceFromOutOfViewThenArmyAndTheResponseEndsWhenTheLevelFalls) {
    // One node in view (+Z), one hidden (-Z): the police take the hidden one.
    path("walk", k_walk_layer, {{0, 0.3f, 10}, {0, 0.3f, -10}});
    manager_->police_humans_ai = {&template_object("cop", "Enemy_Police", true),
                                  &template_object("soldier", "Enemy_Army", true)};
    manager_->Police_human = 2;
    manager_->radius_for_creating_ai_humans = 20;
    platform::GameObject& bar = world_.create("bar");
    manager_->police_star_img = &bar.add_component<platform::Image>();
    world_.step(2);
    // Police copies follow the template list in order, so index 0 is the officer and index 1 the
    // soldier.
    platform::GameObject& cop = *manager_->all_ai_police_characters_spawned[0];
    platform::GameObject& soldier = *manager_->all_ai_police_characters_spawned[1];

    // The first two offences do not reach a star; the third does, and the officer comes within
    // that same call, without a step of the world.
    manager_->police_five_stars();
    manager_->police_five_stars();
    EXPECT_FALSE(cop.active_self()) << "no one is sent before the first star";
    manager_->police_five_stars();
    ASSERT_TRUE(cop.active_self()) << "the rise sends an officer at once";
    EXPECT_FLOAT_EQ(cop.transform().position().z, -10.0f);
    EXPECT_EQ(cop.get_component<ai::EnemySubscribe>()->target.get(), &player_->transform());

    // Raising the level does not open the gate. The soldier has to wait for the running routine,
    // so he appears after the 5.1 s run and not here.
    manager_->star_change_fifth();  // the gate is shut until the first routine's 5 s wait ends
    EXPECT_FALSE(soldier.active_self());
    world_.run_for(5.1f);
    EXPECT_TRUE(soldier.active_self()) << "at five stars the army comes";
    EXPECT_TRUE(soldier.get_component<ai::EnemySubscribe>()->can_shoot_big_guns);

    // Together with the earlier 5.1 s this makes 50.1 s, just past the moment when the level falls
    // back to zero and the bar empties.
    world_.run_for(45.0f);  // 50 s from the setter, with no further offence
    EXPECT_EQ(AI_Manager::police_star, five_star_police::zero_star);
    EXPECT_FLOAT_EQ(manager_->police_star_img->fill_amount, 0.0f);
    // The routines outlast the level: they are still waiting when it falls, and need this extra
    // time to wake, find it at zero and end.
    world_.run_for(4.1f);
    EXPECT_EQ(manager_->live_police_routines(), 0);
    EXPECT_TRUE(cop.active_self()) << "men already sent are not called back";
}

// The singleton is a static reference to a scene object, so a later scene depends on it becoming
// empty when its manager is destroyed.
TEST_F(PopulationTest, ANewManagerRegistersOnceTheOldOneIsGone) {
    world_.step();
    ASSERT_EQ(AI_Manager::ai_manager_singleton.get(), manager_);
    platform::destroy(manager_->game_object());
    // The check for an empty reference comes after a step, once the destruction has been carried
    // out.
    world_.step();
    EXPECT_EQ(AI_Manager::ai_manager_singleton.get(), nullptr);
    // No step follows before the check, so registration has to happen while the component is being
    // added and not in a later start-up.
    AI_Manager& next = world_.create("AI_Manager 2").add_component<AI_Manager>();
    EXPECT_EQ(AI_Manager::ai_manager_singleton.get(), &next);
}

}  // namespace
