// Three player's-eye checks of the city's traffic in "first", headless with a fixed seed (quality 0):
//   lane    the player steps into the lane 25 m ahead of a moving car and stands there 15 s: the car
//           must stop short of them and honk, then drive on within 10 s once they step back out
//   wreck   a car near the player takes a pistol's 20 damage every 0.3 s until it explodes, with a
//           pedestrian placed 4 m from it: the debris must be thrown, the pedestrian and the driver
//           hurt, and the time scale back at 1 three seconds later (the player, who may be caught
//           in the blast, cannot be defeated meanwhile: that would stop the game's time)
//   police  the wanted level at two stars: a police car must come out, chase the player, come within
//           25 m (it stops at 10 m, or where the kerb holds it short) and let its officer out within 40 s
// The shots are the damage the player's gunfire deals (the aim and trigger are tested elsewhere).
// Exit 1 when a check failed.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/random.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "platform/storage/data_folder.h"
#include "player/player_tps_controller.h"
#include "populated_city.h"
#include "traffic/main_car_ai_script.h"
#include "traffic/path_maker.h"
#include "traffic/police_car_dispatch.h"
#include "traffic/quality_presets.h"

namespace {

using platform::Vec3;
using traffic::main_car_ai_script;

void run(bench_support::PopulatedCity& city, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
        city.step();
}

main_car_ai_script* moving_car(const traffic::AI_Manager& manager, Vec3 near, float within) {
    for (const auto& member : manager.all_cars_spawned) {
        platform::GameObject* object = member.get();
        auto* car = object ? object->get_component<main_car_ai_script>() : nullptr;
        if (!car || !object->active_self() || car->isbrake || car->zVel < 3.0f || !car->path) continue;
        if (!car->explode_once) continue;
        if (platform::distance(object->transform().position(), near) > within) continue;
        return car;
    }
    return nullptr;
}

// The first moving car within `within` metres of the player, waiting up to 60 s of play for one.
main_car_ai_script* wait_for_moving_car(bench_support::PopulatedCity& city,
                                        const traffic::AI_Manager& manager,
                                        const platform::GameObject& player, float within) {
    for (int tries = 0; tries < 60; ++tries) {
        if (main_car_ai_script* car = moving_car(manager, player.transform().position(), within)) return car;
        run(city, 1.0f);
    }
    return nullptr;
}

// A point on the car's path about `ahead` metres on from the car.
Vec3 point_ahead(const main_car_ai_script& car, float ahead) {
    const traffic::Path_maker& path = *car.path;
    const int count = path.node_count();
    Vec3 from = car.transform().position();
    float left = ahead;
    for (int k = 0; k < count; ++k) {
        const Vec3 to =
            path.optimized_list_of_nodes[static_cast<std::size_t>((car.currentnode + k) % count)]->position();
        const float d = platform::distance(from, to);
        if (d >= left) return from + (to - from) * (left / d);
        left -= d;
        from = to;
    }
    return from;
}

bool lane_check(bench_support::PopulatedCity& city, platform::RecordingAudioBackend& audio) {
    const traffic::AI_Manager& manager = *traffic::AI_Manager::ai_manager_singleton;
    platform::GameObject& player = *manager.Player;
    main_car_ai_script* car = wait_for_moving_car(city, manager, player, 60.0f);
    if (!car) {
        std::printf("lane: FAIL: no moving car near the player in 60 s\n");
        return false;
    }
    const Vec3 home = player.transform().position();
    const Vec3 stand = point_ahead(*car, 25.0f);
    player.transform().set_position(stand);
    const int horns_before = audio.play_count("horn");
    float closest = 1e9f, speed_at_end = 0.0f;
    bool braked = false;
    for (int i = 0; i < 15 * 60; ++i) {
        city.step();
        if (!car->game_object().active_self()) break;
        closest = std::min(closest, platform::distance(car->transform().position(), stand));
        braked = braked || car->isbrake;
        speed_at_end = car->zVel;
    }
    const int horns = audio.play_count("horn") - horns_before;
    player.transform().set_position(home);
    float speed_after = 0.0f;
    for (int i = 0; i < 10 * 60 && speed_after < 2.0f; ++i) {
        city.step();
        speed_after = car->zVel;
    }
    const bool ok =
        braked && closest > 3.0f && std::fabs(speed_at_end) < 0.5f && horns >= 1 && speed_after >= 2.0f;
    std::printf(
        "lane: %s: car %s stopped %.1f m from the player's feet (centre to feet), speed after 15 s %.2f m/s, "
        "braked %s, horns %d, speed within 10 s of stepping out %.1f m/s\n",
        ok ? "PASS" : "FAIL", car->name().c_str(), closest, speed_at_end, braked ? "yes" : "no", horns,
        speed_after);
    return ok;
}

bool wreck_check(bench_support::PopulatedCity& city) {
    const traffic::AI_Manager& manager = *traffic::AI_Manager::ai_manager_singleton;
    platform::GameObject& player = *manager.Player;
    main_car_ai_script* car = wait_for_moving_car(city, manager, player, 50.0f);
    if (!car) {
        std::printf("wreck: FAIL: no car near the player in 60 s\n");
        return false;
    }
    // A pedestrian beside the car when it goes up.
    ai::Generic_Health_System* bystander = nullptr;
    for (const auto& member : manager.all_ai_characters_spawned) {
        if (!member || !member->active_self()) continue;
        bystander = member->get_component<ai::Generic_Health_System>();
        if (bystander) break;
    }
    const ai::Generic_Health_System* driver = car->driver_health_system.get();
    const int driver_before = driver ? driver->health : 0;
    const int bystander_before = bystander ? bystander->health : 0;
    // The car may have come close: a player caught in the blast and defeated would stop the game's
    // time, so the player outlasts this check and gets their health back after it.
    auto* controller = player.get_component<Player_Tps_Controller>();
    const float player_health = controller ? controller->player_health : 0.0f;
    if (controller) controller->player_health = 1e6f;
    int shots = 0;
    while (car->explode_once && shots < 20) {
        if (bystander && car->Car_health <= 20.0f) {
            bystander->transform().set_position(car->transform().position() +
                                                car->transform().right() * 4.0f);
        }
        car->Car_health -= 20.0f;
        ++shots;
        run(city, 0.3f * platform::time_scale());
    }
    if (car->explode_once) {
        std::printf("wreck: FAIL: 20 shots and no explosion\n");
        return false;
    }
    std::vector<Vec3> debris_at;
    for (const auto& piece : car->all_exploding_objects)
        debris_at.push_back(piece ? piece->transform().position() : Vec3(0.0f));
    const float slowed = platform::time_scale();
    // 0.5 s of game time at the slow motion's pace, then normal frames.
    float flown = 0.0f;
    for (int i = 0; i < 60; ++i) {
        city.step();
        for (std::size_t k = 0; k < debris_at.size(); ++k) {
            const platform::GameObject* piece = car->all_exploding_objects[k].get();
            if (piece)
                flown = std::max(flown, platform::distance(piece->transform().position(), debris_at[k]));
        }
    }
    run(city, 3.0f);
    for (std::size_t k = 0; k < debris_at.size(); ++k) {
        const platform::GameObject* piece = car->all_exploding_objects[k].get();
        if (piece) flown = std::max(flown, platform::distance(piece->transform().position(), debris_at[k]));
    }
    const float after = platform::time_scale();
    if (controller) controller->player_health = player_health;
    for (const auto& piece : car->all_exploding_objects)
        if (piece)
            std::printf("  debris at (%.1f, %.1f, %.1f)\n", piece->transform().position().x,
                        piece->transform().position().y, piece->transform().position().z);
    if (bystander)
        std::printf("  bystander %.1f m from the car, health %d\n",
                    platform::distance(bystander->transform().position(), car->transform().position()),
                    bystander->health);
    const int driver_after = driver ? driver->health : 0;
    const bool bystander_hurt = !bystander || bystander->health < bystander_before;
    const bool ok =
        slowed < 0.5f && after == 1.0f && flown > 1.0f && bystander_hurt && (!driver || driver_after <= 0);
    std::printf(
        "wreck: %s: %d shots, time scale %.1f at the blast and %.1f 3 s later, debris thrown up to %.1f m, "
        "driver health %d -> %d, bystander %s\n",
        ok ? "PASS" : "FAIL", shots, slowed, after, flown, driver_before, driver_after,
        bystander ? (bystander_hurt ? "hurt" : "NOT hurt") : "none near");
    return ok;
}

// Why no police car came out: the cars still waiting, the nodes in the search ring, and what stands
// in the line from each of them to the player.
void explain_no_police_car(const traffic::police_car_dispatch& dispatch, const platform::GameObject& player) {
    int waiting = 0;
    for (const auto& entry : dispatch.police_cars)
        waiting += entry && !entry->active_self() ? 1 : 0;
    std::array<platform::Collider*, traffic::police_car_dispatch::k_node_capacity> found{};
    const Vec3 target = player.transform().position();
    const int count = platform::overlap_sphere(target, dispatch.farthest, found, dispatch.node_mask,
                                               platform::QueryTriggers::collide);
    int in_ring = 0;
    std::map<std::string, int> blockers;
    std::printf("  police cars waiting %d of %zu; nodes within %.0f m: %d; dispatch %s, %s; stars %d\n",
                waiting, dispatch.police_cars.size(), dispatch.farthest, count,
                dispatch.is_active_and_enabled() ? "on" : "off",
                dispatch.is_invoking("dispatch") ? "checking" : "NOT checking",
                static_cast<int>(traffic::AI_Manager::police_star));
    for (int i = 0; i < count; ++i) {
        const Vec3 at = found[static_cast<std::size_t>(i)]->transform().position();
        if (platform::distance(at, target) < dispatch.nearest) continue;
        ++in_ring;
        const Vec3 eye = at + Vec3(0.0f, 1.0f, 0.0f);
        const Vec3 to = target + Vec3(0.0f, 1.0f, 0.0f) - eye;
        platform::RaycastHit hit;
        if (!platform::raycast(eye, to, platform::length(to) - 2.0f, hit, dispatch.sight_mask)) {
            std::printf("  node at (%.1f, %.1f) has a clear line\n", at.x, at.z);
        } else {
            ++blockers[hit.game_object()->name()];
        }
    }
    std::printf("  nodes in the ring: %d; their lines blocked by:", in_ring);
    for (const auto& [name, lines] : blockers)
        std::printf(" '%s' %d", name.c_str(), lines);
    std::printf("\n");
}

bool police_check(bench_support::PopulatedCity& city) {
    traffic::AI_Manager& manager = *traffic::AI_Manager::ai_manager_singleton;
    platform::GameObject& player = *manager.Player;
    const platform::GameObject* holder = platform::find_object("Police_Cars");
    const auto* dispatch = holder ? holder->get_component<traffic::police_car_dispatch>() : nullptr;
    if (!dispatch) {
        std::printf("police: FAIL: no police cars in the city\n");
        return false;
    }
    traffic::AI_Manager::police_star = traffic::five_star_police::secnd_star;
    traffic::AI_Manager::timer_decrement_police_stars = 1000.0f;
    main_car_ai_script* car = nullptr;
    float came_out_at = 0.0f, closest = 1e9f, start_distance = 0.0f;
    bool officer_out = false;
    for (int i = 0; i < 40 * 60 && !officer_out; ++i) {
        city.step();
        if (!car) {
            for (const auto& entry : dispatch->police_cars) {
                if (entry && entry->active_self()) car = entry->get_component<main_car_ai_script>();
            }
            if (car) {
                came_out_at = static_cast<float>(i) / 60.0f;
                start_distance =
                    platform::distance(car->transform().position(), player.transform().position());
                std::printf(
                    "  police car out at (%.1f, %.1f, %.1f), player at (%.1f, %.1f, %.1f), search %.0f..%.0f "
                    "m\n",
                    car->transform().position().x, car->transform().position().y,
                    car->transform().position().z, player.transform().position().x,
                    player.transform().position().y, player.transform().position().z, dispatch->nearest,
                    dispatch->farthest);
            }
            continue;
        }
        closest =
            std::min(closest, platform::distance(car->transform().position(), player.transform().position()));
        officer_out = car->not_more_police;
    }
    if (!car) explain_no_police_car(*dispatch, player);
    traffic::AI_Manager::police_star = traffic::five_star_police::zero_star;
    const bool ok = car && officer_out && closest <= 25.0f;
    std::printf(
        "police: %s: a police car came out after %.1f s %.0f m away, came within %.1f m, officer %s\n",
        ok ? "PASS" : "FAIL", came_out_at, start_distance, car ? closest : 0.0f,
        officer_out ? "out" : "still in");
    return ok;
}

}  // namespace

int main() {
    if (!bench_support::set_up_city_bench("traffic_checks", 0)) return 2;
    platform::RecordingAudioBackend audio;
    platform::AudioBackend* previous = platform::set_audio_backend(&audio);
    bench_support::PopulatedCity city;
    platform::random_reseed(25);
    city.restart("first", "0 lift move\n");
    run(city, 20.0f);
    if (!traffic::AI_Manager::ai_manager_singleton || !traffic::AI_Manager::ai_manager_singleton->Player) {
        std::fprintf(stderr, "traffic checks: the city has no population manager\n");
        return 1;
    }
    const bool lane = lane_check(city, audio);
    const bool wreck = wreck_check(city);
    run(city, 3.0f);
    const bool police = police_check(city);
    platform::set_audio_backend(previous);
    return lane && wreck && police ? 0 : 1;
}
