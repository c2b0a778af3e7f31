#pragma once
// How police cars enter the city: a few police cars placed switched off in each city wait here. While
// the wanted level stands at `stars_needed` or more and none of them is out, the next one is put on a
// car path node `nearest` to `farthest` metres from the player with a clear line to them, the one whose
// lane runs straightest at them (it steers straight at the player), and switched on; its own start-up seats
// its officer and the chase begins. A police car is destroyed once its officer has left and the camera is
// far, so each placed car comes out once.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"

namespace platform {
class Collider;
}

namespace traffic {

class police_car_dispatch : public platform::Behaviour {
    BOROUGH_COMPONENT(police_car_dispatch)
public:
    static constexpr int k_node_capacity = 1024;  // nodes one search can see

    std::vector<platform::Ref<platform::GameObject>> police_cars;  // placed, switched off
    std::int32_t stars_needed = 2;
    // Beyond 60 m: a police car standing still within 60 m of the player counts as stuck and lets its
    // officer out at once, so it must start farther off to chase at all.
    float nearest = 65.0f;                                    // m from the player
    float farthest = 110.0f;                                  // m
    float check_every = 2.0f;                                 // s of game time
    platform::LayerMask node_mask = 0;                        // the car path nodes' layers
    platform::LayerMask sight_mask = platform::k_all_layers;  // what blocks the line to the player
    platform::Ref<platform::GameObject> player;

    void start() override;
    void dispatch();

    static void declare(auto& t) {
        t.field("police_cars", &police_car_dispatch::police_cars);
        t.field("stars_needed", &police_car_dispatch::stars_needed);
        t.field("nearest", &police_car_dispatch::nearest);
        t.field("farthest", &police_car_dispatch::farthest);
        t.field("check_every", &police_car_dispatch::check_every);
        t.field("node_mask", &police_car_dispatch::node_mask);
        t.field("sight_mask", &police_car_dispatch::sight_mask);
        t.field("player", &police_car_dispatch::player);
        t.operation("dispatch", &police_car_dispatch::dispatch);
    }

private:
    std::array<platform::Collider*, k_node_capacity> found_{};
};

}  // namespace traffic
