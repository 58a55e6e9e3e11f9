/*
 * Checks the arithmetic helpers at the edges of their domains: conversions and roots that must
 * give a value, and inputs that must raise ArithmeticFault with the text for their kind. It also
 * pins the particle arrays to places 1 to 250, first through the count check and then, in builds
 * with assertions, through indexing.
 */
#include "engine/ArithmeticFault.h"
#include "engine/ParticleArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Only ArithmeticFault is caught; another exception type escapes and fails the test. The "no
// fault" text makes a call that wrongly succeeds show up in the comparison.
std::string FaultText(auto&& call) {
    try {
        call();
    } catch (const ArithmeticFault& fault) {
        return fault.what();
    }
    return "no fault";
}

TEST(ArithmeticFault, TruncToIntRoundsTowardZeroInsideTheRange) {
    EXPECT_EQ(TruncToInt(43.99), 43);
    EXPECT_EQ(TruncToInt(-2.7), -2);
    // The fraction is dropped before the range matters, so 2147483647.9 still fits, while
    // 2147483648.0 below must fault.
    EXPECT_EQ(TruncToInt(2147483647.9), 2147483647);
    EXPECT_EQ(TruncToInt(-2147483648.9), -2147483647 - 1);
}

TEST(ArithmeticFault, EachFaultCarriesItsDescription) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FaultText([] { TruncToInt(2147483648.0); }), InvalidOperationText);
    EXPECT_EQ(FaultText([] { TruncToInt(-2147483649.0); }), InvalidOperationText);
    EXPECT_EQ(FaultText([=] { TruncToInt(inf); }), InvalidOperationText);
    EXPECT_EQ(FaultText([] { TruncToInt(std::nan("")); }), InvalidOperationText);
    EXPECT_EQ(FaultText([] { CheckedSqrt(-1e-300); }), InvalidOperationText);
    EXPECT_EQ(FaultText([] { CheckedDivide(1, 0); }), DivisionByZeroText);
    EXPECT_EQ(FaultText([] { CheckedIntDivide(5, 0); }), DivisionByZeroText);
    EXPECT_EQ(FaultText([] { ThrowOverflow(); }), OverflowText);
    EXPECT_DOUBLE_EQ(CheckedSqrt(0), 0);
}

TEST(ParticleCapacity, CountsAboveTheArraysAreRefused) {
    EXPECT_NO_THROW(RequireCountWithinCapacity(250));
    EXPECT_THROW(RequireCountWithinCapacity(251), std::out_of_range);
}

#ifndef NDEBUG
TEST(ParticleCapacityDeathTest, IndicesOutsideOneToCapacityAbort) {
    ParticleArray a;
    a[1] = 1;
    a[250] = 2;
    EXPECT_DEATH(a[0] = 3, "");
    EXPECT_DEATH(a[251] = 3, "");
}
#endif

} // namespace
