#include "engine/Random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
} // namespace

double RandomUniform() {
    // The top 53 bits give every double of the form k / 2^53, so the result is below 1.
    return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

void SeedRandom(std::uint64_t seed) {
    Generator().seed(seed);
}

std::uint64_t SeedRandomFromClock() {
    const auto seed = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    SeedRandom(seed);
    return seed;
}
