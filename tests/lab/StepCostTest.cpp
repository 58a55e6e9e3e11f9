// Inputs whose every step would cost far too much are refused or warned about before the
// first step, in the face's own names.
#include "lab/StepCost.h"

#include "engine/SimulationState.h"
#include "formats/UsageError.h"
#include "lab/SystemSetUp.h"

#include <gtest/gtest.h>

namespace {

std::string Refusal(int n, int width, int height, Real radius) {
    try {
        RefuseCostlyRadius(n, width, height, radius, OptionNames());
    } catch (const UsageError& e) {
        return e.what();
    }
    return {};
}

TEST(StepCost, ARadiusFarBeyondTheCutOffIsRefusedOnlyWhereItCosts) {
    // Every pair of 50000 particles in the box of density 0.05: refused, with a radius that
    // would serve.
    EXPECT_EQ(Refusal(50000, 1368, 730, 2147483648.0),
              "--radius: 2147483648 is beyond the cut-off 2: with 50000 particles in a 1368 x "
              "730 box each step would test about 1.25e+09 pairs for a hard-core exchange (a "
              "radius up to 225 keeps a step under 2e+08)");
    EXPECT_EQ(Refusal(50000, 1368, 730, 1.0), "");  // within the cut-off: never
    EXPECT_EQ(Refusal(50000, 1368, 730, 10.0), ""); // beyond it, but cheap enough
    EXPECT_EQ(Refusal(250, 20, 12, 1e9), "");       // the window's systems: every pair is cheap
    EXPECT_EQ(Refusal(1000000, 1118, 1118, 30.0).rfind("--radius: 30 is beyond", 0), 0u);
}

TEST(StepCost, AVelocityThatCrossesTheBoxAndACrowdedBoxAreWarnedOf) {
    SimulationState s;
    s.ParticleCount = 20000;
    s.BoxWidth = 200;
    s.BoxHeight = 100;
    s.ParticleRadius = 0.001;
    s.TimeStep = 0.002;
    s.MaxVelocity = 1.0;
    EXPECT_TRUE(StepCostWarnings(s, ArgumentNames()).empty());
    s.MaxVelocity = 2147483647;
    const std::vector<std::string> warnings = StepCostWarnings(s, ArgumentNames());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "max_velocity 2147483647 with time_step 0.002 moves a particle up to "
                           "4.29e+06 in one step, more than the box side 100: the particles "
                           "jump across the box and the runs measure nothing physical");
    s.MaxVelocity = 1.0;
    s.ParticleCount = 1000000;
    s.BoxWidth = s.BoxHeight = 150; // about 44 particles a unit of area
    ASSERT_EQ(StepCostWarnings(s, OptionNames()).size(), 1u);
    EXPECT_EQ(StepCostWarnings(s, OptionNames())[0].rfind("each step of 1000000 particles", 0), 0u);
}

} // namespace
