/*
 * Checks the state-file loader and writer against each other and against bad input. Refused texts
 * must raise a UsageError that names the file and line, and must leave the state as it was.
 * Accepted texts come either with six columns, whose accelerations are taken from the file, or
 * with four, whose accelerations are computed from the positions. The inputs of the run travel in
 * comment lines, which ParseStateText hands back separately.
 */
#include "formats/StateFile.h"
#include "engine/PairModel.h"
#include "engine/SimulationState.h"
#include "engine/System.h"
#include "formats/UsageError.h"

#include <gtest/gtest.h>

namespace {

class StateFile : public ::testing::Test {
  protected:
    SimulationState State;
};

TEST_F(StateFile, RefusesAnythingThatDoesNotCheckOutNamingTheLine) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"", "line 1"},
        {"2 10\n", "line 1: expected three"},
        {"0 10 10\n", "line 1: the particle count"},
        {"1000001 10 10\n", "line 1: the particle count"},
        {"2 0 10\n1 1 0 0\n1 2 0 0\n", "line 1: the box sides"},
        {"2 10.5 10\n", "line 1: expected three"},
        {"2 10 10\n1 1 0 0\n", "line 2: the file ends"},
        {"2 10 10\n1 1 0 0\n1 2 0\n", "line 3: expected 4 or 6"},
        {"2 10 10\n1 1 0 0\n1 2 0 0 1\n", "line 3: expected 4 or 6"},
        {"2 10 10\n1 1 0 nan\n1 2 0 0\n", "line 2: 'nan'"},
        {"2 10 10\n1 1 0 0\n1 2 0 1e999\n", "line 3: '1e999'"},
        {"2 10 10\n1 1 0 0\n1 10.5 0 0\n", "line 3: the position"},
        {"2 10 10\n1 -0.1 0 0\n1 2 0 0\n", "line 2: the position"},
        {"2 10 10\n1 1 0 0\n1 2 0 0\n3 3 0 0\n", "line 4: more particle lines"},
        {"2 10 10\n1 1 0 0\n1 2 0 0x\n", "line 3: '0x'"},
    };
    for (const Case& c : cases) {
        // A marker value: if a refused load had already written particle 1, the check after the
        // catch would see it.
        State.X[1] = 77;
        try {
            LoadStateText(State, c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const UsageError& error) {
            const std::string message = error.what();
            // Looks for file name, line and start of the reason together, so a refusal for another
            // reason or on another line fails.
            EXPECT_NE(message.find("'s.txt', " + std::string(c.where)), std::string::npos)
                << message;
        }
        EXPECT_EQ(State.X[1], 77) << "the state changed for: " << c.text;
    }
}

TEST_F(StateFile, RoundTripIsExact) {
    SetUpSystem(State, {50, 0.05, 0.9, 5, 0.002}, 592, 316);
    // One third has no exact short decimal, so the text must carry enough digits to give back the
    // same double. No force pass would produce this value, so it also shows that the accelerations
    // are read and not recomputed.
    State.AX[7] = 1.0 / 3.0;
    State.VY[9] = 1e-310; // subnormal values survive too
    const SimulationState saved = State;
    const std::string text = StateFileText(State, "ljlab-run " LJLAB_VERSION);
    // Cleared first, so that what is compared below can only come from the text.
    State = SimulationState{};
    LoadStateText(State, text, "s.txt");
    EXPECT_EQ(State.X, saved.X);
    EXPECT_EQ(State.VY, saved.VY);
    EXPECT_EQ(State.AX, saved.AX);
    EXPECT_EQ(State.BoxWidth, 43);
    EXPECT_EQ(State.InitialPotential, saved.InitialPotential);
    EXPECT_EQ(State.InitialEnergy, State.InitialKinetic + State.InitialPotential);

    // The inputs travel in comment lines that readers skip.
    const StateFileData data = ParseStateText(text, "s.txt");
    EXPECT_EQ(data.inputs.density, 0.05);
    EXPECT_EQ(data.inputs.radius, 0.9);
    EXPECT_EQ(data.inputs.timeStep, 0.002);
    EXPECT_EQ(data.inputs.maxVelocity, 5);
    EXPECT_EQ(data.inputs.viewWidth, 592);
    EXPECT_EQ(data.inputs.viewHeight, 316);
    // Comments that name no input leave the density unset, and they may stand before or between
    // the data lines.
    EXPECT_FALSE(ParseStateText("# a note\n1 10 10\n# another\n5 5 1 2\n", "s").inputs.density);

    // A leftover that the four-column load has to replace.
    State.AX[1] = 5;
    LoadStateText(State, "1 10 10\n5 5 1 2\n", "s.txt");
    EXPECT_EQ(State.AX[1], 0); // alone: no force
    // 0.5 * (1 * 1 + 2 * 2) = 2.5.
    EXPECT_EQ(State.InitialKinetic, 2.5);
    EXPECT_EQ(State.Time, 0);
}

TEST_F(StateFile, FourColumnsGetTheForcesOfTheirPositions) {
    // Two particles 1.5 apart along x, well inside the cut-off: the pair force, opposite.
    LoadStateText(State, "2 10 10\n1 1 0 0\n2.5 1 0 0\n", "s.txt");
    Real f = 0, u = 0;
    PairForce(1.5, f, u);
    // The factor is x1 - x2 = 1 - 2.5 = -1.5. At this distance f is negative, about -0.77, so
    // particle 1 is pulled to the right, towards particle 2.
    EXPECT_EQ(State.AX[1], f * -1.5);
    EXPECT_EQ(State.AX[2], -State.AX[1]);
    EXPECT_EQ(State.AY[1], 0);
    EXPECT_EQ(State.InitialPotential, u);
    // No exchange on the way, however close: velocities as written.
    LoadStateText(State, "# radius 0.9\n2 10 10\n1 1 1 0\n1.5 1 -1 0\n", "s.txt");
    EXPECT_EQ(State.VX[1], 1);
    EXPECT_EQ(State.PairVirialSum, 0); // the pass's pressure terms are not a run's
}

TEST_F(StateFile, NamesTheLinesOfCoincidentParticlesAndTheSeparatorOfAComment) {
    const std::pair<const char*, const char*> cases[] = {
        {"3 10 10\n1 1 0 0\n# between\n4 4 0 0\n1 1 1 1\n", "lines 2 and 5: two particles"},
        {"# density 0,5\n1 10 10\n1 1 0 0\n", "line 1: '0,5' is not a number: the decimal "
                                              "separator of a state file is '.'"},
    };
    for (const auto& [text, message] : cases) {
        State.X[1] = 77;
        try {
            LoadStateText(State, text, "s.txt");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
        EXPECT_EQ(State.X[1], 77);
    }
}

} // namespace
