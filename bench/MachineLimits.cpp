// What this machine allows a time step at most: the memory bandwidth of a STREAM-like copy
// (c = a) and triad (a = b + s c), with arrays four times the last-level cache and with
// arrays that fit in it, and the peak double-precision arithmetic of independent fused
// multiply-add chains in the widest vector registers compiled for; each on one thread and on
// all. Prints "key value" lines that bench/limits_table.py reads.
// Usage: bench_machine_limits [threads (all by default)] [megabytes per large array]

#include <algorithm>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if defined(__AVX512F__) || defined(__FMA__)
#include <immintrin.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The last-level cache in bytes, as the kernel reports it (32 MB where it does not).
std::size_t LastLevelCache() {
    for (const char* index : {"3", "2"}) {
        std::ifstream in(std::string("/sys/devices/system/cpu/cpu0/cache/index") + index + "/size");
        std::size_t kilobytes = 0;
        if (in >> kilobytes && kilobytes > 0) {
            return kilobytes * 1024;
        }
    }
    return std::size_t{32} << 20;
}

// Runs work(t, threads) on `threads` threads together `rounds` times and returns the
// shortest round's seconds (each round starts and ends at a barrier).
double BestRound(int threads, int rounds, const std::function<void(int, int)>& work) {
    std::barrier sync(threads);
    double best = 1e300;
    Clock::time_point start;
    std::vector<std::thread> team;
    const auto body = [&](int t) {
        for (int r = 0; r < rounds; ++r) {
            sync.arrive_and_wait();
            if (t == 0) {
                start = Clock::now();
            }
            work(t, threads);
            sync.arrive_and_wait();
            if (t == 0) {
                best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
            }
        }
    };
    for (int t = 1; t < threads; ++t) {
        team.emplace_back(body, t);
    }
    body(0);
    for (std::thread& member : team) {
        member.join();
    }
    return best;
}

// Thread t's share [from, to) of n elements.
void Share(std::size_t n, int t, int threads, std::size_t& from, std::size_t& to) {
    from = n * static_cast<std::size_t>(t) / static_cast<std::size_t>(threads);
    to = n * static_cast<std::size_t>(t + 1) / static_cast<std::size_t>(threads);
}

struct Bandwidth {
    double copy = 0;  // bytes per second, counting 16 bytes an element (read a, write c)
    double triad = 0; // 24 bytes an element (read b and c, write a)
};

// Copy and triad over arrays of n doubles, each thread touching its share first.
Bandwidth MeasureBandwidth(std::size_t n, int threads, int rounds) {
    // Left uninitialised here: each thread's first touch places its share near it.
    const std::unique_ptr<double[]> a(new double[n]), b(new double[n]), c(new double[n]);
    double* __restrict pa = a.get();
    double* __restrict pb = b.get();
    double* __restrict pc = c.get();
    BestRound(threads, 1, [&](int t, int k) {
        std::size_t from = 0, to = 0;
        Share(n, t, k, from, to);
        for (std::size_t i = from; i < to; ++i) {
            pa[i] = 1.0;
            pb[i] = 2.0;
            pc[i] = 0.5;
        }
    });
    const double s = 3.0;
    const double copy = BestRound(threads, rounds, [&](int t, int k) {
        std::size_t from = 0, to = 0;
        Share(n, t, k, from, to);
        for (std::size_t i = from; i < to; ++i) {
            pc[i] = pa[i];
        }
    });
    const double triad = BestRound(threads, rounds, [&](int t, int k) {
        std::size_t from = 0, to = 0;
        Share(n, t, k, from, to);
        for (std::size_t i = from; i < to; ++i) {
            pa[i] = pb[i] + s * pc[i];
        }
    });
    volatile double sink = pa[n / 2] + pc[n / 3];
    (void)sink;
    return {16.0 * static_cast<double>(n) / copy, 24.0 * static_cast<double>(n) / triad};
}

// The widest fused multiply-add compiled for: Lanes doubles a register.
#if defined(__AVX512F__)
using Vec = __m512d;
constexpr int Lanes = 8;
constexpr const char* Isa = "avx512";
inline Vec Splat(double v) {
    return _mm512_set1_pd(v);
}
inline Vec Fma(Vec a, Vec b, Vec c) {
    return _mm512_fmadd_pd(a, b, c);
}
inline double First(Vec v) {
    return _mm512_cvtsd_f64(v);
}
#elif defined(__FMA__) && defined(__AVX__)
using Vec = __m256d;
constexpr int Lanes = 4;
constexpr const char* Isa = "avx2-fma";
inline Vec Splat(double v) {
    return _mm256_set1_pd(v);
}
inline Vec Fma(Vec a, Vec b, Vec c) {
    return _mm256_fmadd_pd(a, b, c);
}
inline double First(Vec v) {
    return _mm256_cvtsd_f64(v);
}
#else
// No fused multiply-add compiled for: a multiply and an add (two operations) a lane.
typedef double Vec __attribute__((vector_size(16)));
constexpr int Lanes = 2;
constexpr const char* Isa = "baseline (multiply and add)";
inline Vec Splat(double v) {
    return Vec{v, v};
}
inline Vec Fma(Vec a, Vec b, Vec c) {
    return a * b + c;
}
inline double First(Vec v) {
    return v[0];
}
#endif

// Independent chains: more than the fused multiply-add units times their latency (2 x 4 on
// current cores), so that every unit starts one each cycle.
constexpr int Chains = 16;

// Floating-point operations per second: each thread runs `iterations` rounds of Chains
// independent fused multiply-adds (2 operations a lane).
double MeasurePeak(int threads, long iterations, int rounds) {
    std::vector<double> out(static_cast<std::size_t>(threads));
    const double seconds = BestRound(threads, rounds, [&](int t, int) {
        Vec acc[Chains];
        for (int c = 0; c < Chains; ++c) {
            acc[c] = Splat(1.0 + 1e-3 * (c + t));
        }
        const Vec m = Splat(0.9999999), add = Splat(1e-7); // tends to 1: stays finite
        for (long it = 0; it < iterations; ++it) {
#pragma GCC unroll 16
            for (int c = 0; c < Chains; ++c) {
                acc[c] = Fma(acc[c], m, add);
            }
        }
        double sum = 0;
        for (int c = 0; c < Chains; ++c) {
            sum += First(acc[c]);
        }
        out[static_cast<std::size_t>(t)] = sum;
    });
    volatile double sink = out[0];
    (void)sink;
    return 2.0 * Lanes * Chains * static_cast<double>(iterations) * threads / seconds;
}

void Print(const char* key, double value) {
    std::printf("%s %.3f\n", key, value);
}

} // namespace

int main(int argc, char** argv) {
    const int all = argc > 1 ? std::atoi(argv[1])
                             : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::size_t llc = LastLevelCache();
    const std::size_t large = argc > 2 ? std::strtoull(argv[2], nullptr, 10) << 20
                                       : std::max(4 * llc, std::size_t{1} << 27);
    // Three arrays of an eighth of the cache each fit in it with room to spare.
    const std::size_t small = llc / 8;
    std::printf("isa %s\nlanes %d\nthreads_all %d\nllc_MB %.1f\nlarge_array_MB %.1f\n"
                "small_array_MB %.1f\n",
                Isa, Lanes, all, llc / 1048576.0, large / 1048576.0, small / 1048576.0);
    for (const int threads : {1, all}) {
        const char* tag = threads == 1 ? "1t" : "all";
        const Bandwidth memory = MeasureBandwidth(large / sizeof(double), threads, 10);
        const Bandwidth cache = MeasureBandwidth(small / sizeof(double), threads, 100);
        const double peak = MeasurePeak(threads, 20000000, 5);
        const std::string t(tag);
        Print(("copy_memory_" + t + "_GBps").c_str(), memory.copy * 1e-9);
        Print(("triad_memory_" + t + "_GBps").c_str(), memory.triad * 1e-9);
        Print(("copy_cache_" + t + "_GBps").c_str(), cache.copy * 1e-9);
        Print(("triad_cache_" + t + "_GBps").c_str(), cache.triad * 1e-9);
        Print(("fma_peak_" + t + "_GFLOPs").c_str(), peak * 1e-9);
        std::fflush(stdout);
        if (all == 1) {
            break;
        }
    }
    return 0;
}
