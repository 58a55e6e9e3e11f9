#include "engine/Random.h"

#include <chrono>

RandomGenerator::RandomGenerator() : seed_(std::random_device{}()), generator_(seed_) {}

double RandomGenerator::Uniform() {
    // The top 53 bits give every double of the form k / 2^53, so the result is below 1.
    return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

void RandomGenerator::Seed(std::uint64_t seed) {
    seed_ = seed;
    generator_.seed(seed);
}

std::uint64_t RandomGenerator::SeedFromClock() {
    // Kept below 2^31 - 1, so that a seed shown to the user can be typed back.
    const auto seed = static_cast<std::uint64_t>(
                          std::chrono::high_resolution_clock::now().time_since_epoch().count()) %
                      2147483647u;
    Seed(seed);
    return seed;
}
