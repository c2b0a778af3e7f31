/*
 * Builds a spinner with a lamp as its child and gives the spinner one component that drives both,
 * using a per-frame update, a repeating call and a routine.
 */
#include "app/demo_scene.h"

#include "platform/core/time.h"
#include "platform/core/world.h"

namespace app {
namespace {

// Spins half a degree per frame and blinks a lamp object once a second of game time.
class DemoSpinner : public platform::Behaviour {
    BOROUGH_COMPONENT(DemoSpinner)
public:
    platform::Ref<platform::GameObject> lamp;
    int ticks = 0;

    static void declare(auto& t) {
        t.field("lamp", &DemoSpinner::lamp);
        // The names given here must match the strings that start() passes when it schedules the
        // two operations.
        t.operation("tick", &DemoSpinner::tick);
        t.operation("blink", &DemoSpinner::blink);
    }

    void start() override {
        invoke_repeating("tick", 1.0f, 1.0f);
        start_routine("blink");
    }
    // The step is not scaled by frame time: 60 frames turn it 30 degrees, however long they took.
    void update() override { transform().rotate(platform::Vec3(0.0f, 0.5f, 0.0f)); }
    void tick() { ++ticks; }
    platform::Routine blink() {
        for (;;) {
            // Each pass flips the lamp, so two waits of 0.5 s make one full blink.
            co_await platform::wait_seconds(0.5f);
            if (lamp) lamp->set_active(!lamp->active_self());
        }
    }
};

}  // namespace

void build_demo_scene(platform::Scene& scene) {
    platform::GameObject& spinner = scene.create_object("spinner");
    platform::GameObject& lamp = scene.create_object("lamp", &spinner.transform());
    lamp.transform().set_local_position(platform::Vec3(0.0f, 2.0f, 0.0f));
    spinner.add_component<DemoSpinner>().lamp = &lamp;
}

}  // namespace app
