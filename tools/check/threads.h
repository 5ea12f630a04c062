#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace keyhole::check {

// The cores this process may run on (its CPU affinity), at least 1: a machine's core
// count overstates them when the process is bound to a few.
std::size_t usableCores();

// Calls work(i, thread) once for each i below `count`, on `threads` threads numbered from
// 0 (the calling thread is thread 0), each taking the next i as it comes free.
template <typename Work>
void shareOut(std::size_t count, std::size_t threads, const Work& work) {
    std::atomic<std::size_t> cursor{0};
    auto worker = [&](std::size_t thread) {
        for (std::size_t i = cursor++; i < count; i = cursor++) work(i, thread);
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker, t);
    worker(0);
    for (std::thread& thread : pool) thread.join();
}

}  // namespace keyhole::check
