/*
 * Table tests for two number parsers: each row pairs a text with the exact value expected, or with
 * nullopt where the whole text must be refused. The comparison is between optionals, so a refused
 * text and a parsed 0 stay distinct.
 */
#include "measure/NumberParse.h"

#include <gtest/gtest.h>

namespace {

struct WholeCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(ParseWholeNumber, Syntax) {
    // Leading spaces, a sign and $ hexadecimal are taken, but a trailing space, a leading tab and
    // a sign before $ are refused. The limits are those of int32: 2147483647 passes and 2147483648
    // does not, and $80000000 is refused rather than wrapped to a negative number.
    const WholeCase cases[] = {
        {"10", 10},
        {" 12", 12},
        {"  +7", 7},
        {"-5", -5},
        {"0", 0},
        {"$FF", 255},
        {"$7fffffff", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"12 ", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"50.0", std::nullopt},
        {"1e3", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"$G", std::nullopt},
        {"-$5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$80000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"\t5", std::nullopt},
    };
    for (const WholeCase& c : cases) {
        EXPECT_EQ(ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

struct DecimalCase {
    const char* text;
    char separator;
    std::optional<double> value;
};

TEST(ParseDecimalNumber, Syntax) {
    // Unlike whole numbers, decimals may end in spaces. The separator must be the given one, and a
    // text that overflows (1e309) or underflows (1e-400) is refused, although a written 0 is
    // accepted.
    const DecimalCase cases[] = {
        {"0.05", '.', 0.05},
        {"0,05", ',', 0.05},
        {"0.05", ',', std::nullopt},
        {"0,05", '.', std::nullopt},
        {" 0.9", '.', 0.9},
        {"0.9  ", '.', 0.9},
        {"-1", '.', -1},
        {"+2.5", '.', 2.5},
        {"5", '.', 5},
        {"5.", '.', 5},
        {".5", '.', 0.5},
        {"1e3", '.', 1000},
        {"1E-3", '.', 0.001},
        {"2.5e+2", '.', 250},
        {"1e308", '.', 1e308},
        {"0", '.', 0},
        {"0.000", '.', 0},
        {"1e309", '.', std::nullopt},
        {"1e-400", '.', std::nullopt},
        {"", '.', std::nullopt},
        {" ", '.', std::nullopt},
        {".", '.', std::nullopt},
        {"1.2.3", '.', std::nullopt},
        {"1e", '.', std::nullopt},
        {"e5", '.', std::nullopt},
        {"abc", '.', std::nullopt},
        {"1 2", '.', std::nullopt},
        {"--1", '.', std::nullopt},
        {"0x10", '.', std::nullopt},
        {"inf", '.', std::nullopt},
        {"nan", '.', std::nullopt},
        {"1,000.5", '.', std::nullopt},
        {"$10", '.', std::nullopt},
    };
    for (const DecimalCase& c : cases) {
        EXPECT_EQ(ParseDecimalNumber(c.text, c.separator), c.value)
            << '"' << c.text << "\" with '" << c.separator << "'";
    }
}

} // namespace
