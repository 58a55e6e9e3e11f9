// A fluid at the temperature asked for: the temperature the measured runs reach after the
// coupled equilibration (a gas, a liquid, a dense fluid), the same bits from the same seed,
// the one column the rows gain, and the refusals.
#include "ToolRunner.h"

#include <cmath>

namespace {

// 250 particles with a radius far inside the wall, as the physics notes measure them.
std::string Fluid(double density, int seed) {
    return "--seed " + std::to_string(seed) + " --particles 250 --radius 0.001 --density " +
           std::to_string(density);
}

// The default equilibration (50000 steps), then one run of 20000: its mean temperature within
// 3 % of the target, in equilibrium and with its energy conserved.
TEST_F(RunTool, TheRunsReachTheTemperatureAskedForInAGasALiquidAndADenseFluid) {
    struct Case {
        double density, T;
        int seed;
    } const cases[] = {
        {0.05, 1.0, 1}, {0.05, 2.0, 2}, {0.5, 0.5, 1}, {0.5, 1.0, 2}, {0.8, 0.5, 1}, {0.8, 1.0, 2},
    };
    for (const Case& c : cases) {
        const std::string what =
            "density " + std::to_string(c.density) + ", T " + std::to_string(c.T);
        const ToolResult r = Run(Fluid(c.density, c.seed) + " --temperature " +
                                 std::to_string(c.T) + " run --steps 20000");
        ASSERT_EQ(r.exitCode, 0) << what << "\n" << r.err;
        EXPECT_EQ(r.err, "") << what;
        EXPECT_NEAR(std::stod(Column(r.out, "temperature").at(0)), c.T, 0.03 * c.T) << what;
        EXPECT_EQ(std::stod(Column(r.out, "temperature_target").at(0)), c.T) << what;
        EXPECT_EQ(Column(r.out, "energy_warning").at(0), "0") << what;
    }
}

// Two jobs from one seed agree to the byte, and these numbers are the ones a change to the
// coupling or the plan would move.
TEST_F(RunTool, ASeededTargetGivesTheSameBitsEveryTime) {
    const std::string run = "--seed 5 --particles 100 --density 0.5 --radius 0.001 "
                            "--temperature 1.5 run --equilibrate 2000 --steps 1000 --runs 2";
    const ToolResult first = Run(run), second = Run(run);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(Column(first.out, "temperature"),
              (std::vector<std::string>{"1.5014840696455065", "1.4894846783149323"}));
    EXPECT_EQ(Column(first.out, "energy"),
              (std::vector<std::string>{"0.29628836735467246", "0.29472216738391455"}));
    const ToolResult sweep = Run("--seed 5 --particles 100 --density 0.8 --radius 0.001 sweep "
                                 "--temperatures 0.5,1 --equilibrate 500");
    ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
    EXPECT_EQ(Column(sweep.out, "temperature"),
              (std::vector<std::string>{"0.530524759874666", "1.0233674190775872"}));
    EXPECT_EQ(Column(sweep.out, "temperature_target"), (std::vector<std::string>{"0.5", "1"}));
}

// The header a command line gives, with its comment lines (the description).
std::pair<std::string, std::vector<std::string>> HeaderAndComments(const std::string& out) {
    std::istringstream in(out);
    std::vector<std::string> comments;
    std::string line;
    while (std::getline(in, line) && line.rfind('#', 0) == 0) {
        comments.push_back(line);
    }
    return {line, comments};
}

// A target adds temperature_target beside temperature, and says what it did in the
// description; every other column is as without one.
TEST_F(RunTool, ATargetAddsOneColumnBesideTheTemperature) {
    struct Case {
        const char* plain;
        const char* targeted;
        std::vector<std::string> described;
    } const cases[] = {
        {"--seed 1 run --steps 20",
         "--seed 1 --temperature 2 run --steps 20 --equilibrate 30",
         {"# temperature: 2", "# equilibrate: 30",
          "# thermostat: Berendsen weak coupling, tau 0.1, in the equilibration only"}},
        {"--seed 1 sweep --velocity-bounds 1,2 --equilibrate 20",
         "--seed 1 sweep --temperatures 1:2:1 --equilibrate 20",
         {"# temperatures: 1,2",
          "# thermostat: Berendsen weak coupling, tau 0.1, in the equilibration only"}},
    };
    for (const Case& c : cases) {
        const ToolResult plain = Run(c.plain), targeted = Run(c.targeted);
        ASSERT_EQ(targeted.exitCode, 0) << targeted.err;
        std::string expected = HeaderAndComments(plain.out).first;
        expected.replace(expected.find(",temperature,"), 13, ",temperature,temperature_target,");
        const auto [header, comments] = HeaderAndComments(targeted.out);
        EXPECT_EQ(header, expected) << c.targeted;
        for (const std::string& line : c.described) {
            EXPECT_NE(std::find(comments.begin(), comments.end(), line), comments.end())
                << c.targeted << ": " << line;
        }
        EXPECT_EQ(Rows(targeted.out).size(), Rows(plain.out).size());
    }
}

// An equilibration too short for its target, or a target the coupling cannot hold at this
// time step, is warned of before the runs; the work goes on.
TEST_F(RunTool, AnEquilibrationThatMissesItsTargetIsWarnedOf) {
    struct Case {
        const char* arguments;
        const char* warning;
    } const cases[] = {
        {"--seed 1 --temperature 1 run --equilibrate 100 --steps 50",
         "ljlab-run: warning: equilibration: the temperature is 1.147 at its end, not 1 (more "
         "than 10 % away): give it more steps, or a smaller --time-step where the fluid heats "
         "faster than the coupling cools it\n"},
        {"--seed 1 --temperature 1e6 run --equilibrate 3000 --steps 10",
         "ljlab-run: warning: equilibration: the temperature is 1.581E17 at its end, not 1E6"},
        {"--seed 1 --particles 250 --density 0.5 --radius 0.001 sweep --temperatures 0.3,5 "
         "--equilibrate 100",
         "ljlab-run: warning: point 1 (equilibration): the temperature is "},
    };
    for (const Case& c : cases) {
        const ToolResult r = Run(c.arguments);
        EXPECT_EQ(r.exitCode, 0) << c.arguments << "\n" << r.err;
        EXPECT_EQ(r.err.rfind(c.warning, 0), 0u) << c.arguments << "\n" << r.err;
        EXPECT_FALSE(Rows(r.out).empty()) << c.arguments;
    }
}

TEST_F(RunTool, TargetsThatCannotActAreRefused) {
    struct Case {
        const char* arguments;
        const char* message;
    } const cases[] = {
        {"--temperature 0 run", "--temperature: '0' must be positive"},
        {"--temperature inf run", "--temperature: 'inf' is not a decimal number"},
        {"--temperature 1 sweep", "--temperature: a sweep takes --temperatures LIST"},
        {"run --equilibrate 100", "--equilibrate: a run equilibrates only at a --temperature"},
        {"sweep --temperatures 1,2 --points 2",
         "--points: give either it or --temperatures (one point each), not both"},
        {"sweep --temperatures 1,2 --velocity-bounds 1,2",
         "--velocity-bounds: give either it or --temperatures (one point each), not both"},
        {"sweep --temperatures 2:1:0.5", "--temperatures: '2:1:0.5' ends below its start"},
        {"sweep --temperatures 1,-1", "--temperatures: the temperature '-1' must be positive"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Run(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.arguments;
    }
}

} // namespace
