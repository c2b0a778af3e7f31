#pragma once
// Stands in for the player's gunfire and a speeding car in the ragdoll scene: `shot_at` seconds after
// start the character nearest the player is shot (hit reaction, `damage` on the thrown-body path, the
// alarm), and `strike_at` seconds after start the nearest one still standing is struck by `car_body`
// at `strike_speed` m/s, so it falls, lies and gets up.

#include "platform/core/component.h"
#include "platform/physics/collider.h"

namespace ai {

class EnemySubscribe;

class TimedShot : public platform::Behaviour {
    BOROUGH_COMPONENT(TimedShot)
public:
    float shot_at = 2.0f;  // s of game time; < 0: no shot
    int damage = 1000;
    float strike_at = 3.0f;  // s of game time; < 0: no strike
    float strike_speed = 12.0f;
    platform::Ref<platform::Collider> car_body;  // a collider tagged "AI_Cars"

    void start() override;
    void Shoot_Nearest();
    void Strike_Nearest();

    static void declare(auto& t) {
        t.field("shot_at", &TimedShot::shot_at);
        t.field("damage", &TimedShot::damage);
        t.field("strike_at", &TimedShot::strike_at);
        t.field("strike_speed", &TimedShot::strike_speed);
        t.field("car_body", &TimedShot::car_body);
        t.operation("Shoot_Nearest", &TimedShot::Shoot_Nearest);
        t.operation("Strike_Nearest", &TimedShot::Strike_Nearest);
    }

private:
    EnemySubscribe* nearest_standing() const;
};

}  // namespace ai
