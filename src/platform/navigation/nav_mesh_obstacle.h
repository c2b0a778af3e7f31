#pragma once
// Cuts a hole in the navigation mesh while enabled on an active object, so paths go round it (a parked
// car, the player on foot). The hole is the shape grown by the mesh's agent radius; switching it on or
// off rebuilds the mesh tiles under it before the next path is planned.
//
// A moving obstacle is taken out of the mesh while it moves and cut again once it has stood still for
// `stationary_seconds` (`carve_only_stationary`), else cut again whenever it moved `move_threshold`.

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace platform {

class NavigationWorld;

class NavMeshObstacle final : public Behaviour {
    BOROUGH_COMPONENT(NavMeshObstacle)
public:
    enum Shape { box = 0, cylinder = 1 };

    int shape = box;
    Vec3 center{0.0f};    // local offset
    Vec3 size{1.0f};      // box: full size per axis, local (scaled by the object's scale)
    float radius = 0.5f;  // cylinder, local
    float height = 2.0f;  // cylinder, local, centred on `center`
    bool carve_only_stationary = true;
    float move_threshold = 0.1f;      // metres
    float stationary_seconds = 0.5f;  // scaled seconds

    bool is_carving() const { return carved_id_ != 0; }

    void on_enable() override;
    void on_disable() override;

    // --- used by the navigation world (not by game code)
    void advance(NavigationWorld& world, float dt);
    // The mesh was rebuilt: earlier cuts are gone.
    void forget_carve() { carved_id_ = 0; }
    void carve(NavigationWorld& world);

    static void declare(auto& t) {
        t.field("shape", &NavMeshObstacle::shape);
        t.field("center", &NavMeshObstacle::center);
        t.field("size", &NavMeshObstacle::size);
        t.field("radius", &NavMeshObstacle::radius);
        t.field("height", &NavMeshObstacle::height);
        t.field("carve_only_stationary", &NavMeshObstacle::carve_only_stationary);
        t.field("move_threshold", &NavMeshObstacle::move_threshold);
        t.field("stationary_seconds", &NavMeshObstacle::stationary_seconds);
    }

private:
    void uncarve(NavigationWorld& world);

    std::uint32_t carved_id_ = 0;
    Vec3 carved_position_{0.0f};
    float still_seconds_ = 0.0f;
    bool refused_ = false;  // the obstacle table was full: no retry until switched on again
};

}  // namespace platform
