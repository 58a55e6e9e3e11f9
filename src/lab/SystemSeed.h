#pragma once

#include <cstdint>
#include <optional>

class RandomGenerator;

// Seeds the generator with `seed` (0 to 2147483647), or from the clock when none is given, and
// returns the seed used, which a face shows so that it can be given back. The one place a
// face's seed comes from the clock.
std::int32_t SeedOrClock(RandomGenerator& random, std::optional<std::uint64_t> seed);
