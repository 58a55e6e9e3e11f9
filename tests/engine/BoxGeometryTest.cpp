/*
 * Checks how a particle count, a density and the view's size become a row count and whole box
 * sides. The outputs are written one after another, so the fault cases also fix which of them are
 * already stored when an exception leaves the function.
 */
#include "engine/BoxGeometry.h"
#include "engine/ArithmeticFault.h"

#include <gtest/gtest.h>

namespace {

struct GeometryCase {
    int n;
    Real density;
    int rows, width, height;
};

// The expected values are cut, not rounded: 50 particles at density 0.05 fill an area of 1000, and
// sqrt(1000 * 592 / 316) = 43.28 gives width 43.
TEST(BoxGeometry, DefaultViewCases) {
    const GeometryCase cases[] = {
        {50, 0.05, 5, 43, 23},  {52, 0.05, 5, 44, 23}, {2, 0.05, 1, 8, 4},
        {250, 0.8, 11, 24, 12}, {1, 0.05, 0, 6, 3},
    };
    for (const GeometryCase& c : cases) {
        int rows = -1, width = -1, height = -1;
        ComputeBoxGeometry(c.n, c.density, 592, 316, rows, width, height);
        EXPECT_EQ(rows, c.rows) << "N=" << c.n;
        EXPECT_EQ(width, c.width) << "N=" << c.n;
        EXPECT_EQ(height, c.height) << "N=" << c.n;
    }
}

TEST(BoxGeometry, FaultsKeepWhatWasStoredBeforeThem) {
    int rows = -1, width = -1, height = -1;
    EXPECT_THROW(ComputeBoxGeometry(50, 0, 592, 316, rows, width, height), ArithmeticFault);
    EXPECT_EQ(rows, 5); // stored before the division by sqrt(0)
    EXPECT_EQ(width, -1);

    rows = width = height = -1;
    EXPECT_THROW(ComputeBoxGeometry(50, -1, 592, 316, rows, width, height), ArithmeticFault);
    EXPECT_EQ(rows, 5);

    rows = width = height = -1;
    // A negative count faults before the rows are stored, so the -1 marker survives.
    EXPECT_THROW(ComputeBoxGeometry(-5, 1, 592, 316, rows, width, height), ArithmeticFault);
    EXPECT_EQ(rows, -1);

    rows = width = height = -1; // a tiny density: the width does not fit in 32 bits
    EXPECT_THROW(ComputeBoxGeometry(50, 1e-20, 592, 316, rows, width, height), ArithmeticFault);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(width, -1);
}

TEST(BoxGeometry, HugeDensityGivesZeroSides) {
    int rows = -1, width = -1, height = -1;
    // The area is only 0.00005, so both sides are cut to 0 without a fault.
    ComputeBoxGeometry(50, 1e6, 592, 316, rows, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

} // namespace
