#include "engine/PeriodicWrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct WrapCase {
    Real x, y, vx, vy;
    Real expectedX, expectedY, fluxX, fluxY;
};

TEST(PeriodicWrap, CorrectsEachAxisOnceAndCountsTheFlux) {
    // Box 10 x 20; the flux accumulators start at 100 to show that they are added to.
    const WrapCase cases[] = {
        {-0.5, 5, -1, 0, 9.5, 5, 101, 100},      // leaves left along its motion
        {10.5, 5, 2, 0, 0.5, 5, 102, 100},       // leaves right
        {0, 5, -1, 0, 0, 5, 100, 100},           // on the left edge: inside
        {10, 5, 1, 0, 10, 5, 100, 100},          // on the right edge: inside
        {-0.5, 5, 0.1, 0, 9.5, 5, 99.9, 100},    // crosses against its velocity
        {-10.5, 5, -3, 0, -0.5, 5, 103, 100},    // one correction only
        {25, 5, 3, 0, 15, 5, 103, 100},          // still outside afterwards
        {-0.5, 20.5, -1, 3, 9.5, 0.5, 101, 103}, // corner: both axes
        {5, 15, 0, 1, 5, 15, 100, 100},          // y is tested against the height
        {5, -1, 0, -4, 5, 19, 100, 104},
    };
    for (const WrapCase& c : cases) {
        Real x = c.x, y = c.y, fluxX = 100, fluxY = 100;
        PeriodicWrap(x, y, fluxX, fluxY, c.vx, c.vy, 10, 20);
        EXPECT_DOUBLE_EQ(x, c.expectedX) << "x=" << c.x << " y=" << c.y;
        EXPECT_DOUBLE_EQ(y, c.expectedY) << "x=" << c.x << " y=" << c.y;
        EXPECT_DOUBLE_EQ(fluxX, c.fluxX) << "x=" << c.x << " y=" << c.y;
        EXPECT_DOUBLE_EQ(fluxY, c.fluxY) << "x=" << c.x << " y=" << c.y;
    }
}

// However far a position lies, its fully wrapped copy is in the box and its cell in the
// grid; a position inside comes back bit for bit.
TEST(PeriodicWrap, FullWrapAndCellsHoldEveryPosition) {
    const Real L = 10;
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const Real inf = std::numeric_limits<Real>::infinity();
    struct Case {
        Real x, inside;
    };
    const Case cases[] = {
        {0, 0},           {10, 10},
        {3.25, 3.25},     {std::nextafter(10.0, 0.0), std::nextafter(10.0, 0.0)},
        {-0.5, 9.5},      {10.5, 0.5},
        {1e7 + 2.5, 2.5}, {-1e7 - 2.5, 7.5},
        {-1e-300, 10},    {1e300, std::fmod(1e300, 10.0)},
        {nan, 0},         {inf, 0},
        {-inf, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntoBox(c.x, L), c.inside) << c.x;
        for (const int cells : {1, 3, 7}) {
            const int a = CellAlong(c.x, L, cells);
            EXPECT_TRUE(a >= 0 && a < cells) << c.x << " " << cells;
        }
    }
    EXPECT_EQ(CellAlong(9.99, L, 7), 6);
    EXPECT_EQ(CellAlong(10, L, 7), 6); // the far edge belongs to the last cell
    EXPECT_EQ(CellAlong(-1e6 * L - 0.5, L, 7), 6);
}

// After the step's one correction an axis, a larger system's particle comes the rest of the
// way in, its velocity added to the flux for every further edge crossed.
TEST(PeriodicWrap, TheRestOfTheWayCountsEveryCrossing) {
    struct Case {
        Real x, vx, expectedX, fluxX, more;
    };
    // Box 10 x 20, the flux from 100; y stays at 5.
    const Case cases[] = {
        {5, 2, 5, 100, 0},                                // inside: nothing
        {-0.5, -1, 9.5, 101, 0},                          // the one correction sufficed
        {25, 3, 5, 106, 1},                               // 25 -> 15 -> 5: two crossings
        {-10.5, -3, 9.5, 106, -1},                        // -10.5 -> -0.5 -> 9.5
        {-1e7 - 2.5, -1, 7.5, 100 + 1 + 1e6, -1e6},       // a million box lengths and one
        {1e7 * 10 + 0.5, 2, 0.5, 100 + 2 * 1e7, 1e7 - 1}, // ten million box lengths
    };
    for (const Case& c : cases) {
        Departure d{1, c.vx, 0};
        Real x = c.x, y = 5, fluxX = 100, fluxY = 100;
        WrapDeparture(d, x, y, fluxX, fluxY, 10, 20);
        EXPECT_TRUE(WrapRest(d, x, y, fluxX, fluxY, 10, 20));
        EXPECT_EQ(x, c.expectedX) << c.x;
        EXPECT_EQ(fluxX, c.fluxX) << c.x;
        EXPECT_EQ(d.wrapX + d.moreX, c.more + (c.x < 0 ? -1 : c.x > 10 ? 1 : 0)) << c.x;
        EXPECT_EQ(y, 5) << c.x;
        EXPECT_EQ(fluxY, 100) << c.x;
    }
    Real x = std::numeric_limits<Real>::quiet_NaN(), y = 5, fluxX = 0, fluxY = 0;
    Departure nowhere{1, 1, 1};
    EXPECT_FALSE(WrapRest(nowhere, x, y, fluxX, fluxY, 10, 20));
}

} // namespace
