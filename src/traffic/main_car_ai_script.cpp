#include "traffic/main_car_ai_script.h"

namespace traffic {

void main_car_ai_script::BrakeApply() {
    if (check_player) return;
    isbrake = true;
    // The horn chain ("repeat_horn" after 1 s) arrives with the car driver.
}

}  // namespace traffic
