// The Measurements window's table from a run made by hand.
#include "measure/MeasurementTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Indexes the rows by name, so a test can look one up whatever its position. Looking up a missing
// name with [] inserts an empty string, which then fails the comparison; absence has to be tested
// with count.
std::map<std::string, std::string> Rows(const MeasuredRun& run) {
    std::map<std::string, std::string> values;
    for (const MeasurementRow& row : MeasurementRows(run, '.')) {
        EXPECT_FALSE(row.tip.empty()) << row.name;
        values[row.name] = row.value;
    }
    return values;
}

MeasuredRun HandRun() {
    MeasuredRun run;
    run.source = MeasuredRun::Source::SweepPoint;
    run.hasResults = true;
    run.particles = 50;
    run.boxWidth = 10;
    run.boxHeight = 8;
    run.results.Temperature = 1.5;
    // The last two numbers agree with the fields above: 50 / (10 × 8) = 0.625 for the density, and
    // 2.25 / (0.625 × 1.5) = 2.4 for P/(nT).
    run.results.Mechanical = {2.25, 0.125, 0.625, 2.4};
    run.results.PressureFlux = 0.5;
    run.results.PressureVirial = 0.75;
    run.results.ExchangeRate = 0.2;
    run.results.DisplacementSq = 0.03;
    run.meanEnergy = -40;    // -0.8 per particle
    run.initialEnergy = -35; // -0.7 per particle
    run.time = 3;            // the run's middle at 2.5
    run.runTime = 1;
    run.velocityBound = 2.5;
    return run;
}

TEST(MeasurementTable, RowsOfARun) {
    MeasuredRun run = HandRun();
    EXPECT_DOUBLE_EQ(EnergyDriftRate(run), -0.1 / 2.5);
    std::map<std::string, std::string> rows = Rows(run);
    EXPECT_EQ(rows["Shown"], "the last sweep point");
    EXPECT_EQ(rows["Actual density n = N/(Lx·Ly)"], "0.625");
    EXPECT_EQ(rows["Box Lx × Ly"], "10 × 8");
    EXPECT_EQ(rows["Pressure P ± standard error"], "2.25 ± 0.125");
    EXPECT_EQ(rows["P/(nT)"], "2.4");
    EXPECT_EQ(rows["Pflux, Pvirial (main window)"], "0.5, 0.75");
    EXPECT_EQ(rows["Energy per particle E/N"], "-0.8");
    EXPECT_EQ(rows["At the configuration E0/N"], "-0.7");
    EXPECT_EQ(rows["Energy drift per unit time"], "-0.04");
    EXPECT_EQ(rows["Hard-core exchanges per particle per unit time"], "0.2");
    // HandRun leaves crossingRate at its default, which is shown in words and not as a number.
    EXPECT_EQ(rows["Edge crossings per particle per unit time"], "not sampled");
    EXPECT_EQ(rows["Velocity bound V"], "2.5");

    // The velocity bound is still 2.5 here, so its row disappears because of the source alone. A
    // NaN standard error keeps the pressure and replaces only the part after it.
    run.source = MeasuredRun::Source::Run;
    run.crossingRate = 0.5;
    run.unwrappedMsd = 0.04;
    run.results.Mechanical.StandardError = NAN;
    rows = Rows(run);
    EXPECT_EQ(rows["Edge crossings per particle per unit time"], "0.5");
    EXPECT_EQ(rows["Unwrapped mean squared displacement"], "0.04");
    EXPECT_EQ(rows["Pressure P ± standard error"], "2.25 (run too short for an error)");
    EXPECT_EQ(rows.count("Velocity bound V"), 0u);
}

// Without results, the temperature comes from the initial kinetic energy per particle, 100 / 50 =
// 2. The pressure row stays in the table with a dash, and the drift rate is NaN because there is
// no run to measure it over.
TEST(MeasurementTable, AFreshConfigurationHasNoRunResults) {
    MeasuredRun run;
    run.source = MeasuredRun::Source::Configuration;
    run.particles = 50;
    run.boxWidth = 43;
    run.boxHeight = 23;
    run.initialEnergy = 100;
    run.initialKinetic = 100;
    std::map<std::string, std::string> rows = Rows(run);
    EXPECT_EQ(rows["Temperature T"], "2");
    EXPECT_EQ(rows["At the configuration E0/N"], "2");
    EXPECT_EQ(rows["Pressure P ± standard error"], "—");
    EXPECT_TRUE(std::isnan(EnergyDriftRate(run)));
}

} // namespace

namespace {

// The energy watch's row, one line: the change and its share of the kinetic energy K;
// beyond 5 % the warning comes first.
TEST(MeasurementTable, TheEnergyWatchWarnsFirstBeyondFivePercent) {
    // The relative change is a fraction, shown as a percentage: 0.1221 becomes 12.21 %.
    struct Case {
        double change, relative;
        const char* shown;
    };
    // A share of exactly 0.05 still passes without a warning, and -0.06 warns because the size
    // counts and not the sign.
    for (const Case& c : {Case{-0.003708, -0.001645, "-0.003708 (-0.1645 % of K)"},
                          Case{0.05, 0.05, "0.05 (5 % of K)"},
                          Case{0.2298, 0.1221, "⚠ not conserved: 0.2298 (12.21 % of K)"},
                          Case{-0.2, -0.06, "⚠ not conserved: -0.2 (-6 % of K)"}}) {
        RunResults r{};
        r.EnergyChange = c.change;
        r.EnergyChangeRelative = c.relative;
        EXPECT_EQ(EnergyChangeText(r, '.'), c.shown);
    }
}

} // namespace
