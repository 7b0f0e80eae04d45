// SPDX-License-Identifier: GPL-3.0-or-later
// The control and the load of the scaling figures: a CPU-bound loop that needs no memory, and
// a generator that keeps cores busy for a bounded time.
//   scriptal_cpu_loop ROUNDS             spins ROUNDS million rounds on one core, then ends
//   scriptal_cpu_loop --load N SECONDS   keeps N threads spinning for SECONDS (at most 600)
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// A chain of dependent integer steps the compiler cannot fold.
uint64_t spin(uint64_t rounds, uint64_t seed) {
    uint64_t x = seed | 1;
    for (uint64_t i = 0; i < rounds; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
    }
    return x;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        const uint64_t rounds = std::strtoull(argv[1], nullptr, 10) * 1'000'000;
        // Printed only when it cannot happen, so that the loop is not optimised away.
        if (spin(rounds, static_cast<uint64_t>(argc)) == 0) std::puts("0");
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--load") {
        const int threads = std::atoi(argv[2]);
        const int seconds = std::atoi(argv[3]);
        if (threads < 1 || threads > 1024 || seconds < 1 || seconds > 600) return 2;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::atomic<uint64_t> sink{0};
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i)
            pool.emplace_back([&, i] {
                while (std::chrono::steady_clock::now() < end)
                    sink += spin(1'000'000, static_cast<uint64_t>(i));
            });
        for (auto& t : pool) t.join();
        return sink == 1 ? 1 : 0;
    }
    std::fputs("usage: scriptal_cpu_loop ROUNDS | --load THREADS SECONDS\n", stderr);
    return 2;
}
