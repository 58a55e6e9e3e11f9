// The texts --temperatures reads: a list or a range, each value as it is typed or computed
// as START + k STEP, and the refusals in the tool's words.
#include "run/TemperatureList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TemperatureList, AListOrARangeWithItsEndIncluded) {
    struct Case {
        const char* text;
        std::vector<double> temperatures;
    } const cases[] = {
        {"1.5", {1.5}},
        {"0.5,0.75,1.0", {0.5, 0.75, 1.0}},
        {"2,1,0.5", {2, 1, 0.5}}, // in the order given
        {"0.5:2.0:0.25", {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0}},
        {"1:1:0.5", {1}},
        {"1:1.9:0.5", {1, 1.5}},                              // the end need not be on a step
        {"0.1:0.3:0.1", {0.1, 0.1 + 1 * 0.1, 0.1 + 2 * 0.1}}, // 0.3 within rounding: included
        {"0.1:1:0.1",
         {0.1, 0.1 + 0.1, 0.1 + 2 * 0.1, 0.1 + 3 * 0.1, 0.1 + 4 * 0.1, 0.1 + 5 * 0.1, 0.1 + 6 * 0.1,
          0.1 + 7 * 0.1, 0.1 + 8 * 0.1, 0.1 + 9 * 0.1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TemperatureListProblem(c.text), "") << c.text;
        // Equal bits: each value START + k STEP, with no sum of steps to drift.
        EXPECT_EQ(TemperatureList(c.text), c.temperatures) << c.text;
    }
    EXPECT_EQ(TemperatureList("0.001:1:0.001").size(), 1000u);
}

TEST(TemperatureList, NonsenseIsRefusedInWords) {
    struct Case {
        const char* text;
        const char* problem;
    } const cases[] = {
        {"0.5,,1", "a temperature is missing: give decimals as 0.5,0.75,1.0 or START:END:STEP"},
        {"1,", "a temperature is missing: give decimals as 0.5,0.75,1.0 or START:END:STEP"},
        {"abc", "'abc' is not a decimal number"},
        {"inf", "'inf' is not a decimal number"},
        {"nan", "'nan' is not a decimal number"},
        {"1e999", "'1e999' is not a decimal number"},
        {"1,0", "the temperature '0' must be positive"},
        {"-1", "the temperature '-1' must be positive"},
        {"0:1:0.1", "the start '0' must be positive"},
        {"1:2:0", "the step '0' must be positive"},
        {"1:2:-0.5", "the step '-0.5' must be positive"},
        {"1::0.5", "the end is missing: give decimals as 0.5,0.75,1.0 or START:END:STEP"},
        {"2:1:0.5", "'2:1:0.5' ends below its start"},
        {"1:2", "'1:2' is not a range START:END:STEP"},
        {"1:2:3:4", "'1:2:3:4' is not a range START:END:STEP"},
        {"0.001:2:0.001", "'0.001:2:0.001' makes more than 1000 temperatures; take a larger step"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TemperatureListProblem(c.text), c.problem) << c.text;
    }
    std::string many = "1";
    for (int k = 0; k < MaxTemperatures; ++k) {
        many += ",1";
    }
    EXPECT_EQ(TemperatureListProblem(many), "more than 1000 temperatures");
}

} // namespace
