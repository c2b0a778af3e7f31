// "first" headless with a fixed seed, the player standing at the start, with the wanted level played
// from zero to five stars and back: 60 s of quiet play first, then eight offences (three stars), ten
// more 13 s later (five stars on the 18th), then none until the level has fallen and the police
// routines have ended. Heap calls (malloc level, the physics library's allocator included) are
// counted per frame in three stretches:
//   quiet    the last 30 s before the first offence (the population's own frames)
//   chase    from the first offence until no police routine is left (officers and army men spawned,
//            walking up and shooting)
//   after    30 s more, the men already sent still fighting
// Printed: calls and frames with any call per stretch, the most in one frame and where, the men sent,
// the routines at the end. Exit 1 when a routine is left running or nobody was sent.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "counting_allocator.h"
#include "platform/math/random.h"
#include "platform/storage/data_folder.h"
#include "populated_city.h"
#include "traffic/quality_presets.h"

namespace {

constexpr int k_first_offence = 3600;  // frame; the population has long come up by then
constexpr int k_second_run = k_first_offence + 800;
constexpr int k_quiet_from = k_first_offence - 1800;

struct Stretch {
    const char* name;
    long long calls = 0, frames_with_calls = 0, most = 0;
    int most_at = 0, frames = 0;
    void add(long long made, int frame) {
        ++frames;
        calls += made;
        frames_with_calls += made > 0 ? 1 : 0;
        if (made > most) {
            most = made;
            most_at = frame;
        }
    }
    void print() const {
        std::printf("%-6s %5d frames: %lld heap calls in %lld frames (most %lld, frame %d)\n", name, frames,
                    calls, frames_with_calls, most, most_at);
    }
};

}  // namespace

int main() {
    if (!bench_support::set_up_city_bench("wanted_level_soak", 0)) return 2;
    bench_support::PopulatedCity city;
    platform::random_reseed(25);
    city.restart("first", "");
    city.step();
    traffic::AI_Manager* manager = traffic::AI_Manager::ai_manager_singleton.get();
    if (!manager) {
        std::fprintf(stderr, "wanted level soak: the city has no population manager\n");
        return 1;
    }
    // BOROUGH_TRACE_ALLOCATIONS=1 prints the stack of every counted heap call to stderr.
    const bool trace = std::getenv("BOROUGH_TRACE_ALLOCATIONS") != nullptr;
    Stretch quiet{"quiet"}, chase{"chase"}, after{"after"};
    int chase_ended = 0, most_sent = 0;
    for (int frame = 2; chase_ended == 0 || frame <= chase_ended + 1800; ++frame) {
        const bool offence =
            (frame >= k_first_offence && frame < k_first_offence + 8 * 10 &&
             (frame - k_first_offence) % 10 == 0) ||
            (frame >= k_second_run && frame < k_second_run + 10 * 10 && (frame - k_second_run) % 10 == 0);
        const bool counted = frame >= k_quiet_from;
        if (trace && counted) bench_support::trace_allocations(true);
        const long long before = bench_support::allocation_count();
        if (offence) manager->police_five_stars();
        city.step();
        const long long made = bench_support::allocation_count() - before;
        if (trace) bench_support::trace_allocations(false);
        most_sent = std::max(most_sent,
                             traffic::AI_Manager::active_members(manager->all_ai_police_characters_spawned));
        if (frame >= k_quiet_from && frame < k_first_offence) {
            quiet.add(made, frame);
        } else if (frame >= k_first_offence && chase_ended == 0) {
            chase.add(made, frame);
            if (frame > k_second_run + 100 &&
                traffic::AI_Manager::police_star == traffic::five_star_police::zero_star &&
                manager->live_police_routines() == 0)
                chase_ended = frame;
        } else if (chase_ended != 0) {
            after.add(made, frame);
        }
        if (frame > k_first_offence + 60 * 120) {
            std::printf("the chase did not end within 120 s\n");
            return 1;
        }
    }
    quiet.print();
    chase.print();
    after.print();
    std::printf("men sent (most at once): %d; police routines left: %d; the chase ended at frame %d\n",
                most_sent, manager->live_police_routines(), chase_ended);
    return most_sent > 0 && manager->live_police_routines() == 0 ? 0 : 1;
}
