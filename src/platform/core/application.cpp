/*
 * Keeps the process-wide settings in one shared state that the free functions read and write,
 * without any locking.
 */
#include "platform/core/application.h"

#include <algorithm>

namespace platform {

ApplicationState& application() {
    static ApplicationState state;
    return state;
}

void set_quality_level(int level) {
    // Out-of-range levels are pulled to the nearest end: 7 becomes 3 and -1 becomes 0.
    application().quality_level = std::clamp(level, 0, 3);
}
int quality_level() {
    return application().quality_level;
}
int screen_width() {
    return application().screen_width;
}
int screen_height() {
    return application().screen_height;
}
void set_screen_size(int width, int height) {
    // A size of 0 by 0 is stored as 1 by 1, so later ratios never divide by zero.
    application().screen_width = std::max(width, 1);
    application().screen_height = std::max(height, 1);
}
void set_never_sleep(bool never) {
    application().never_sleep = never;
}
void request_quit() {
    application().quit_requested = true;
}
void request_memory_cleanup() {
    ++application().memory_cleanup_requests;
}

}  // namespace platform
