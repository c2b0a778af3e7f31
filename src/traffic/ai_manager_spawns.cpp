// The manager's scan chains, the view test and the three spawn operations.

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "ai/enemy_subscribe.h"
#include "platform/math/geometry.h"
#include "platform/math/random.h"
#include "platform/math/vector.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_queries.h"
#include "traffic/ai_manager.h"
#include "traffic/main_car_ai_script.h"

namespace traffic {
namespace {

constexpr int k_forward_lower_distance = 20;   // m; car nodes nearer the manager are never used
constexpr int k_backward_lower_distance = 30;  // m
constexpr float k_no_distance_test = -1.0f;
constexpr float k_car_scan_wait = 1.0f;         // seconds between the car scans
constexpr float k_human_scan_wait = 1.0f;       // after the in-view pedestrian scan
constexpr float k_human_back_scan_wait = 2.0f;  // after the out-of-view one

}  // namespace

// Holds one of the police routines' places while an instance runs; given back when it ends, is
// stopped, or hands over to its successor.
struct AI_Manager::PoliceRoutineSlot {
    explicit PoliceRoutineSlot(AI_Manager& manager) : manager_(&manager) { ++manager.live_police_routines_; }
    ~PoliceRoutineSlot() { release(); }
    PoliceRoutineSlot(const PoliceRoutineSlot&) = delete;
    PoliceRoutineSlot& operator=(const PoliceRoutineSlot&) = delete;
    void release() {
        // The manager may be gone when a scene unload stops the routine after it.
        if (AI_Manager* manager = manager_.get()) --manager->live_police_routines_;
        manager_ = nullptr;
    }

private:
    platform::Ref<AI_Manager> manager_;
};

int AI_Manager::draw_starting_distance(int lower, int radius) {
    return platform::random_range_int(lower, radius);  // an empty range gives its lower bound
}

int AI_Manager::active_members(const std::vector<platform::Ref<platform::GameObject>>& pool) {
    int active = 0;
    for (const platform::Ref<platform::GameObject>& member : pool) {
        const platform::GameObject* object = member.get();
        if (object && object->active_self()) ++active;
    }
    return active;
}

std::optional<std::array<platform::Plane, 6>> AI_Manager::view_planes() const {
    const platform::Camera* camera = cam.get();
    if (!camera) camera = platform::main_camera();  // the cached camera was destroyed
    if (!camera) return std::nullopt;
    return platform::frustum_planes(camera->view_projection());
}

bool AI_Manager::node_in_view(const platform::Collider& node) const {
    const auto planes = view_planes();
    return planes && platform::test_planes_aabb(*planes, node.bounds());
}

int AI_Manager::scan_nodes(float radius, platform::LayerMask mask) {
    // Node colliders are trigger volumes: the scan sees them whatever the project's query setting.
    return platform::overlap_sphere(transform().position(), radius, std::span(scan_), mask,
                                    platform::QueryTriggers::collide);
}

platform::Transform* AI_Manager::first_node(int found, Pick pick, float min_distance) {
    const platform::Vec3 here = transform().position();
    // Nothing moves during a scan, so the planes of the first test serve every node of it.
    const auto planes = view_planes();
    for (int i = 0; i < found; ++i) {
        platform::Collider* node = scan_[static_cast<std::size_t>(i)];
        if (!node) continue;
        if (platform::distance(node->transform().position(), here) <= min_distance) continue;
        const bool visible = planes && platform::test_planes_aabb(*planes, node->bounds());
        if (visible == (pick == Pick::visible)) return &node->transform();
    }
    return nullptr;
}

bool AI_Manager::clear_of(platform::Transform& node, float radius, platform::LayerMask mask) {
    std::array<platform::Collider*, 1> blocker{};
    return platform::overlap_sphere(node.position(), radius, std::span(blocker), mask) == 0;
}

bool AI_Manager::population_allows(std::int32_t own_counter, std::int32_t own_limit) const {
    // The car counter is cleared after every car check and the others on refusals, so the counters
    // alone would let a pedestrian spawn forget the cars on the road: each pool counts here with at
    // least the members it has switched on, so the total budget holds across the pools.
    const std::int32_t total =
        std::max(traffic_car_counter, active_members(all_cars_spawned)) +
        std::max(traffic_human_counter, active_members(all_ai_characters_spawned)) +
        std::max(traffic_police_counter, active_members(all_ai_police_characters_spawned));
    const std::int32_t scale = population_scale < 1 ? 1 : population_scale;
    if (own_counter > own_limit || total >= k_population_below * scale) return false;
    return quality_level == 0 || total <= k_reduced_quality_population * scale;
}

platform::GameObject* AI_Manager::draw_inactive(const std::vector<platform::Ref<platform::GameObject>>& pool,
                                                std::int32_t& last_draw) {
    const int size = static_cast<int>(pool.size());
    for (int attempt = 0; attempt < size; ++attempt) {
        last_draw = platform::random_range_int(0, size);
        platform::GameObject* member = pool[static_cast<std::size_t>(last_draw)].get();
        if (member && !member->active_self()) return member;
    }
    return nullptr;
}

// --- car chain

platform::Routine AI_Manager::update_ai() {
    const int found = scan_nodes(static_cast<float>(radius_for_creating_ai_cars), mask_for_forward_path);
    random_starting_distance =
        static_cast<float>(draw_starting_distance(k_forward_lower_distance, radius_for_creating_ai_cars));
    // Alternates: in view first, then out of view, ...
    if (platform::Transform* node =
            first_node(found, visible_fwd ? Pick::hidden : Pick::visible, random_starting_distance)) {
        Create_cars_intelligently(node);
        visible_fwd = !visible_fwd;  // whatever the spawn made of it
    }
    co_await platform::wait_seconds(k_car_scan_wait);
    start_routine("update_ai_backward_path");
}

platform::Routine AI_Manager::update_ai_backward_path() {
    const int found = scan_nodes(static_cast<float>(radius_for_creating_ai_cars), mask_for_backward_path);
    random_starting_distance =
        static_cast<float>(draw_starting_distance(k_backward_lower_distance, radius_for_creating_ai_cars));
    // Mirrored: out of view first, so the two directions start on opposite sides.
    if (platform::Transform* node =
            first_node(found, visible_bwd ? Pick::visible : Pick::hidden, random_starting_distance)) {
        Create_cars_intelligently(node);
        visible_bwd = !visible_bwd;
    }
    co_await platform::wait_seconds(k_car_scan_wait);
    start_routine("update_ai");
}

void AI_Manager::Create_cars_intelligently(platform::Transform* current_node) {
    if (!current_node) return;
    if (!clear_of(*current_node, radius_avoid_near_obstacle, mask_for_near_cars)) return;
    traffic_car_counter += active_members(all_cars_spawned);
    const bool allowed = population_allows(traffic_car_counter, cars);
    traffic_car_counter = 0;
    if (!allowed) return;
    platform::GameObject* car = draw_inactive(all_cars_spawned, random_car);
    if (!car) return;
    car->transform().set_position(current_node->position());
    if (auto* driver = car->get_component<main_car_ai_script>()) {
        driver->path_ref = current_node->parent();
        driver->currentnode = current_node->sibling_index();
    }
    car->set_active(true);
}

// --- pedestrian chain

platform::Routine AI_Manager::update_human_ai() {
    const int found = scan_nodes(static_cast<float>(radius_for_creating_ai_humans), mask_for_humanai_path);
    Create_humans_intelligently(first_node(found, Pick::visible, k_no_distance_test));
    co_await platform::wait_seconds(k_human_scan_wait);
    start_routine("update_human_ai_back");
}

platform::Routine AI_Manager::update_human_ai_back() {
    const int found = scan_nodes(static_cast<float>(radius_for_creating_ai_humans), mask_for_humanai_path);
    Create_humans_intelligently(first_node(found, Pick::hidden, k_no_distance_test));
    co_await platform::wait_seconds(k_human_back_scan_wait);
    start_routine("update_human_ai");
}

void AI_Manager::Create_humans_intelligently(platform::Transform* current_node) {
    if (!current_node) return;
    if (!clear_of(*current_node, radius_avoid_near_human, mask_for_near_human)) return;
    traffic_human_counter += active_members(all_ai_characters_spawned);
    if (!population_allows(traffic_human_counter, human)) {
        traffic_human_counter = 0;
        return;
    }
    platform::GameObject* person = draw_inactive(all_ai_characters_spawned, random_human);
    if (!person) return;
    person->transform().set_position(current_node->position());
    if (auto* brain = person->get_component<ai::EnemySubscribe>()) {
        brain->path_ref = current_node->parent();
        brain->currentnode = current_node->sibling_index();
    }
    person->set_active(true);  // its switch-on reads and raises `count`
    if (count >= 2) count = 0;
}

// --- police

platform::Routine AI_Manager::Update_police_ai() {
    // Every raise of the wanted level asks for one more instance; beyond the cap they are ignored.
    if (live_police_routines_ >= police_routine_cap()) co_return;
    PoliceRoutineSlot slot(*this);
    const int found = scan_nodes(static_cast<float>(radius_for_creating_ai_humans), mask_for_humanai_path);
    if (!once_police_ai) {
        if (platform::Transform* node = first_node(found, Pick::hidden, k_no_distance_test)) {
            Create_police_man_intelligently(node);
            once_police_ai = true;
        }
    }
    const five_star_police level = police_star;
    if (level == five_star_police::zero_star) co_return;
    const bool low = level == five_star_police::first_star || level == five_star_police::secnd_star;
    co_await platform::wait_seconds(low ? 5.0f : 4.0f);
    if (police_star != five_star_police::zero_star) {
        once_police_ai = false;
        slot.release();  // the successor takes this instance's place
        start_routine("Update_police_ai");
    } else if (platform::Image* bar = police_star_img.get()) {
        bar->set_fill_amount(0.0f);
    }
}

void AI_Manager::Create_police_man_intelligently(platform::Transform* current_node) {
    if (!current_node) return;
    if (!clear_of(*current_node, radius_avoid_near_human, mask_for_near_human)) return;
    traffic_police_counter += active_members(all_ai_police_characters_spawned);
    if (traffic_police_counter > Police_human) {
        traffic_police_counter = 0;
        return;
    }
    const bool army = police_star == five_star_police::fifth_star;
    const char* wanted = army ? "Enemy_Army" : "Enemy_Police";
    for (const platform::Ref<platform::GameObject>& member : all_ai_police_characters_spawned) {
        platform::GameObject* man = member.get();
        if (!man || man->active_self() || !man->compare_tag(wanted)) continue;
        man->transform().set_position(current_node->position());
        man->set_active(true);
        if (auto* brain = man->get_component<ai::EnemySubscribe>()) {
            brain->ai_behaviour_action = ai::AI_Behaviour_Actions::Melee_Fight_and_shooting;
            brain->define_statically_target(Player.get());
            (army ? brain->can_shoot_big_guns : brain->can_shoot_short_guns) = true;
            brain->bullets_spawn_again_when_finished_and_respawn_enemy();
        }
        return;
    }
}

}  // namespace traffic
