#include "engine/PeriodicWrap.h"

#include <gtest/gtest.h>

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

} // namespace
