#pragma once
// Runs a piece of a test in a forked child, for what a test cannot do to its own process: run as an
// unprivileged user (tests run as root on CI), or with almost no file descriptors left.

#include <functional>

namespace test_support {

struct ChildLimits {
    bool as_nobody = false;     // drop to uid/gid 65534 (needs root; see can_drop_to_nobody)
    int free_descriptors = -1;  // when >= 0: lower the open-file limit to the lowest free one + this
};

// The child's exit status from `body` (0..255), or -1 when it did not exit normally. `warm_up` runs in
// the child before the limits: the sanitizer's first check of each polymorphic type needs two file
// descriptors of its own, so a body that runs with none left must meet its types there first (the log
// sink is met in any case).
int run_in_child(const ChildLimits& limits, const std::function<int()>& body,
                 const std::function<void()>& warm_up = {});

// True when this process may switch to the unprivileged user (it runs as root).
bool can_drop_to_nobody();

}  // namespace test_support
