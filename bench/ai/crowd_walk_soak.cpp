// Five minutes of "crowd_yard" headless with a fixed seed: every character should stay on its
// sidewalk ring (within 2 m of the ring's segments), above the ground, and apart from the others.
// Prints, every 10 s of game time, the worst figures so far and exits 1 when a limit was broken:
//   ring   the largest horizontal distance of an active character from the ring, m (limit 2)
//   low    the lowest feet height of an active character, m (limit -0.5: fallen through)
//   close  the smallest distance between two active characters' centres, m (limit 0.4: their
//          agents step round each other, so capsules 0.6 m across may touch but never pass through)
//   active characters still on (every one should be: the camera stays within the despawn radius)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "ai/crowd_yard/crowd_yard_scene.h"
#include "ai/enemy_subscribe.h"
#include "headless_game.h"
#include "platform/math/random.h"
#include "platform/math/vector.h"
#include "platform/storage/data_folder.h"

namespace {

float ring_distance(platform::Vec3 p, float r) {
    const float ax = std::abs(p.x), az = std::abs(p.z);
    const float to_x_side = az <= r ? std::abs(ax - r) : std::hypot(ax - r, az - r);
    const float to_z_side = ax <= r ? std::abs(az - r) : std::hypot(ax - r, az - r);
    return std::min(to_x_side, to_z_side);
}

}  // namespace

int main() {
    platform::set_data_folder(std::filesystem::temp_directory_path() / "borough_ai_soak");
    bench_support::HeadlessGame game;
    game.engine.register_scene(ai::k_crowd_yard, ai::build_crowd_yard_scene);
    platform::random_reseed(20);
    game.restart(ai::k_crowd_yard, "");
    const ai::CrowdYardOptions options;
    float worst_ring = 0.0f, lowest = 1e9f, closest = 1e9f;
    int fewest = 1 << 30;
    std::vector<platform::Vec3> at;
    std::vector<const platform::GameObject*> who;
    int closest_frame = 0;
    const platform::GameObject* closest_a = nullptr;
    const platform::GameObject* closest_b = nullptr;
    for (int frame = 1; frame <= 5 * 60 * 60; ++frame) {
        game.step();
        if (frame < 3) continue;  // start-up and placing
        at.clear();
        who.clear();
        for (const auto& object : game.engine.scene().objects()) {
            if (!object->get_component<ai::EnemySubscribe>() || !object->active_self()) continue;
            const platform::Vec3 p = object->transform().position();
            worst_ring = std::max(worst_ring, ring_distance(p, options.ring_half_size));
            lowest = std::min(lowest, p.y);
            at.push_back(p);
            who.push_back(object.get());
        }
        fewest = std::min(fewest, static_cast<int>(at.size()));
        for (std::size_t i = 0; i < at.size(); ++i)
            for (std::size_t j = i + 1; j < at.size(); ++j) {
                const float d = platform::distance(at[i], at[j]);
                if (d >= closest) continue;
                closest = d;
                closest_frame = frame;
                closest_a = who[i];
                closest_b = who[j];
            }
        if (frame % 600 == 0)
            std::printf("t=%3ds ring=%.2f low=%.2f close=%.2f active=%d\n", frame / 60, worst_ring, lowest,
                        closest, static_cast<int>(at.size()));
    }
    const bool ok = worst_ring <= 2.0f && lowest > -0.5f && closest >= 0.4f && fewest == options.characters;
    std::printf(
        "%s: ring %.2f m (limit 2), lowest %.2f m, closest %.2f m (limit 0.4; %s and %s at frame %d), "
        "fewest active %d of %d\n",
        ok ? "pass" : "FAIL", worst_ring, lowest, closest, closest_a ? closest_a->name().c_str() : "-",
        closest_b ? closest_b->name().c_str() : "-", closest_frame, fewest, options.characters);
    return ok ? 0 : 1;
}
