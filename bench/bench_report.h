#pragma once

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

// What a start-up probe reports to the benchmark that ran it: the moment its first frame
// was shown and how much memory it holds, as one line on standard output.
namespace keyhole::bench {

inline long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Processor time the whole process has taken, every thread counted.
inline long long processCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

inline long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// The second figure is the resident memory in KiB, or what else the probe was asked for.
inline void report(long long firstFrameNs, long long figure) {
    std::printf("probe %lld %lld\n", firstFrameNs, figure);
    std::fflush(stdout);
}

}  // namespace keyhole::bench
