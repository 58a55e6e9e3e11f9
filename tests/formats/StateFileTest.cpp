/*
 * Feeds short texts and small systems to the state-file reader and writer and checks the results
 * exactly: what is refused and with which line named, what survives a round trip, and which states
 * would not load back. Most tests load text into the fixture's State and then look at its arrays,
 * where particles count from index 1. Values are compared by equality, not within a tolerance,
 * because saving and loading must not alter a number.
 */
#include "formats/StateFile.h"
#include "engine/PairModel.h"
#include "engine/SimulationState.h"
#include "engine/System.h"
#include "formats/UsageError.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// GoogleTest builds a new fixture for each test, so State carries over only within one.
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
        {"2 10 10\n1 1 0 0\n1 2 0 0\n3 3 0 0\n", "line 4: more particle lines"},
        {"2 10 10\n1 1 0 0\n1 2 0 0x\n", "line 3: '0x'"},
        {"1 10 10\n\xEF\xBB\xBF"
         "1 1 0 0\n",
         "line 2: '\xEF\xBB\xBF"
         "1'"}, // a mark inside
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "1 10 10\n1 1 0 0\n",
         "line 1: expected three"},
    };
    for (const Case& c : cases) {
        // A value that none of the texts holds: if it is still there after the refusal, nothing of
        // the bad text has reached particle 1's x.
        State.X[1] = 77;
        try {
            LoadStateText(State, c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const UsageError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("'s.txt', " + std::string(c.where)), std::string::npos)
                << message;
        }
        EXPECT_EQ(State.X[1], 77) << "the state changed for: " << c.text;
    }
}

TEST_F(StateFile, RoundTripIsExact) {
    SetUpSystem(State, {50, 0.05, 0.9, 5, 0.002}, 592, 316);
    // One third has no finite decimal form, so it comes back equal only if enough digits are
    // written. Set by hand after the set-up, it also shows that the acceleration is read from the
    // text, not worked out again from the positions.
    State.AX[7] = 1.0 / 3.0;
    State.VY[9] = 1e-310; // subnormal values survive too
    const SimulationState saved = State;
    const std::string text = StateFileText(State, "ljlab-run " LJLAB_VERSION);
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
    EXPECT_FALSE(ParseStateText("# a note\n1 10 10\n# another\n5 5 1 2\n", "s").inputs.density);

    State.AX[1] = 5;
    LoadStateText(State, "1 10 10\n5 5 1 2\n", "s.txt");
    EXPECT_EQ(State.AX[1], 0); // alone: no force
    // Velocity (1, 2) gives (1 + 4) / 2 = 2.5, with a mass of one.
    EXPECT_EQ(State.InitialKinetic, 2.5);
    EXPECT_EQ(State.Time, 0);
}

TEST_F(StateFile, FourColumnsGetTheForcesOfTheirPositions) {
    // Two particles 1.5 apart along x, well inside the cut-off: the pair force, opposite.
    LoadStateText(State, "2 10 10\n1 1 0 0\n2.5 1 0 0\n", "s.txt");
    Real f = 0, u = 0;
    PairForce(1.5, f, u);
    // The x force is f times the separation x1 - x2 = 1 - 2.5 = -1.5, so f is a force per unit of
    // distance.
    EXPECT_EQ(State.AX[1], f * -1.5);
    EXPECT_EQ(State.AX[2], -State.AX[1]);
    EXPECT_EQ(State.AY[1], 0);
    EXPECT_EQ(State.InitialPotential, u);
    // No exchange on the way, however close: velocities as written.
    LoadStateText(State, "# radius 0.9\n2 10 10\n1 1 1 0\n1.5 1 -1 0\n", "s.txt");
    // The two are 0.5 apart, inside the radius of 0.9, and closing in head-on; swapped velocities
    // would give -1 here.
    EXPECT_EQ(State.VX[1], 1);
    EXPECT_EQ(State.PairVirialSum, 0); // the pass's pressure terms are not a run's
}

TEST_F(StateFile, NamesTheLinesOfCoincidentParticlesAndTheSeparatorOfAComment) {
    const std::pair<const char*, const char*> cases[] = {
        {"3 10 10\n1 1 0 0\n# between\n4 4 0 0\n1 1 1 1\n", "lines 2 and 5: two particles"},
        // One point of the periodic box: a side's length apart, or whole lengths after the wrap.
        {"2 10 20\n0 3 0 0\n10 3 0 0\n", "lines 2 and 3: two particles"},
        {"2 10 20\n4 0 0 0\n4 20 0 0\n", "lines 2 and 3: two particles"},
        {"3 10 20\n0 0 0 0\n5 5 0 0\n10 20 0 0\n", "lines 2 and 4: two particles"},
        {"2 10 20\n-30 7 0 0\n0 7 0 0\n", "lines 2 and 3: two particles"},
        {"2 10 20\n3.5 -13 0 0\n23.5 47 0 0\n", "lines 2 and 3: two particles"},
        {"2 10 20\n1e300 1 0 0\n0 1 0 0\n", "lines 2 and 3: two particles"},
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

TEST_F(StateFile, BringsPositionsOutsideTheBoxIntoItByWholeLengths) {
    struct Case {
        double written, side, loaded;
    };
    // The largest double below 10: arithmetic on a position that is already inside could change
    // its last bit.
    const double nearSide = std::nextafter(10.0, 0.0);
    const Case cases[] = {
        {5, 10, 5},
        {0, 10, 0},
        {10, 10, 10},             // inside, as written
        {nearSide, 10, nearSide}, // bit for bit
        {10.5, 10, 0.5},
        {-0.1, 10, -0.1 + 10},
        {25, 10, 5},
        {-10, 10, 0},
        {-1e-20, 10, 10},                    // the wrap rounds to the side itself, which is inside
        {1e300, 10, std::fmod(1e300, 10.0)}, // however far, in one step and exactly
        {-1e300, 7, std::fmod(-1e300, 7.0) + 7},
    };
    for (const Case& c : cases) {
        const double got = IntoBox(c.written, c.side);
        EXPECT_EQ(got, c.loaded) << c.written;
        EXPECT_TRUE(got >= 0 && got <= c.side) << c.written;
        // fmod(-10, 10) is -0.0, which equals 0 in the check above, so the sign has to be tested
        // by itself.
        EXPECT_FALSE(std::signbit(got)) << c.written;
    }
    EXPECT_TRUE(std::signbit(IntoBox(-0.0, 10))); // inside: as written

    // Through the reader: x and y each by their own side.
    LoadStateText(State, "2 10 20\n-0.5 41 1 0\n123456789.25 -1234567.875 0 0\n", "s.txt");
    // By hand: -0.5 + 10 = 9.5, 41 - 2 * 20 = 1, 123456789.25 - 12345678 * 10 = 9.25, and
    // -1234567.875 + 61729 * 20 = 12.125. These fractions are exact in binary, so plain equality
    // holds.
    EXPECT_EQ(State.X[1], 9.5);
    EXPECT_EQ(State.Y[1], 1);
    EXPECT_EQ(State.X[2], 9.25);
    EXPECT_EQ(State.Y[2], 12.125);
    EXPECT_EQ(State.VX[1], 1);
}

TEST_F(StateFile, SkipsAByteOrderMarkAtTheStart) {
    LoadStateText(State, "\xEF\xBB\xBF# time 3\n1 10 10\n1 2 0 0\n", "s.txt");
    EXPECT_EQ(State.Time, 3);
    EXPECT_EQ(State.X[1], 1);
    // The literal is split because a hex escape takes in all hex digits that follow it, and the 2
    // of the header would become part of the mark.
    LoadStateText(State,
                  "\xEF\xBB\xBF"
                  "2 10 10\n1 2 0 0\n3 4 0 0\n",
                  "s.txt");
    EXPECT_EQ(State.ParticleCount, 2);
}

// The states a face may not write, for they would not load back; every other state loads.
TEST_F(StateFile, NamesWhyAStateWouldNotLoadBack) {
    struct Case {
        const char* what;
        void (*spoil)(SimulationState&);
        const char* problem;
    };
    const Case cases[] = {
        {"as it is", [](SimulationState&) {}, ""},
        {"far outside", [](SimulationState& s) { s.X[3] = 1e6 * s.BoxWidth + 0.25; }, ""},
        {"nan", [](SimulationState& s) { s.VX[2] = NAN; }, "particle 2's vx is nan"},
        {"inf", [](SimulationState& s) { s.AY[5] = -INFINITY; }, "particle 5's ay is -inf"},
        {"wrapped onto another",
         [](SimulationState& s) {
             // Particle 4 is put three box widths and two box heights away from particle 9, so the
             // two meet only after the wrap.
             s.X[9] = 2.5, s.Y[9] = 3.25;
             s.X[4] = 2.5 - 3.0 * s.BoxWidth, s.Y[4] = 3.25 + 2.0 * s.BoxHeight;
         },
         "particles 4 and 9 lie at one point of the periodic box"},
        {"kinetic", [](SimulationState& s) { s.VX[1] = 1e300; }, "the energy of the particles"},
        {"overlap",
         [](SimulationState& s) {
             // Points 1e-30 apart are not the same point, so this state has to be refused for its
             // energy, not as a coincidence.
             s.X[1] = 0, s.X[2] = 1e-30;
             s.Y[2] = s.Y[1];
         },
         "the energy of"},
    };
    for (const Case& c : cases) {
        State = SimulationState{};
        SetUpSystem(State, {50, 0.05, 0.9, 5, 0.002}, 592, 316);
        c.spoil(State);
        const std::string problem = UnloadableStateProblem(State);
        // An empty text is found in any string, so this line alone would pass a state that is
        // wrongly refused; the next one compares emptiness.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        EXPECT_EQ(problem.empty(), std::string(c.problem).empty()) << c.what << ": " << problem;
        if (problem.empty()) {
            SimulationState loaded;
            EXPECT_NO_THROW(LoadStateText(loaded, StateFileText(State, "test"), "s.txt")) << c.what;
        }
    }
}

} // namespace
