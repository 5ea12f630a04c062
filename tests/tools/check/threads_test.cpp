#include "tools/check/threads.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace keyhole::check {
namespace {

// Bound to one core, the process has one core to work on, however many the machine has.
TEST(UsableCores, FollowTheAffinityRatherThanTheMachine) {
    std::thread([] {
        cpu_set_t all;
        CPU_ZERO(&all);
        ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
        EXPECT_EQ(usableCores(), static_cast<std::size_t>(CPU_COUNT(&all)));
        int first = 0;
        while (!CPU_ISSET(first, &all)) ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        EXPECT_EQ(usableCores(), 1u);
    }).join();
}

}  // namespace
}  // namespace keyhole::check
