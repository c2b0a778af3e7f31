#include "traffic/ai_manager.h"

#include <algorithm>

#include "ai/enemy_subscribe.h"
#include "platform/core/application.h"
#include "platform/core/world.h"
#include "platform/math/random.h"
#include "traffic/main_car_ai_script.h"
#include "traffic/quality_presets.h"

namespace traffic {
void AI_Manager::awake() {
    if (!ai_manager_singleton) ai_manager_singleton = this;
    cam = platform::main_camera();
}

void AI_Manager::fill_pool(std::vector<platform::Ref<platform::GameObject>>& pool,
                           const std::vector<platform::Ref<platform::GameObject>>& templates, int size,
                           bool wrap) {
    pool.clear();
    const int kinds = static_cast<int>(templates.size());
    // Without wrap-around (the police pool) the copies stop at the shorter of the size and the list.
    const int copies = wrap ? size : std::min(size, kinds);
    if (kinds == 0 || copies <= 0) return;  // no template, no copy
    pool.reserve(static_cast<std::size_t>(copies));
    for (int i = 0; i < copies; ++i) {
        const int pick = i < kinds ? i : platform::random_range_int(0, kinds);
        const platform::GameObject* original = templates[static_cast<std::size_t>(pick)].get();
        if (!original) continue;
        platform::GameObject& copy =
            platform::instantiate(*original, original->transform().position(), platform::k_identity);
        // Each copy switches itself off in its own start-up, so the pool comes to rest inactive.
        copy.set_active(true);
        pool.emplace_back(&copy);
    }
}

void AI_Manager::start() {
    Player = platform::find_with_tag("Player");
    const int platform_level = platform::quality_level();
    if (platform_level >= 0 && platform_level <= 3) quality_level = platform_level;
    // A preset picked before the scene (the command line, the settings) counts as the scene's own, so
    // the despawn distances copied below are that preset's too.
    if (const QualityPreset* chosen = quality_preset_chosen_before_start())
        apply_quality_preset(*chosen, this);

    fill_pool(all_cars_spawned, cars_ai, total_cars_pool_spawned, true);
    fill_pool(all_ai_characters_spawned, humans_ai, total_human_pool_spawned, true);
    fill_pool(all_ai_police_characters_spawned, police_humans_ai, Police_human, false);

    main_car_ai_script::radius_to_destroy_vehicle = radius_for_creating_ai_cars;
    ai::EnemySubscribe::radius_to_destroy_human = radius_for_creating_ai_humans;

    // A scene left while a police man had just been spawned must not hold back this one's first.
    once_police_ai = false;
    start_routine(begin_scan_chains());
    // The police routines first start mid-chase, all of them within seconds of a run of offences.
    platform::warm_routine_frames(police_routine_cap(), [this] { return Update_police_ai(); });

    // The level is not saved: every scene starts clean, whatever the last one left.
    show_wanted_level(five_star_police::zero_star);
    counter_increment_star = 0;
    police_star = five_star_police::zero_star;
    timer_decrement_police_stars = 0.0f;
    offences_reported = 0;
}

platform::Routine AI_Manager::begin_scan_chains() {
    // The copies switch themselves off in their own start-up, which runs after this one: a scan now
    // would find the whole pool switched on and drop the scene's first spawns.
    co_await platform::next_frame();
    start_routine("update_ai");
    start_routine("update_human_ai");
}

}  // namespace traffic
