/*
 * Checks the pair force and potential at distances with known values, and the folding of
 * separations into the nearest image.
 */
#include "engine/PairModel.h"
#include "engine/ArithmeticFault.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PairForce, KnownDistances) {
    Real f = 0, u = 0;
    PairForce(1.0, f, u);
    EXPECT_EQ(f, 24.0);
    EXPECT_EQ(u, 0.0);

    // Powers of two are exact in binary, so these can be compared for equality. f is the force
    // divided by the distance; callers multiply it by the separation's components.
    PairForce(0.5, f, u);
    EXPECT_EQ(f, 24.0 * (2 * std::pow(2.0, 14) - std::pow(2.0, 8)));
    EXPECT_EQ(u, 4.0 * (std::pow(2.0, 12) - std::pow(2.0, 6)));

    PairForce(2.0, f, u);
    EXPECT_EQ(f, 24.0 * (2 * std::pow(2.0, -14) - std::pow(2.0, -8)));
    EXPECT_EQ(u, 4.0 * (std::pow(2.0, -12) - std::pow(2.0, -6)));
    EXPECT_LT(f, 0);
    EXPECT_LT(u, 0);

    // The potential's minimum, where the force vanishes; this distance is rounded, hence the
    // tolerances.
    PairForce(std::pow(2.0, 1.0 / 6.0), f, u);
    EXPECT_NEAR(f, 0.0, 1e-13);
    EXPECT_NEAR(u, -1.0, 1e-14);
}

TEST(PairForce, ZeroDistanceIsADivisionByZero) {
    Real f = 7, u = 7;
    EXPECT_THROW(PairForce(0.0, f, u), ArithmeticFault);
}

struct FoldCase {
    Real dx, dy, expectedDx, expectedDy;
};

TEST(MinimumImage, FoldsEachComponentOnceWithItsOwnBoxLength) {
    // Exactly half a side stays put: 5 is kept and 6 becomes -4. In {6, 6} only dx folds, since
    // half the height is 10.
    const FoldCase cases[] = {
        {5, 0, 5, 0},   {-5, 0, -5, 0}, {6, 0, -4, 0},      {-6, 0, 4, 0},
        {10, 0, 0, 0},  {-10, 0, 0, 0}, {0, 0, 0, 0},       {6, 6, -4, 6},
        {0, 10, 0, 10}, {0, 11, 0, -9}, {0, -10.5, 0, 9.5},
    };
    for (const FoldCase& c : cases) {
        Real dx = c.dx, dy = c.dy;
        MinimumImage(dx, dy, 10, 20);
        EXPECT_EQ(dx, c.expectedDx) << "dx=" << c.dx;
        EXPECT_EQ(dy, c.expectedDy) << "dy=" << c.dy;
    }
}

} // namespace
