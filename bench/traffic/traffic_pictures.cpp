// Offscreen pictures of the city's traffic in "first" (fixed seed, quality 0), for looking at:
//   bench_traffic_pictures junction FILE.png   a car coming up to a corner of its ring, seen from above
//                                               the corner, with the traffic about it
//   bench_traffic_pictures wreck FILE.png      a car beside the player blown up (its health taken to 0),
//                                               0.1 s of game time into the explosion's slow motion
// The orbit camera is switched off for the picture and the main camera placed by hand.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/window.h"
#include "platform/core/camera.h"
#include "platform/math/random.h"
#include "platform/math/vector.h"
#include "platform/storage/data_folder.h"
#include "player/free_look_cam.h"
#include "populated_city.h"
#include "traffic/main_car_ai_script.h"
#include "traffic/path_maker.h"
#include "traffic/quality_presets.h"

namespace {

using platform::Vec3;
using traffic::main_car_ai_script;

constexpr long k_settle_frames = 1200;  // 20 s: the pools fill and the cars spread out

main_car_ai_script* moving_car(const traffic::AI_Manager& manager) {
    for (const auto& member : manager.all_cars_spawned) {
        platform::GameObject* object = member.get();
        auto* car = object ? object->get_component<main_car_ai_script>() : nullptr;
        if (car && object->active_self() && !car->isbrake && car->zVel > 4.0f && car->path) return car;
    }
    return nullptr;
}

// The first node on from the car's where its ring turns.
Vec3 next_corner(const main_car_ai_script& car) {
    const traffic::Path_maker& path = *car.path;
    const int n = path.node_count();
    auto at = [&](int k) {
        return path.optimized_list_of_nodes[static_cast<std::size_t>(((k % n) + n) % n)]->position();
    };
    for (int k = 0; k < n; ++k) {
        const Vec3 a = at(car.currentnode + k - 1), b = at(car.currentnode + k),
                   c = at(car.currentnode + k + 1);
        const Vec3 in = platform::normalized(b - a), out = platform::normalized(c - b);
        if (platform::dot(in, out) < 0.5f) return b;
    }
    return at(car.currentnode);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc < 3 || (mode != "junction" && mode != "wreck")) {
        std::fprintf(stderr, "usage: bench_traffic_pictures junction|wreck FILE.png\n");
        return 2;
    }
    if (!bench_support::set_up_city_bench("traffic_pictures", 0)) return 2;
    bench_support::PopulatedCity city;
    platform::random_reseed(25);
    city.restart("first", "0 lift move\n");

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    frontend::WindowOptions options;
    options.offscreen = true;
    options.fixed_frame_time = true;
    options.audio = false;
    options.screenshot = argv[2];
    const long shot_frame = mode == "junction" ? k_settle_frames + 90 : k_settle_frames + 60 + 50;
    options.frames = shot_frame;
    long frame = 0;
    main_car_ai_script* car = nullptr;
    Vec3 corner(0.0f);
    options.after_frame = [&](std::string&) {
        ++frame;
        if (frame < k_settle_frames) return true;
        const traffic::AI_Manager* manager = traffic::AI_Manager::ai_manager_singleton.get();
        platform::Camera* camera = platform::main_camera();
        if (!manager || !camera) return true;
        if (frame == k_settle_frames) {
            car = moving_car(*manager);
            if (!car) return true;
            if (auto* rig = FreeLookCam::cam_script.get()) rig->set_enabled(false);
            corner = next_corner(*car);
            if (mode == "wreck") {
                // The player stands well clear: the blast would floor them (and the health offer stop the
                // game).
                auto* player = manager->Player.get();
                if (player)
                    player->transform().set_position(car->transform().position() +
                                                     car->transform().right() * 25.0f);
            }
        }
        if (!car) return true;
        platform::Transform& eye = camera->transform();
        const Vec3 at = car->transform().position();
        if (mode == "junction") {
            // Above and behind the corner, looking back along the car's way in.
            const Vec3 back = platform::normalized(at - corner);
            eye.set_position(corner - back * 8.0f + car->transform().right() * 10.0f +
                             Vec3(0.0f, 9.0f, 0.0f));
            eye.look_at((at + corner) * 0.5f);
        } else {
            eye.set_position(at + car->transform().right() * 11.0f - car->transform().forward() * 4.0f +
                             Vec3(0.0f, 3.5f, 0.0f));
            eye.look_at(at + Vec3(0.0f, 1.0f, 0.0f));
            if (frame == k_settle_frames + 60) car->Car_health = 0.0f;  // smokes, then explodes next frame
        }
        return true;
    };
    frontend::Window window;
    std::string error;
    if (!window.open(options, error)) {
        std::fprintf(stderr, "traffic pictures: %s\n", error.c_str());
        return 1;
    }
    const int status = window.run(city.engine, city.ui);
    std::printf("%s: car %s, time scale at the picture %.2f\n", mode.c_str(),
                car ? car->name().c_str() : "none", platform::time_scale());
    return status;
}
