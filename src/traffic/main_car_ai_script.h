#pragma once
// The city car's behaviour. This holds only what the wheels, the front sensor and the player's
// gunfire read and call; the AI car driver issue completes the class (driving, the wreck and its
// explosion, horn chain, police, player driving).

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace traffic {

class main_car_ai_script : public platform::Behaviour {
    BOROUGH_COMPONENT(main_car_ai_script)
public:
    bool isbrake = false;  // brake request: the AI throttle is 0 while set
    float inputX = 0.0f;   // steering input; the wheels turn by inputX x 33 degrees
    float zVel = 0.0f;     // forward speed in the car's own frame, m/s; spins the wheels
    bool touchLB = false;  // wheel contact flags, written by wheel_script (always all four at once)
    bool touchLF = false;
    bool touchRB = false;
    bool touchRF = false;
    bool check_player = false;  // the player is driving this car
    float Car_health = 100.0f;  // shots take the gun's damage off; wrecked at or below 0
    platform::Ref<platform::GameObject> Player_Driver;  // the player seated in the car, when driving

    // Brake request from the front sensor; a player-driven car ignores it.
    void BrakeApply();

    static void declare(auto& t) {
        t.field("isbrake", &main_car_ai_script::isbrake);
        t.field("inputX", &main_car_ai_script::inputX);
        t.field("zVel", &main_car_ai_script::zVel);
        t.field("touchLB", &main_car_ai_script::touchLB);
        t.field("touchLF", &main_car_ai_script::touchLF);
        t.field("touchRB", &main_car_ai_script::touchRB);
        t.field("touchRF", &main_car_ai_script::touchRF);
        t.field("check_player", &main_car_ai_script::check_player);
        t.field("Car_health", &main_car_ai_script::Car_health);
        t.field("Player_Driver", &main_car_ai_script::Player_Driver);
        t.operation("BrakeApply", &main_car_ai_script::BrakeApply);
    }
};

}  // namespace traffic
