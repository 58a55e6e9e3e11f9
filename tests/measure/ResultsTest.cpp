/*
 * Checks how the sums gathered over a run become averages, pressures and ratios, and how these
 * read as text. Most tests fill the sums in State and call Show, then look at the nine texts and
 * at the values written back into State. One test goes through StateResults instead and compares
 * the numbers themselves. The last two tests cover divisions by zero, which must show as NAN or
 * INF.
 */
#include "measure/Results.h"
#include "measure/RunBracket.h"

#include "../engine/StateFixture.h"

#include <cmath>

namespace {

class Results : public FreshState {
  protected:
    // ShowResults overwrites the sums in State with their averages, so call this once for each set
    // of sums: a KineticSum of 1000 over 10 steps is 100 afterwards.
    ResultTexts Show(int n, int steps, Real lx, Real ly, char separator = '.') {
        SimulationState& s = State;
        return ShowResults(n, steps, s.VirialSum, lx, ly, s.Time, s.KineticSum, s.PotentialSum,
                           s.FluxX, s.FluxY, s.SumDisplacementSq, s.SumVelocityCorrelation,
                           s.PressureFlux, s.PressureVirial, s.EnergyPerParticle, s.Temperature,
                           s.TimeStep, s.Density, separator);
    }
};

TEST_F(Results, WorkedExampleAveragesInPlace) {
    State.TimeStep = 0.002;
    State.Density = 0.05;
    State.Time = 0.02;
    State.KineticSum = 1000;
    State.PotentialSum = -500;
    State.VirialSum = 200;
    State.FluxX = 8.6;
    State.SumDisplacementSq = 25;
    State.SumVelocityCorrelation = -100;
    const ResultTexts texts = Show(50, 10, 43, 23);
    EXPECT_EQ(State.KineticSum, 100);
    EXPECT_EQ(State.PotentialSum, -50);
    EXPECT_EQ(State.EnergyPerParticle, 1);
    EXPECT_EQ(State.Temperature, 2);
    // The general form is (FluxX / (2 Lx) + FluxY / (2 Ly)) / (dt * steps). FluxY is 0 here, which
    // leaves 8.6 / 1.72 = 5.
    EXPECT_DOUBLE_EQ(State.PressureFlux, 8.6 / (86 * 0.002 * 10));
    EXPECT_DOUBLE_EQ(State.PressureVirial, 100.0 / (43 * 23) + 0.5 * 200 / (43 * 23 * 10));
    // The virial is divided by particles and steps, 200 / (50 * 10), but the next two sums by
    // particles only, as 25 / 50.
    EXPECT_EQ(State.VirialSum, 0.4);
    EXPECT_EQ(State.SumDisplacementSq, 0.5);
    EXPECT_EQ(State.SumVelocityCorrelation, -2);
    // P/nT-1 = (5 + 0.1112) / (2 * 0.05 * 2) - 1
    const ResultTexts expected = {"0.02", "2", "1", "5", "0.1112", "0.5", "-2", "24.56", "0.1"};
    EXPECT_EQ(texts, expected);
}

TEST_F(Results, SquareBoxFluxAndNoVirial) {
    State.TimeStep = 0.5;
    State.Density = 1;
    State.KineticSum = 40;
    State.FluxX = 3;
    State.FluxY = 5;
    const ResultTexts texts = Show(4, 2, 10, 10, ',');
    // With equal sides both fluxes share one divisor: (3 + 5) / 20 = 0.4.
    EXPECT_DOUBLE_EQ(State.PressureFlux, 8.0 / (2 * 10 * 0.5 * 2));
    EXPECT_DOUBLE_EQ(State.PressureVirial, 20.0 / 100);
    EXPECT_EQ(texts[4], "0,2");
    EXPECT_EQ(texts[8], "0");
}

// Every result of a run, old and new, pinned exactly on sums chosen so that each formula
// gives a number binary holds exactly: a changed factor or divisor anywhere shows.
TEST_F(Results, EveryResultPinnedOnExactSums) {
    SimulationState& s = State;
    s.TimeStep = 0.5;
    s.Density = 0.25;
    s.ParticleCount = 2;
    s.BoxWidth = 4;
    s.BoxHeight = 2;
    s.Time = 1;
    s.KineticSum = 16;   // K = 4 per step over S = 4 steps
    s.PotentialSum = -8; // U = -2
    s.VirialSum = 8;
    s.FluxX = 4;
    s.FluxY = 2;
    s.SumDisplacementSq = 6;
    s.SumVelocityCorrelation = 3;
    s.PairVirialSum = 6;
    s.CollisionSum = 0.5;
    // StateResults takes the particle count and the box from State, not as arguments, so the test
    // sets them too: N = 2, A = 4 * 2 = 8, S = 4.
    const RunResults r = StateResults(State, 4);
    EXPECT_EQ(r.TotalTime, 1);
    EXPECT_EQ(r.Temperature, 2);              // K / N
    EXPECT_EQ(r.EnergyPerParticle, 1);        // (K + U) / N
    EXPECT_EQ(r.PressureFlux, 0.5);           // (4 / 8 + 2 / 4) / (0.5 * 4)
    EXPECT_EQ(r.PressureVirial, 0.625);       // 4 / 8 + 0.5 * 8 / (8 * 4)
    EXPECT_EQ(r.DisplacementSq, 3);           // 6 / N
    EXPECT_EQ(r.VelocityCorrelation, 1.5);    // 3 / N
    EXPECT_EQ(r.CompressibilityRatio, 0.125); // (0.5 + 0.625) / (2 * 0.25 * 2) - 1
    EXPECT_EQ(r.VirialRatio, 0.25);           // (8 / (4 * 2)) / (2 * 2)
    // P = K/A + (W/S + C/(S dt)) / (2A) = 0.5 + (1.5 + 0.25) / 16; n = N/A = 0.25.
    EXPECT_EQ(r.Mechanical.Pressure, 0.609375);
    EXPECT_EQ(r.Mechanical.Density, 0.25);
    EXPECT_EQ(r.Mechanical.CompressibilityFactor, 1.21875); // P / (n T)
    EXPECT_TRUE(std::isnan(r.Mechanical.StandardError));    // no steps were taken
}

TEST_F(Results, ZeroTemperatureShowsNonFiniteRatios) {
    State.TimeStep = 0.002;
    State.Density = 0.05;
    State.VirialSum = 0;
    // No kinetic energy means a temperature of 0. Both ratios divide by it, and with nothing in
    // the numerators either they come to 0 / 0.
    const ResultTexts texts = Show(50, 10, 43, 23);
    EXPECT_EQ(texts[1], "0");
    EXPECT_EQ(texts[7], "NAN");
    EXPECT_EQ(texts[8], "NAN");
}

TEST_F(Results, ZeroBoxSideShowsNonFinitePressures) {
    State.TimeStep = 0.002;
    State.Density = 1e6;
    State.KineticSum = 10;
    State.FluxX = 1;
    State.FluxY = 1;
    State.VirialSum = 1;
    // Both pressures divide a positive number by a side or an area of 0. Density is its own input,
    // so it stays finite here.
    const ResultTexts texts = Show(50, 10, 0, 0);
    EXPECT_EQ(texts[3], "INF");
    EXPECT_EQ(texts[4], "INF");
}

} // namespace
