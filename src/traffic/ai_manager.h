#pragma once
// The population and wanted-level manager: the city's one budget of pooled cars and people.
//
// At start it copies its templates into three pools (cars, pedestrians, police and army men) and
// starts two chains of timed routines that scan the path nodes round its own position, alternate
// between nodes in and out of the camera's view, and hand one node per scan to a spawn operation that
// checks clearance and the population limits before it reuses a pooled object. Nothing is created
// after start-up. The wanted level's statics live here too; its rises start the police routine.
//
//   ai_manager.cpp          creation and start-up
//   ai_manager_spawns.cpp   the scan routines, the view test and the three spawn operations
//   wanted_level.cpp        the wanted level: offences, the direct setters, the bar and the countdown

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/math/geometry.h"
#include "platform/ui/image.h"

namespace platform {
class Collider;
}

namespace traffic {

enum class five_star_police : std::int32_t {
    zero_star = 0,
    first_star = 1,
    secnd_star = 2,
    third_star = 3,
    fourth_star = 4,
    fifth_star = 5,
};

// Nodes one scan can see; a denser neighbourhood is scanned in part (the overlap's stable order).
inline constexpr std::size_t k_max_scanned_nodes = 512;
// The three active counts together must stay below this; at a quality level other than 0 they must
// also stay at or below k_reduced_quality_population.
inline constexpr std::int32_t k_population_below = 16;
inline constexpr std::int32_t k_reduced_quality_population = 10;

class AI_Manager : public platform::Behaviour {
    BOROUGH_COMPONENT(AI_Manager)
public:
    static inline platform::Ref<AI_Manager> ai_manager_singleton;  // first instance wins
    // --- set in the scene
    std::int32_t total_cars_pool_spawned = 0;
    std::int32_t cars = 0;  // limit of the car spawn counter (quality preset)
    std::int32_t total_human_pool_spawned = 0;
    std::int32_t human = 0;         // limit of the pedestrian spawn counter (quality preset)
    std::int32_t Police_human = 0;  // police pool size, and the limit of the police spawn counter
    std::vector<platform::Ref<platform::GameObject>> cars_ai;
    std::vector<platform::Ref<platform::GameObject>> humans_ai;
    std::vector<platform::Ref<platform::GameObject>> police_humans_ai;  // "Enemy_Police" / "Enemy_Army"
    // --- the pools, in creation order; never shrink
    std::vector<platform::Ref<platform::GameObject>> all_cars_spawned;
    std::vector<platform::Ref<platform::GameObject>> all_ai_characters_spawned;
    std::vector<platform::Ref<platform::GameObject>> all_ai_police_characters_spawned;
    // Scan radii in metres (quality preset); copied once at start as the despawn distances.
    std::int32_t radius_for_creating_ai_cars = 0;
    std::int32_t radius_for_creating_ai_humans = 0;
    float radius_avoid_near_obstacle = 0.0f;  // clearance round a car spawn node, m
    float radius_avoid_near_human = 0.0f;     // clearance round a person's spawn node, m
    // The clearance masks must leave out the node layers, or each node's own collider refuses it.
    platform::LayerMask mask_for_forward_path = platform::k_all_layers;
    platform::LayerMask mask_for_backward_path = platform::k_all_layers;
    platform::LayerMask mask_for_near_cars = platform::k_all_layers;
    platform::LayerMask mask_for_near_human = platform::k_all_layers;
    platform::LayerMask mask_for_humanai_path = platform::k_all_layers;
    platform::Ref<platform::Image> police_star_img;  // the wanted-level bar
    // --- wanted level
    static inline five_star_police police_star = five_star_police::zero_star;
    static inline float timer_decrement_police_stars = 0.0f;  // seconds until the level falls to zero
    // Offences since the level was last cleared; a rise does not reset it.
    static inline std::int32_t counter_increment_star = 0;
    // Every call of police_five_stars since the scene started, whatever it did to the level.
    static inline std::int64_t offences_reported = 0;
    // --- run-time
    bool visible_fwd = false;  // the next forward car scan takes a hidden node when set
    bool visible_bwd = false;  // the next backward car scan takes a visible node when set
    std::int32_t random_car = 0;
    std::int32_t random_human = 0;
    // Shared by every police routine: a police man was just spawned, the others skip their spawn.
    static inline bool once_police_ai = false;
    float random_starting_distance = 0.0f;  // m; car nodes nearer the manager are skipped this scan
    platform::Ref<platform::GameObject> Player;
    // Pedestrian spawns since the last reset at 2: a character switched on while it is 0 walks its
    // path forwards, else backwards, so successive spawns alternate.
    static inline std::int32_t count = 0;
    platform::Ref<platform::Camera> cam;
    // Running sums of active pool members; a successful pedestrian or police spawn does not clear its
    // counter, so the next call counts on top of it.
    std::int32_t traffic_car_counter = 0;
    std::int32_t traffic_human_counter = 0;
    std::int32_t traffic_police_counter = 0;
    static inline std::int32_t quality_level = 0;  // 0 great, 1 normal, 2 low, 3 very low
    // The two total caps are multiplied by this: 1 in the game; the benchmarks' stress setting raises it
    // with the pools.
    std::int32_t population_scale = 1;

    void awake() override;
    void start() override;
    void late_update() override;

    // --- wanted level (wanted_level.cpp)
    // One offence: counts towards the next star, or raises the level; at five stars it sets 20 s.
    void police_five_stars();
    // Set the level to one .. five stars straight away, whatever it was (the offence count stays).
    void star_change_first();
    void star_change_secnd();
    void star_change_third();
    void star_change_fourth();
    void star_change_fifth();

    // --- timed routines, started by their names
    platform::Routine update_ai();
    platform::Routine update_ai_backward_path();
    platform::Routine update_human_ai();
    platform::Routine update_human_ai_back();
    platform::Routine Update_police_ai();

    // --- spawn operations, given the chosen node
    void Create_cars_intelligently(platform::Transform* current_node);
    void Create_humans_intelligently(platform::Transform* current_node);
    void Create_police_man_intelligently(platform::Transform* current_node);

    // --- helpers the scans and tests share
    // The node's collider bounds meet the camera's view (planes computed afresh); false without a camera.
    bool node_in_view(const platform::Collider& node) const;
    // The camera's six view planes now; none without a camera.
    std::optional<std::array<platform::Plane, 6>> view_planes() const;
    // The whole number a car scan draws: [lower, radius); the lower bound itself when the range is empty.
    static int draw_starting_distance(int lower, int radius);
    // Active members of a pool.
    static int active_members(const std::vector<platform::Ref<platform::GameObject>>& pool);
    // Police routines running now; at most max(Police_human, 1) may run, further starts are ignored.
    int live_police_routines() const { return live_police_routines_; }
    int police_routine_cap() const { return Police_human > 1 ? Police_human : 1; }

    static void declare(auto& t);

private:
    struct PoliceRoutineSlot;
    platform::Routine begin_scan_chains();
    // The level, its bar and its countdown together, and one more police routine sent out.
    void set_wanted_level(five_star_police level, float countdown);
    void show_wanted_level(five_star_police level);
    enum class Pick { visible, hidden };
    // Nodes within `radius` of the manager on `mask`, into scan_; returns how many.
    int scan_nodes(float radius, platform::LayerMask mask);
    // The first scanned node beyond `min_distance` that is (or is not) in view; null when none.
    platform::Transform* first_node(int found, Pick pick, float min_distance);
    bool clear_of(platform::Transform& node, float radius, platform::LayerMask mask);
    bool population_allows(std::int32_t own_counter, std::int32_t own_limit) const;
    // Up to N random draws over the pool; the first inactive member hit, or null.
    platform::GameObject* draw_inactive(const std::vector<platform::Ref<platform::GameObject>>& pool,
                                        std::int32_t& last_draw);
    void fill_pool(std::vector<platform::Ref<platform::GameObject>>& pool,
                   const std::vector<platform::Ref<platform::GameObject>>& templates, int size, bool wrap);

    std::array<platform::Collider*, k_max_scanned_nodes> scan_{};
    int live_police_routines_ = 0;  // declared for the dump, which shows the response ending
};

void AI_Manager::declare(auto& t) {
    t.field("total_cars_pool_spawned", &AI_Manager::total_cars_pool_spawned);
    t.field("cars", &AI_Manager::cars);
    t.field("total_human_pool_spawned", &AI_Manager::total_human_pool_spawned);
    t.field("human", &AI_Manager::human);
    t.field("Police_human", &AI_Manager::Police_human);
    t.field("cars_ai", &AI_Manager::cars_ai);
    t.field("humans_ai", &AI_Manager::humans_ai);
    t.field("police_humans_ai", &AI_Manager::police_humans_ai);
    t.field("all_cars_spawned", &AI_Manager::all_cars_spawned);
    t.field("all_ai_characters_spawned", &AI_Manager::all_ai_characters_spawned);
    t.field("all_ai_police_characters_spawned", &AI_Manager::all_ai_police_characters_spawned);
    t.field("radius_for_creating_ai_cars", &AI_Manager::radius_for_creating_ai_cars);
    t.field("radius_for_creating_ai_humans", &AI_Manager::radius_for_creating_ai_humans);
    t.field("radius_avoid_near_obstacle", &AI_Manager::radius_avoid_near_obstacle);
    t.field("radius_avoid_near_human", &AI_Manager::radius_avoid_near_human);
    t.field("mask_for_forward_path", &AI_Manager::mask_for_forward_path);
    t.field("mask_for_backward_path", &AI_Manager::mask_for_backward_path);
    t.field("mask_for_near_cars", &AI_Manager::mask_for_near_cars);
    t.field("mask_for_near_human", &AI_Manager::mask_for_near_human);
    t.field("mask_for_humanai_path", &AI_Manager::mask_for_humanai_path);
    t.field("police_star_img", &AI_Manager::police_star_img);
    t.field("visible_fwd", &AI_Manager::visible_fwd);
    t.field("visible_bwd", &AI_Manager::visible_bwd);
    t.field("random_car", &AI_Manager::random_car);
    t.field("random_human", &AI_Manager::random_human);
    t.field("random_starting_distance", &AI_Manager::random_starting_distance);
    t.field("Player", &AI_Manager::Player);
    t.field("cam", &AI_Manager::cam);
    t.field("traffic_car_counter", &AI_Manager::traffic_car_counter);
    t.field("traffic_human_counter", &AI_Manager::traffic_human_counter);
    t.field("traffic_police_counter", &AI_Manager::traffic_police_counter);
    t.field("population_scale", &AI_Manager::population_scale);
    t.field("live_police_routines", &AI_Manager::live_police_routines_);
    t.operation("police_five_stars", &AI_Manager::police_five_stars);
    t.operation("star_change_first", &AI_Manager::star_change_first);
    t.operation("star_change_secnd", &AI_Manager::star_change_secnd);
    t.operation("star_change_third", &AI_Manager::star_change_third);
    t.operation("star_change_fourth", &AI_Manager::star_change_fourth);
    t.operation("star_change_fifth", &AI_Manager::star_change_fifth);
    t.operation("update_ai", &AI_Manager::update_ai);
    t.operation("update_ai_backward_path", &AI_Manager::update_ai_backward_path);
    t.operation("update_human_ai", &AI_Manager::update_human_ai);
    t.operation("update_human_ai_back", &AI_Manager::update_human_ai_back);
    t.operation("Update_police_ai", &AI_Manager::Update_police_ai);
}

}  // namespace traffic
