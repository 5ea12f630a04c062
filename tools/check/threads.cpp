/*
 * Counts the CPUs in the calling thread's affinity mask, or the hardware threads if reading it
 * fails.
 */
#include "tools/check/threads.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace keyhole::check {

std::size_t usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    // hardware_concurrency() may return 0 when the count is unknown.
    return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace keyhole::check
