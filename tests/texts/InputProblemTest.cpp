// The detail lines of the input messages: which field, and why its text was refused.
#include "texts/InputProblem.h"

#include <gtest/gtest.h>

namespace {

// An empty problem means the text is accepted. The rows pin which reason is given: a text that
// only has the other separator is told so, while 1.5.3 is just not a number.
TEST(InputProblem, DecimalFields) {
    struct Case {
        const char* text;
        char separator;
        const char* problem;
    } const cases[] = {
        {"0.05", '.', ""},
        {" 1e-3 ", '.', ""},
        {"abc", '.', "Density: 'abc' is not a number"},
        {"", '.', "Density is empty"},
        {"   ", ',', "Density is empty"},
        {"0", '.', "Density: '0' is not greater than 0"},
        {"-0.5", '.', "Density: '-0.5' is not greater than 0"},
        {"0.5", ',', "Density: '0.5': in this language setting the decimal separator is ','"},
        {"0,5", '.', "Density: '0,5': in this language setting the decimal separator is '.'"},
        {"1e999", '.', "Density: '1e999' is too large or too small to hold"},
        {"1,5e-400", ',', "Density: '1,5e-400' is too large or too small to hold"},
        {"1.5.3", '.', "Density: '1.5.3' is not a number"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalInputProblem("Density", c.text, c.separator), c.problem) << c.text;
    }
}

// Texts that are not usable whole numbers get different reasons here: spaces after the number, too
// large, or not whole. $FA is hexadecimal for 250 and passes against 250, so the limit itself is
// allowed.
TEST(InputProblem, WholeNumberFields) {
    struct Case {
        const char* text;
        // 0 means no upper limit: 12 passes with it, while 251 is refused against 250.
        int most;
        const char* problem;
    } const cases[] = {
        {"50", 250, ""},
        {" 12", 0, ""},
        {"$FA", 250, ""},
        {"251", 250, "N: 251 is more than this window's 250"},
        {"50.0", 0, "N: '50.0' is not a whole number"},
        {"12 ", 0, "N: '12 ' has spaces after the number"},
        {"0", 0, "N: '0' is not greater than 0"},
        {"-5", 0, "N: '-5' is not greater than 0"},
        {"99999999999", 0, "N: '99999999999' is too large for a whole number"},
        {"abc", 0, "N: 'abc' is not a whole number"},
        {"", 0, "N is empty"},
    };
    for (const Case& c : cases) {
        // The last argument names whose limit it is and goes into the message just before the
        // number.
        EXPECT_EQ(WholeInputProblem("N", c.text, c.most, "this window's"), c.problem) << c.text;
    }
}

} // namespace
