#pragma once
// Process-level settings the game reads and writes: graphics quality, screen size, sleep timeout,
// quitting. They live for the whole process (quality is deliberately not stored).

namespace platform {

struct ApplicationState {
    int quality_level = 1;    // 0..3; set_quality_level clamps
    int screen_width = 1280;  // pixels; the frontend writes the window's size
    int screen_height = 720;
    bool never_sleep = false;
    bool quit_requested = false;
    int memory_cleanup_requests = 0;  // counted, otherwise a no-op
};

ApplicationState& application();

void set_quality_level(int level);
int quality_level();
int screen_width();
int screen_height();
void set_screen_size(int width, int height);
void set_never_sleep(bool never);
void request_quit();
void request_memory_cleanup();

}  // namespace platform
