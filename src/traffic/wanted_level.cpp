// The wanted level: offences, the direct setters, the bar and the countdown. The police routine the
// level sends out lives with the other spawns (ai_manager_spawns.cpp).

#include "traffic/wanted_level.h"

#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "traffic/ai_manager.h"

namespace traffic {

void report_wanted_offence() {
    if (AI_Manager* manager = AI_Manager::ai_manager_singleton.get()) manager->police_five_stars();
}

void AI_Manager::police_five_stars() {
    ++offences_reported;
    const auto level = static_cast<std::int32_t>(police_star);
    if (level >= 5) {
        // Every further offence at the top sends more men and sets 20 s, even when more was left.
        set_wanted_level(five_star_police::fifth_star, k_five_star_countdown);
        return;
    }
    const WantedStep& step = k_wanted_steps[static_cast<std::size_t>(level < 0 ? 0 : level)];
    if (counter_increment_star < step.offences_needed) {
        ++counter_increment_star;  // the countdown runs on from where it was
        return;
    }
    set_wanted_level(static_cast<five_star_police>(level + 1), step.countdown);
}

void AI_Manager::star_change_first() {
    set_wanted_level(five_star_police::first_star, wanted_countdown_of(five_star_police::first_star));
}
void AI_Manager::star_change_secnd() {
    set_wanted_level(five_star_police::secnd_star, wanted_countdown_of(five_star_police::secnd_star));
}
void AI_Manager::star_change_third() {
    set_wanted_level(five_star_police::third_star, wanted_countdown_of(five_star_police::third_star));
}
void AI_Manager::star_change_fourth() {
    set_wanted_level(five_star_police::fourth_star, wanted_countdown_of(five_star_police::fourth_star));
}
void AI_Manager::star_change_fifth() {
    set_wanted_level(five_star_police::fifth_star, wanted_countdown_of(five_star_police::fifth_star));
}

void AI_Manager::set_wanted_level(five_star_police level, float countdown) {
    police_star = level;
    show_wanted_level(level);
    timer_decrement_police_stars = countdown;
    // The routine reads the level as it starts, so it is set first; beyond the cap the start is ignored.
    start_routine("Update_police_ai");
}

void AI_Manager::show_wanted_level(five_star_police level) {
    if (platform::Image* bar = police_star_img.get()) bar->set_fill_amount(wanted_bar_fill(level));
}

void AI_Manager::late_update() {
    if (timer_decrement_police_stars <= 0.0f) return;
    timer_decrement_police_stars -= platform::delta_time();
    if (timer_decrement_police_stars > 0.0f) return;
    // Straight back to zero, not star by star; the next rise needs the full count again.
    timer_decrement_police_stars = 0.0f;
    show_wanted_level(five_star_police::zero_star);
    counter_increment_star = 0;
    police_star = five_star_police::zero_star;
}

}  // namespace traffic
