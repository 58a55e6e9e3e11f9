/*
 * Checks FormatGeneral4 against a table that covers rounding to four significant digits, the
 * switch to exponent form, zeros, extremes and non-finite values. Each row is formatted with both
 * decimal separators from one expected text.
 */
#include "measure/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FormatCase {
    double value;
    const char* text; // with '.' as separator
};

TEST(FormatGeneral4, TableWithBothSeparators) {
    const double inf = std::numeric_limits<double>::infinity();
    // The exact tie 1234.5 goes up to 1235, where half-to-even would give 1234. 9999.5 would round
    // to five digits, so it becomes 1E4, and -0.0 loses its sign.
    const FormatCase cases[] = {
        {0.05, "0.05"},
        {2.5, "2.5"},
        {100, "100"},
        {-0.25, "-0.25"},
        {25e3, "2.5E4"},
        {2e-5, "2E-5"},
        {1e-4, "0.0001"},
        {9999.5, "1E4"},
        {9999.4, "9999"},
        {M_PI, "3.142"},
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {1000, "1000"},
        {1234.5, "1235"},
        {12345, "1.235E4"},
        {0.00012345, "0.0001234"},
        {0.99995, "1"},
        {-1e-5, "-1E-5"},
        {1e100, "1E100"},
        {1.5e-308, "1.5E-308"},
        {4.9406564584124654e-324, "4.941E-324"},
        {-1.7976931348623157e308, "-1.798E308"},
        {0.1, "0.1"},
        {10, "10"},
        {inf, "INF"},
        {-inf, "-INF"},
        {std::nan(""), "NAN"},
        {1.2345, "1.234"},
        {1.00005, "1"},
        {0.00012356, "0.0001236"},
        {43.0 / 23.0, "1.87"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatGeneral4(c.value, '.'), c.text) << c.value;
        std::string comma = c.text;
        for (char& ch : comma) {
            ch = ch == '.' ? ',' : ch;
        }
        EXPECT_EQ(FormatGeneral4(c.value, ','), comma) << c.value;
        // Swapping the separator keeps the length, so this one check bounds both texts.
        EXPECT_LE(comma.size(), FormatGeneral4MaxLength);
    }
}

} // namespace
