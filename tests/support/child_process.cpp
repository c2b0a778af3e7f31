/*
 * Runs a test body in a forked process and hands its exit status back to the parent. The child
 * logs one line through a capture and runs the warm-up, then gives up root, then lowers its
 * descriptor limit, and then runs the body. It leaves by _exit, so the exit handlers and static
 * destructors copied from the test program do not run a second time.
 */
#include "child_process.h"

#include "log_capture.h"
#include "platform/log/log.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {
namespace {

constexpr uid_t nobody = 65534;

int lowest_free_descriptor() {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd;
}

}  // namespace

bool can_drop_to_nobody() {
    return ::geteuid() == 0;
}

int run_in_child(const ChildLimits& limits, const std::function<int()>& body,
                 const std::function<void()>& warm_up) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        {
            LogCapture capture;
            platform::log("warm-up");
        }
        if (warm_up) warm_up();
        // The group changes first: once setuid has given up root, the process may no longer change
        // its group.
        if (limits.as_nobody && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(120);
        if (limits.free_descriptors >= 0) {
            // Descriptors above the limit stay open; new ones are numbered from the lowest free one.
            const rlim_t limit = static_cast<rlim_t>(lowest_free_descriptor() + limits.free_descriptors);
            // With 3 as the lowest free descriptor and 2 allowed, the limit is 5, so 3 and 4 can
            // still be opened.
            const rlimit lowered{limit, limit};
            if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) ::_exit(121);
        }
        ::_exit(body() & 0xff);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
