/*
 * Seeds with the same narrowed value it returns, so that value repeats the sequence.
 */
#include "lab/SystemSeed.h"

#include "engine/Random.h"

std::int32_t SeedOrClock(RandomGenerator& random, std::optional<std::uint64_t> seed) {
    const auto used = static_cast<std::int32_t>(seed ? *seed : random.SeedFromClock());
    random.Seed(static_cast<std::uint64_t>(used));
    return used;
}
