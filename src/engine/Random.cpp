#include "engine/Random.h"

#include <chrono>
#include <random>

namespace {
// The generator and the seed it was last given.
struct Seeded {
    std::uint64_t seed = std::random_device{}();
    std::mt19937_64 generator{seed};
};
Seeded& Random() {
    static Seeded random;
    return random;
}
std::mt19937_64& Generator() {
    return Random().generator;
}
} // namespace

double RandomUniform() {
    // The top 53 bits give every double of the form k / 2^53, so the result is below 1.
    return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

void SeedRandom(std::uint64_t seed) {
    Random().seed = seed;
    Generator().seed(seed);
}

std::uint64_t SeedRandomFromClock() {
    // Kept below 2^31 - 1, so that a seed shown to the user can be typed back.
    const auto seed = static_cast<std::uint64_t>(
                          std::chrono::high_resolution_clock::now().time_since_epoch().count()) %
                      2147483647u;
    SeedRandom(seed);
    return seed;
}

std::uint64_t RandomSeed() {
    return Random().seed;
}
