#pragma once
// Lets a sampling profiler see only a benchmark's measured frames. Started as
//   perf record --control=fd:CTL,ACK -D -1 ...  with BOROUGH_PROFILER_CONTROL=CTL,ACK
// (two file descriptors the caller opened on FIFOs), the profiler waits switched off until the
// benchmark says "enable" and stops counting on "disable", so scene loads and warm frames stay out.
// With the variable unset every call does nothing.

namespace bench_support {

void profiler_enable();
void profiler_disable();

}  // namespace bench_support
