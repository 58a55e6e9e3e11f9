// A face's seed: the one given, or one from the clock that gives the same numbers when it is
// given back (ljlab-run --seed, the module's seed=, the window's --seed).
#include "lab/SystemSeed.h"

#include "engine/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemSeed, TheSeedUsedGivesTheSameNumbersWhenGivenBack) {
    for (const std::optional<std::uint64_t> seed :
         {std::optional<std::uint64_t>(), std::optional<std::uint64_t>(0),
          std::optional<std::uint64_t>(2147483647)}) {
        RandomGenerator first, again;
        const std::int32_t used = SeedOrClock(first, seed);
        if (seed) {
            EXPECT_EQ(used, static_cast<std::int32_t>(*seed));
        } else {
            EXPECT_TRUE(used >= 0 && used < 2147483647) << used;
        }
        EXPECT_EQ(SeedOrClock(again, static_cast<std::uint64_t>(used)), used);
        EXPECT_EQ(first.LastSeed(), again.LastSeed());
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(first.Uniform(), again.Uniform());
        }
    }
}

} // namespace
