#pragma once

#include <cstdint>

// The program's one uniform random generator on [0, 1).
double RandomUniform();

// Seeds the generator with a given value (tests and command-line tools).
void SeedRandom(std::uint64_t seed);

// Seeds the generator from the clock and returns the seed used (below 2^31 - 1).
std::uint64_t SeedRandomFromClock();

// The seed the generator was last given.
std::uint64_t RandomSeed();
