#pragma once

#include <cstdint>
#include <random>

// A uniform random generator on [0, 1) and the seed it was last given: each system has its
// own, so that two systems seeded alike draw the same numbers side by side.
class RandomGenerator {
  public:
    // Seeded from the system's entropy source (a test or tool seeds it again).
    RandomGenerator();

    // The next number, a multiple of 2^-53 below 1.
    double Uniform();
    // Starts the sequence again from a given seed.
    void Seed(std::uint64_t seed);
    // Seeds from the clock and returns the seed used (below 2^31 - 1).
    std::uint64_t SeedFromClock();
    // The seed last given.
    std::uint64_t LastSeed() const { return seed_; }

  private:
    std::uint64_t seed_;
    std::mt19937_64 generator_;
};
