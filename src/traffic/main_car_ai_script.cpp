#include "traffic/main_car_ai_script.h"

#include "platform/physics/collider.h"

namespace traffic {

main_car_ai_script* car_of(const platform::Collider& collider) {
    return collider.get_component_in_parent<main_car_ai_script>();
}

void main_car_ai_script::start() {}
void main_car_ai_script::on_enable() {}
void main_car_ai_script::on_disable() {}
void main_car_ai_script::on_destroy() {}
void main_car_ai_script::late_update() {}
void main_car_ai_script::on_collision_enter(const platform::Collision&) {}

void main_car_ai_script::BrakeApply() {
    if (check_player) return;
    isbrake = true;
}

void main_car_ai_script::No_Brake() {
    if (!check_player) isbrake = false;
}

void main_car_ai_script::BrakeApply_whenplayergetoutofcar() {
    if (!check_player) isbrake = true;
}

void main_car_ai_script::Check_Waypoint_Distance() {}
void main_car_ai_script::Steer_Method_AI() {}
void main_car_ai_script::Police_steer_method_ai() {}
void main_car_ai_script::GetInput() {}
void main_car_ai_script::Accelerate_steer_mechanics() {}
void main_car_ai_script::engine_sound() {}
void main_car_ai_script::police_mechanics() {}
void main_car_ai_script::police_out_of_car_mechanics() {}
void main_car_ai_script::police_car_destroy() {}
void main_car_ai_script::Explode() {}
void main_car_ai_script::Blast_surrounding_effect() {}
void main_car_ai_script::repeat_horn() {}
void main_car_ai_script::repeat_horn2() {}
void main_car_ai_script::time() {}
void main_car_ai_script::deactive() {}
bool main_car_ai_script::slow_motion_pending() const {
    return is_invoking("time");
}
void main_car_ai_script::restore_normal_time() const {}
void main_car_ai_script::seat_driver() {}
void main_car_ai_script::cache_driver_components() {}
void main_car_ai_script::apply_player_values() {}
void main_car_ai_script::restore_ai_values() {}
platform::Transform* main_car_ai_script::node_at(std::int32_t) const {
    return nullptr;
}
void main_car_ai_script::steer_towards(platform::Vec3) {}

}  // namespace traffic
