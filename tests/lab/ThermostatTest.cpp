// The weak coupling of an equilibration: the scale of one step, the centre of mass it leaves
// alone, and a plan's equilibration before its runs (the energies the verdict then measures
// against, the records' target).
#include "lab/Thermostat.h"

#include "engine/SimulationState.h"
#include "engine/System.h"
#include "lab/PlanDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(Thermostat, OneStepsScaleRelaxesTowardsTheTargetWithinItsBounds) {
    struct Case {
        double T, target, dt, scale;
    } const cases[] = {
        {1.0, 1.0, 0.002, 1.0},                       // at the target
        {1.0, 2.0, 0.002, std::sqrt(1 + 0.02 * 1.0)}, // heated by dt/tau of the gap
        {2.0, 1.0, 0.002, std::sqrt(1 - 0.02 * 0.5)}, // cooled
        {1.0, 1.2, 0.1, std::sqrt(1.2)},              // dt = tau: the target in one step
        {1.0, 1.2, 0.5, std::sqrt(1.2)},              // dt beyond tau couples as tau does
        {1.0, 100.0, 0.1, Thermostat::LargestScale},  // a far target: the bound
        {100.0, 1.0, 0.1, Thermostat::SmallestScale}, // a melting lattice's heat
        {0.0, 1.0, 0.002, 1.0},                       // still particles: no scale heats them
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CouplingScale(c.T, c.target, c.dt), c.scale)
            << "T " << c.T << " target " << c.target << " dt " << c.dt;
    }
}

std::unique_ptr<SimulationState> Fluid(double density, double vmax) {
    auto s = std::make_unique<SimulationState>();
    s->Random.Seed(3);
    SetUpSystem(*s, {100, density, 0.001, vmax, 0.002}, 592, 316);
    return s;
}

TEST(Thermostat, ScalingKeepsTheCentreOfMassAndScalesTheRest) {
    const auto s = Fluid(0.5, 2);
    // A drift of the whole system, which a scale about the mean must keep.
    for (int m = 1; m <= s->ParticleCount; ++m) {
        s->VX[m] += 0.25;
    }
    const double K = KineticEnergy(*s), drift = 0.5 * s->ParticleCount * 0.25 * 0.25;
    ScaleVelocities(*s, 0.5);
    double px = 0, py = 0;
    for (int m = 1; m <= s->ParticleCount; ++m) {
        px += s->VX[m];
        py += s->VY[m];
    }
    EXPECT_NEAR(px, 0.25 * s->ParticleCount, 1e-12);
    EXPECT_NEAR(py, 0, 1e-12);
    EXPECT_NEAR(KineticEnergy(*s), drift + 0.25 * (K - drift), 1e-9);
}

// What the observers saw: the stretches' names, the records' targets.
struct Seen : PlanObserver {
    Seen() : PlanObserver({1}) {}
    std::vector<std::string> phases;
    std::vector<double> targets, temperatures;
    std::vector<long long> totals;
    void AtStep(SimulationState&, const PlanStep& step) override {
        if (phases.empty() || phases.back() != step.phase) {
            phases.push_back(step.phase);
        }
        totals.push_back(step.total);
    }
    void AtEnd(SimulationState&, const MeasuredEnd& end) override {
        for (const auto& [name, value] : end.record) {
            if (name == "temperature_target") {
                targets.push_back(std::get<double>(value));
            }
            if (name == "temperature") {
                temperatures.push_back(std::get<double>(value));
            }
        }
    }
};

// A target far above the lattice's temperature (about vmax^2/12 = 0.08): the runs conserve
// the energy the equilibration left, so the verdict measures against that energy, not the
// lattice's, and finds them in equilibrium.
TEST(Thermostat, ARunsEquilibrationComesFirstAndSetsTheEnergiesItsVerdictUses) {
    const auto s = Fluid(0.5, 1);
    const double latticeEnergy = s->InitialEnergy;
    Seen seen;
    long long step = 0;
    PlanDriver driver(*s, step, {&seen}, {});
    EXPECT_TRUE(driver.Run({1000, 2}, TemperatureTarget{3.0, 3000}));
    EXPECT_EQ(step, 5000);
    EXPECT_EQ(seen.phases, (std::vector<std::string>{"equilibration", "run 1", "run 2"}));
    EXPECT_EQ(seen.totals.back(), 5000);
    EXPECT_EQ(seen.targets, (std::vector<double>{3.0, 3.0}));
    ASSERT_EQ(seen.temperatures.size(), 2u);
    EXPECT_NEAR(seen.temperatures[1], 3.0, 0.3);
    EXPECT_GT(s->InitialEnergy - latticeEnergy, 2.0 * s->ParticleCount);
    EXPECT_NEAR(s->InitialEnergy, s->InitialKinetic + s->InitialPotential, 1e-9);
    // The pressure's trajectory holds the runs' steps only, not the coupled ones.
    EXPECT_EQ(s->PressureTrajectory.Count(), 2000);
    EXPECT_FALSE(s->TrajectoryFromLattice);
}

// Each temperature of a sweep is a point of its own at the typed bound; no bound is drawn.
TEST(Thermostat, ASweepsTemperaturesAreOnePointEach) {
    const auto s = Fluid(0.5, 1);
    Seen seen;
    long long step = 0;
    PlanDriver driver(*s, step, {&seen}, {});
    EXPECT_TRUE(driver.Sweep({2, 2000, 1, {}, false}, {0.5, 2.0}));
    EXPECT_EQ(seen.phases, (std::vector<std::string>{"point 1 (equilibration)", "point 1",
                                                     "point 2 (equilibration)", "point 2"}));
    EXPECT_EQ(seen.targets, (std::vector<double>{0.5, 2.0}));
    ASSERT_EQ(seen.temperatures.size(), 2u);
    EXPECT_NEAR(seen.temperatures[0], 0.5, 0.05);
    EXPECT_NEAR(seen.temperatures[1], 2.0, 0.2);
}

} // namespace
