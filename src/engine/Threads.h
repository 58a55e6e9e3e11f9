#pragma once

#include <cstdint>

// Systems smaller than this run on one thread: below it a step takes a few tens of
// microseconds, and starting the other threads would cost more than they save.
inline constexpr int ThreadsFrom = 8192;

// The most parts a pass is divided into (and threads it runs on).
inline constexpr int MaxParts = 256;

// The threads a pass over N particles uses when `threads` are allowed (one in a build
// without OpenMP).
inline int ThreadsFor(int N, int threads) {
#if defined(_OPENMP)
    return N >= ThreadsFrom && threads > 1 ? (threads < MaxParts ? threads : MaxParts) : 1;
#else
    (void)N;
    (void)threads;
    return 1;
#endif
}

// Runs part(t, from, to) for the `parts` consecutive parts [from, to) of [begin, end), each
// on a thread of its own when there is more than one part. Every part's work must be its
// own: then the results do not depend on how many parts there are.
template <class Part> void ForParts(int begin, int end, int parts, const Part& part) {
    const auto bound = [&](int t) {
        return begin + static_cast<int>(static_cast<std::int64_t>(end - begin) * t / parts);
    };
    if (parts <= 1) {
        part(0, begin, end);
        return;
    }
#pragma omp parallel for num_threads(parts) schedule(static, 1)
    for (int t = 0; t < parts; ++t) {
        part(t, bound(t), bound(t + 1));
    }
}

// Runs part(t, cuts[t], cuts[t + 1]) for the `parts` parts (cuts holds parts + 1 bounds),
// each on a thread of its own when there is more than one (part t on the team's thread t, as
// in ForParts).
template <class Part> void ForCuts(const int* cuts, int parts, const Part& part) {
    if (parts <= 1) {
        part(0, cuts[0], cuts[1]);
        return;
    }
#pragma omp parallel for num_threads(parts) schedule(static, 1)
    for (int t = 0; t < parts; ++t) {
        part(t, cuts[t], cuts[t + 1]);
    }
}
