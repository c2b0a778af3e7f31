#include "profiler_control.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench_support {

namespace {

struct ControlFds {
    int control = -1;
    int ack = -1;
};

ControlFds read_control_fds() {
    ControlFds fds;
    const char* value = std::getenv("BOROUGH_PROFILER_CONTROL");
    if (!value || std::sscanf(value, "%d,%d", &fds.control, &fds.ack) != 2) return {};
    return fds;
}

void send(const char* command) {
    static const ControlFds fds = read_control_fds();
    if (fds.control < 0) return;
    const std::size_t length = std::strlen(command);
    if (write(fds.control, command, length) != static_cast<ssize_t>(length)) return;
    // The profiler answers "ack" once it has switched; waiting keeps the next frame on the right side.
    char answer[8];
    if (fds.ack >= 0) [[maybe_unused]]
        const ssize_t got = read(fds.ack, answer, sizeof answer);
}

}  // namespace

void profiler_enable() {
    send("enable\n");
}
void profiler_disable() {
    send("disable\n");
}

}  // namespace bench_support
