/*
 * Drives the lab's Equilibrate command with the texts a user would type for temperature and steps,
 * and checks the simulation state, the lab record and the message boxes it leaves. Accepted
 * commands are compared bit for bit with the lab's own routine, with the command-line tool and
 * with a repeat from the same seed. Refused ones must show one box and leave everything else as it
 * was. The tests work on the shared State, so any copy or hash to compare with has to be taken
 * before the next command.
 */
#include "LabFixture.h"

#include "formats/LabRecordRead.h"
#include "lab/Thermostat.h"

#ifdef LJLAB_RUN_TOOL
#include "../tools/run/ToolRunner.h"
#endif

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

class EquilibrateCommand : public LabTest {
  protected:
    // A dense fluid of 250 small particles from a lattice far hotter than it will be asked.
    void ConfigureDense() {
        Type(c().Edit1, "0.8");
        Type(c().Edit2, "250");
        Type(c().Edit14, "0.001");
        Configure();
    }
    std::size_t Rows() { return Commands().Record().Rows().size(); }
};

// A hash of the bits of the state's positions and velocities.
std::uint64_t Bits(const SimulationState& s) {
    // Each value's 64 bits are mixed in by xor and multiply, so the order counts and a difference
    // in the last bit changes the hash. Particles are numbered from 1.
    std::uint64_t h = 1469598103934665603ull;
    for (int m = 1; m <= s.ParticleCount; ++m) {
        for (double v : {s.X[m], s.Y[m], s.VX[m], s.VY[m]}) {
            h = (h ^ std::bit_cast<std::uint64_t>(v)) * 1099511628211ull;
        }
    }
    return h;
}

TEST_F(EquilibrateCommand, BringsADenseFluidToItsTemperatureAsTheLabDoes) {
    ConfigureDense();
    // Taken before the command, so that both equilibrations start from the same state.
    SimulationState copy = State;
    const double time = State.Time;
    Commands().Equilibrate("0.75", "4000");
    ASSERT_TRUE(boxes.empty()) << boxes.front().text;
    // The lab's own equilibration of the same state, step for step.
    EquilibrateAt(copy, 4000, 0.75, {}, {});
    EXPECT_EQ(Bits(State), Bits(copy));
    EXPECT_EQ(State.InitialEnergy, copy.InitialEnergy);
    // 4000 steps of 0.002 move the clock on by 8.
    EXPECT_NEAR(State.Time, time + 4000 * 0.002, 1e-9);
    // Within 3% of the target: 0.7275 to 0.7725 per particle.
    EXPECT_NEAR(State.InitialKinetic / 250, 0.75, 0.03 * 0.75);
    EXPECT_FALSE(ViewIsWhite());
    // The runs after it are plain velocity-Verlet at about that temperature.
    Type(c().Edit4, "2000");
    Click(c().Button4);
    ASSERT_TRUE(boxes.empty()) << boxes.front().text;
    // The run no longer holds the temperature, so the margin is wider: 5%, or 0.7125 to 0.7875.
    EXPECT_NEAR(Commands().LastResults().Temperature, 0.75, 0.05 * 0.75);
    EXPECT_EQ(ButtonStates(), "0111111111");
}

#ifdef LJLAB_RUN_TOOL
// The window's Equilibrate and Run are ljlab-run's --temperature run, bit for bit.
TEST_F(EquilibrateCommand, IsLjlabRunsTemperatureBitForBit) {
    Configure();
    Commands().Equilibrate("0.5", "500");
    Type(c().Edit4, "100");
    Click(c().Button4);
    ASSERT_TRUE(boxes.empty());
    // The tool has to repeat the session's seed, 500 equilibration steps and 100 run steps for the
    // bits to agree.
    const ToolResult tool = RunToolIn(
        "--seed 1 --temperature 0.5 --equilibrate 500 run --runs 1 --steps 100", Folder());
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    std::istringstream lines(tool.out);
    std::string line, header, last;
    while (std::getline(lines, line)) {
        // Lines starting with # are skipped; the first other line is the header, and each later
        // one replaces `last`, which ends as the final data row.
        if (!line.empty() && line[0] != '#') {
            (header.empty() ? header : last) = line;
        }
    }
    std::vector<std::string> row;
    std::istringstream cells(last);
    for (std::string cell; std::getline(cells, cell, ',');) {
        row.push_back(cell);
    }
    // One cell is erased below, and the loop then reads up to index 9, so 10 must remain.
    ASSERT_GE(row.size(), 11u) << tool.out;
    row.erase(row.begin() + 3); // temperature_target, beside the temperature reached
    const std::array<double, 9> window = ResultValues(Commands().LastResults());
    for (std::size_t k = 0; k < 9; ++k) {
        // Exact equality holds only if the tool prints enough digits for strtod to give back the
        // same double.
        EXPECT_EQ(std::strtod(row[k + 1].c_str(), nullptr), window[k]) << "column " << k + 1;
    }
}
#endif

TEST_F(EquilibrateCommand, WritesARowTheReaderTakesBack) {
    Configure();
    Commands().Equilibrate("1.5", "300");
    // The configuration's row and the equilibration's.
    ASSERT_EQ(Rows(), 2u);
    const LabRow& row = Commands().Record().Rows().back();
    EXPECT_EQ(row.kind, RecordKind::Equilibration);
    EXPECT_EQ(row.inputs[6], 300);
    // Input 5 is the step count of a run, which an equilibration does not have; its own steps are
    // in input 6.
    EXPECT_TRUE(std::isnan(row.inputs[5]));
    EXPECT_EQ(row.temperatureTarget, 1.5);
    EXPECT_FALSE(row.hasResults);
    EXPECT_EQ(row.initialKinetic, State.InitialKinetic);
    EXPECT_EQ(row.initialEnergy, State.InitialEnergy);
    EXPECT_EQ(Commands().Measured().source, MeasuredRun::Source::Equilibration);
    Click(c().Button4);
    const std::string csv = Commands().Record().Csv();
    const LabRecordRead read = ReadLabRecordCsv(csv);
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[1].temperatureTarget, 1.5);
    LabRecord again;
    for (const LabRow& r : read.rows) {
        again.Append(r);
    }
    // Writing the rows again must give the same text, so a cell lost or rounded in reading would
    // show here.
    EXPECT_EQ(again.Csv(), csv);
}

TEST_F(EquilibrateCommand, SameSeedSameCommandsSameBits) {
    Configure();
    Commands().Equilibrate("0.5", "500");
    Click(c().Button4);
    const std::uint64_t first = Bits(State);
    // The same session again from the same seed.
    Click(c().Button2);
    // Reseeded before the configuration is made, so that whatever it draws repeats as well.
    State.Random.Seed(1);
    Click(c().Button1);
    Commands().Equilibrate("0.5", "500");
    Click(c().Button4);
    EXPECT_EQ(Bits(State), first);
    const auto& rows = Commands().Record().Rows();
    // Clearing keeps the record, so the two sessions of three rows follow each other and row k
    // pairs with row k + 3.
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(LabRowCells(rows[k]), LabRowCells(rows[k + 3])) << k;
    }
}

TEST_F(EquilibrateCommand, ReadsTheTemperatureWithTheFacesSeparator) {
    Configure();
    SetDecimalSeparator(',');
    Commands().Equilibrate("0,5", "10");
    EXPECT_TRUE(boxes.empty());
    Commands().Equilibrate("0.5", "10");
    ASSERT_EQ(boxes.size(), 1u);
    // The configuration and the accepted "0,5"; the refused "0.5" adds no row.
    EXPECT_EQ(Rows(), 2u);
}

// What the lab did before the refused command.
enum class Before { Nothing, Configured, Cleared, Movie, Sweep };

// One refused command: `what` becomes the test's name, so it may hold only letters, digits and
// underscores, and `message` is a part of the expected box text.
struct Refusal {
    const char* what;
    Before before;
    const char* temperature;
    const char* steps;
    const char* message;
};

class EquilibrateRefusal : public EquilibrateCommand,
                           public ::testing::WithParamInterface<Refusal> {
  protected:
    // Brings the lab to the starting point of a case. The movie and the sweep are started and left
    // running, since the refusal depends on that.
    void Do(Before before) {
        if (before == Before::Nothing) {
            return;
        }
        Type(c().Edit3, "5");
        Configure();
        if (before == Before::Cleared) {
            Click(c().Button2);
        } else if (before == Before::Movie) {
            Click(c().Button7);
        } else if (before == Before::Sweep) {
            Click(c().Button5);
        }
    }
};

constexpr const char* Range = "above 0 and at most 100";
constexpr const char* Whole = "positive whole number";
const Refusal Refusals[] = {
    {"NoConfiguration", Before::Nothing, "1", "10", "nothing to equilibrate yet"},
    {"AfterClear", Before::Cleared, "1", "10", "nothing to equilibrate yet"},
    {"DuringTheMovie", Before::Movie, "1", "10", "Stop the movie or the sweep"},
    {"DuringTheSweep", Before::Sweep, "1", "10", "Stop the movie or the sweep"},
    {"Zero", Before::Configured, "0", "10", Range},
    {"Negative", Before::Configured, "-1", "10", Range},
    {"TooHot", Before::Configured, "100.5", "10", Range},
    {"NoNumber", Before::Configured, "warm", "10", Range},
    {"Empty", Before::Configured, "", "10", Range},
    {"NoSteps", Before::Configured, "1", "0", Whole},
    {"FractionalSteps", Before::Configured, "1", "2.5", Whole},
    {"StepsNoNumber", Before::Configured, "1", "many", Whole},
};

TEST_P(EquilibrateRefusal, SaysWhyAndChangesNothing) {
    const Refusal& r = GetParam();
    Do(r.before);
    // Everything is noted after Do, so the rows and changes of the preparation do not count
    // against the command.
    const std::size_t rows = Rows();
    const std::uint64_t bits = Bits(State);
    const double time = State.Time, E0 = State.InitialEnergy;
    const std::string buttons = ButtonStates();
    Commands().Equilibrate(r.temperature, r.steps);
    // Exactly one box also shows that the preparation raised none.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(r.message), std::string::npos) << boxes[0].text;
    // A refusal is shown as a notice, not as an error.
    EXPECT_FALSE(boxes[0].isError);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Bits(State), bits);
    EXPECT_EQ(State.Time, time);
    EXPECT_EQ(State.InitialEnergy, E0);
    EXPECT_EQ(ButtonStates(), buttons);
}

INSTANTIATE_TEST_SUITE_P(Inputs, EquilibrateRefusal, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
