#include "lab/RunPlan.h"

#include <gtest/gtest.h>

#include <limits>

// A plan's step count, up to the largest whole numbers the faces accept for each of its terms:
// a count too large for a long long stays at the largest one instead of wrapping.
TEST(RunPlan, TotalStepsSaturateInsteadOfWrapping) {
    constexpr int Most = std::numeric_limits<int>::max();
    constexpr long long Top = std::numeric_limits<long long>::max();
    EXPECT_EQ(TotalSteps(RunsPlan{10, 3}), 30);
    EXPECT_EQ(TotalSteps(RunsPlan{Most, Most}), 1LL * Most * Most);
    SweepPlan sweep;
    sweep.points = 20;
    sweep.repeat = 2;
    sweep.equilibrate = 500;
    EXPECT_EQ(TotalSteps(sweep), 2 * 20 * 2 * 500);
    sweep.points = Most;
    sweep.repeat = Most;
    EXPECT_EQ(TotalSteps(sweep), Top);
    sweep.repeat = 1;
    sweep.equilibrate = Most;
    EXPECT_EQ(TotalSteps(sweep), 2LL * Most * Most);
}
