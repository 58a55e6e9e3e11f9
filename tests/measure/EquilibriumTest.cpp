#include "measure/Equilibrium.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The verdict as a table: where |E0| >= K0 the bound is |E0| exactly (a drift equal to it
// passes); near E0 = 0 the configuration's kinetic energy K0 takes over.
TEST(Equilibrium, BoundIsTheLargerOfTheEnergyAndTheKineticEnergy) {
    struct Case {
        double kinetic, potential, e0, k0;
        bool out;
    };
    const Case cases[] = {
        // |E0| >= K0: the specified test, bit for bit.
        {1.5, -4.0, -1, 0.5, true},  // E = 2.5, |E - E0| = 3.5 > 1
        {0.1, -2.0, -1, 0.5, false}, // E = -1.9, 0.9 <= 1
        {1.0, -1.0, -1, 1.0, false}, // |E - E0| = 1 = |E0| = K0: passes
        {1.0, -0.5, -1, 1.0, true},  // 1.5 > 1
        // E0 near 0, as in a dense system at an ordinary temperature.
        {636.2, -637.37, -1.17, 636.0, false}, // drift 0.0 of K0
        {640.0, -639.0, -1.17, 636.0, false},  // drift 2.17: 0.3 % of K0, far beyond |E0|
        {1.0, -1.0, 0, 636.0, false},          // E0 = 0 exactly: no longer fails every run
        {1500.0, -700.0, -1.17, 636.0, true},  // a blow-up: drift 801 > K0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutOfEquilibrium(c.kinetic, c.potential, c.e0, c.k0), c.out)
            << c.kinetic << " " << c.potential << " " << c.e0 << " " << c.k0;
    }
    // The bound itself: |E0| unchanged where it is not smaller than K0.
    EXPECT_EQ(EquilibriumBound(-3.25, 3.25), 3.25);
    EXPECT_EQ(EquilibriumBound(-0.1, 2.0), 2.0);
    EXPECT_EQ(EquilibriumBound(0.7, 0.0), 0.7);
}

TEST(Equilibrium, DetailNamesTheBoundItUsed) {
    const std::string specified = EquilibriumDetail(1.5, 1, -1, 0.5, '.');
    EXPECT_NE(specified.find("|E - E0| = 3.5 and the bound is |E0| = 1."), std::string::npos)
        << specified;
    const std::string kinetic = EquilibriumDetail(700, -600, -1.17, 636, ',');
    EXPECT_NE(kinetic.find("the bound is K0 = 636 (|E0| is smaller"), std::string::npos) << kinetic;
    EXPECT_NE(kinetic.find("E0 = -1,17"), std::string::npos) << kinetic;
}

} // namespace
