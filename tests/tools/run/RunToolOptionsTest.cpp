/*
 * Runs the command line tool with refused and accepted option values and checks its exit code,
 * standard output and standard error. The first test walks a table that pairs each argument line
 * with the message it must give; the second checks flags placed before the command, and help or
 * version requests beside bad values. Both hand the whole argument line to Run as one string and
 * judge only the result it returns.
 */
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each refused value, in the tool's exact words: one line on standard error, exit 2.
TEST_F(RunTool, EveryRefusedValueIsToldInItsOwnWords) {
    struct Case {
        std::string arguments;
        // Holds neither the "ljlab-run: " prefix nor the final newline; the loop below adds both
        // before comparing.
        std::string message;
    };
    // Shared by the options whose range is 1 to the largest 32-bit signed integer. Options with
    // other limits, such as --seed (from 0) or --digits (to 17), spell their range out.
    const std::string whole = "is out of range: give a number from 1 to 2147483647";
    // Neighbouring rows differ in the check that refuses them: 1000001 fits an int and breaks the
    // particle limit, while 2147483648 does not fit and gets the range wording. A list quotes just
    // the bad item, so 1,,2 reports ''. A long value is cut: 50 nines and an x are quoted as 40
    // nines and "...".
    const Case cases[] = {
        {"run --particles 3x", "--particles: '3x' is not a whole number"},
        {"run --particles 1000001", "--particles: '1000001' exceeds 1000000 particles"},
        {"run --particles 2147483648",
         "--particles: '2147483648' is out of range: give a number from 1 to 1000000"},
        {"run --particles -5",
         "--particles: '-5' is out of range: give a number from 1 to 1000000"},
        {"run --particles \"5 \"",
         "--particles: '5 ' is out of range: give a number from 1 to 1000000"},
        {"run --particles ''",
         "--particles: the value is empty; give one, or leave the option out"},
        {"run --density -1", "--density: '-1' must be positive"},
        {"run --density 0,05", "--density: '0,05' is not a decimal number"},
        {"run --density nan", "--density: 'nan' is not a decimal number"},
        {"run --density 1e999",
         "--density: '1e999' is out of range: too large or too small for a number"},
        {"run --max-velocity -inf", "--max-velocity: '-inf' is not a decimal number"},
        {"run --view 10x", "--view: '10x' is not WxH with whole numbers of at least 1"},
        {"run --view axb", "--view: 'axb' is not WxH with whole numbers of at least 1"},
        {"run --runs x", "--runs: 'x' is not a whole number"},
        {"run --steps 1.5", "--steps: '1.5' is not a whole number"},
        {"run --steps 0", "--steps: '0' " + whole},
        {"run --seed 2147483648",
         "--seed: '2147483648' is out of range: give a number from 0 to 2147483647"},
        {"run --threads 257", "--threads: '257' is out of range: give a number from 1 to 256"},
        {"run --digits 18", "--digits: '18' is out of range: give a number from 1 to 17"},
        {"run --discard -1", "--discard: '-1' is out of range: give a number from 0 to 2147483647"},
        {"run --thermo-every -1", "--thermo-every: '-1' " + whole},
        {"run --seed=", "--seed: the value is empty; give one, or leave the option out"},
        {"run --metadata ''", "--metadata: the value is empty; give one, or leave the option out"},
        {"run --dump-every 0", "--dump-every: '0' " + whole},
        {"sweep --repeat 0", "--repeat: '0' " + whole},
        {"sweep --equilibrate 0", "--equilibrate: '0' " + whole},
        {"sweep --velocity-bounds 1,0", "--velocity-bounds: '0' must be positive"},
        {"sweep --velocity-bounds 1,,2", "--velocity-bounds: '' is not a decimal number"},
        {"sweep --velocity-bounds 1e999",
         "--velocity-bounds: '1e999' is out of range: too large or too small for a number"},
        {"sweep --velocity-bounds 1,2 --points 3",
         "--points: give either --points or --velocity-bounds, not both"},
        {"run --density " + std::string(50, '9') + "x",
         "--density: '" + std::string(40, '9') + "...' is not a decimal number"},
        // What the line holds is told before a refused value.
        {"--density 0", "A subcommand is required"},
        {"run --steps 0 --bogus", "The following argument was not expected: --bogus"},
        {"run --steps 0 --steps 1", "--steps: At Most 1 required but received 2"},
        {"walk --density 0", "'walk' is not a command: use run or sweep"},
        {"run --density 0 --radius 0", "--density: '0' must be positive"},
    };
    // The checks are EXPECT, not ASSERT, so one failing row does not hide the rows after it.
    for (const Case& c : cases) {
        const ToolResult r = Run(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.arguments;
        // Compares the whole text, so a second message or a missing newline fails too.
        EXPECT_EQ(r.err, "ljlab-run: " + c.message + "\n") << c.arguments;
        EXPECT_TRUE(r.out.empty()) << c.arguments;
    }
}

// A flag may stand before the command (it takes no value to skip), and help is printed
// whatever values stand beside it.
TEST_F(RunTool, FlagsStandBeforeTheCommandAndHelpComesFirst) {
    // If --json were taken to need a value, it would swallow the next word and the command would
    // be misread.
    for (const char* arguments : {"--json --progress --seed 1 run --steps 2",
                                  "--keep-going --seed 1 sweep --points 1 --equilibrate 5",
                                  "--summary --seed 1 run --steps 2 --runs 2"}) {
        const ToolResult r = Run(arguments);
        EXPECT_EQ(r.exitCode, 0) << arguments << ": " << r.err;
        EXPECT_FALSE(r.out.empty()) << arguments;
    }
    // Without --help, --steps 0 exits with 2, as the table above shows.
    for (const char* arguments : {"run --steps 0 --help", "--version --density 0"}) {
        const ToolResult r = Run(arguments);
        EXPECT_EQ(r.exitCode, 0) << arguments << ": " << r.err;
        EXPECT_TRUE(r.err.empty()) << arguments << ": " << r.err;
    }
    // The help still shows 10, not the 0 given on the line.
    EXPECT_NE(Run("run --steps 0 --help").out.find("steps per run S (10)"), std::string::npos);
}

} // namespace
