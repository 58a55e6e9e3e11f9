// Several systems in one process: each its own state, generator and list, so that two
// alike give the same bits side by side and on two threads at once.
#include "lab/RunLoop.h"

#include "engine/SimulationState.h"
#include "engine/System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Inputs {
    SystemInputs system;
    int threads;
};

// A lattice from the inputs and seed 7, as Initial Configuration makes it.
std::unique_ptr<SimulationState> Configured(const Inputs& in) {
    auto s = std::make_unique<SimulationState>();
    s->Random.Seed(7);
    s->Threads = in.threads;
    SetUpSystem(*s, in.system, 592, 316);
    return s;
}

// Two runs and a sweep point of the state, each as its face makes them.
std::vector<RunOutcome> Work(SimulationState& s, int steps) {
    std::vector<RunOutcome> outcomes;
    outcomes.push_back(MeasureRun(s, steps, {}));
    outcomes.push_back(MeasureRun(s, steps, {}));
    outcomes.push_back(SweepPoint(s, SweepVelocityBound(s), steps, {}, steps, {}));
    return outcomes;
}

bool SameBits(const SimulationState& a, const SimulationState& b) {
    const auto same = [](const ParticleArray& x, const ParticleArray& y) {
        return x.Capacity() == y.Capacity() &&
               std::memcmp(x.data(), y.data(), sizeof(Real) * x.Capacity()) == 0;
    };
    const Real mine[] = {a.Time,  a.KineticSum,    a.PotentialSum, a.VirialSum,   a.FluxX,
                         a.FluxY, a.PairVirialSum, a.CollisionSum, a.Temperature, a.InitialEnergy};
    const Real theirs[] = {b.Time,        b.KineticSum,   b.PotentialSum,  b.VirialSum,
                           b.FluxX,       b.FluxY,        b.PairVirialSum, b.CollisionSum,
                           b.Temperature, b.InitialEnergy};
    return same(a.X, b.X) && same(a.Y, b.Y) && same(a.VX, b.VX) && same(a.VY, b.VY) &&
           same(a.AX, b.AX) && same(a.AY, b.AY) && std::memcmp(mine, theirs, sizeof mine) == 0;
}

bool SameOutcomes(const std::vector<RunOutcome>& a, const std::vector<RunOutcome>& b) {
    for (std::size_t k = 0; k < a.size(); ++k) {
        const Real x[] = {a[k].results.Temperature, a[k].results.Mechanical.Pressure,
                          a[k].results.PressureFlux, a[k].meanEnergy, a[k].chartPressure};
        const Real y[] = {b[k].results.Temperature, b[k].results.Mechanical.Pressure,
                          b[k].results.PressureFlux, b[k].meanEnergy, b[k].chartPressure};
        if (std::memcmp(x, y, sizeof x) != 0) {
            return false;
        }
    }
    return a.size() == b.size();
}

// The window's gas and liquid, and a large system on two threads of its own each.
const Inputs Cases[] = {{{50, 0.05, 0.9, 5, 0.002}, 1},
                        {{250, 0.8, 0.9, 1, 0.002}, 1},
                        {{20000, 0.8, 1.0, 4.5, 0.002}, 2}};

TEST(SeveralSystems, TwoAlikeGiveTheBitsOfOneAloneSideBySideAndOnTwoThreads) {
    for (const Inputs& in : Cases) {
        const int steps = in.system.ParticleCount > 250 ? 20 : 300;
        const auto alone = Configured(in);
        const std::vector<RunOutcome> aloneOutcomes = Work(*alone, steps);

        // Side by side: one run of each in turn.
        const auto a = Configured(in), b = Configured(in);
        std::vector<RunOutcome> ra, rb;
        for (int k = 0; k < 2; ++k) {
            ra.push_back(MeasureRun(*a, steps, {}));
            rb.push_back(MeasureRun(*b, steps, {}));
        }
        ra.push_back(SweepPoint(*a, SweepVelocityBound(*a), steps, {}, steps, {}));
        rb.push_back(SweepPoint(*b, SweepVelocityBound(*b), steps, {}, steps, {}));
        EXPECT_TRUE(SameBits(*a, *alone) && SameBits(*b, *alone)) << in.system.ParticleCount;
        EXPECT_TRUE(SameOutcomes(ra, aloneOutcomes) && SameOutcomes(rb, aloneOutcomes));

        // At once, each on a thread of its own.
        const auto c = Configured(in), d = Configured(in);
        std::vector<RunOutcome> rc, rd;
        std::thread one([&] { rc = Work(*c, steps); });
        std::thread two([&] { rd = Work(*d, steps); });
        one.join();
        two.join();
        EXPECT_TRUE(SameBits(*c, *alone) && SameBits(*d, *alone)) << in.system.ParticleCount;
        EXPECT_TRUE(SameOutcomes(rc, aloneOutcomes) && SameOutcomes(rd, aloneOutcomes));
    }
}

// A different seed is a different system: the test above is not comparing one with itself.
TEST(SeveralSystems, AnotherSeedDrawsOtherVelocities) {
    const auto a = Configured(Cases[0]);
    auto b = std::make_unique<SimulationState>();
    b->Random.Seed(8);
    SetUpSystem(*b, Cases[0].system, 592, 316);
    EXPECT_EQ(a->X, b->X);
    EXPECT_NE(a->VX, b->VX);
}

// The observers see every step in order, with the step's energies and the sums they went
// to; the settling observers begin before the measured ones.
TEST(RunLoop, ObserversSeeEachStepWithItsEnergies) {
    const auto s = Configured(Cases[0]);
    struct Log : StepObserver {
        std::vector<int> steps;
        int begun = 0;
        Real kinetic = 0;
        bool sumsAgree = true;
        void Begin(SimulationState&) override { ++begun; }
        void AfterStep(SimulationState& st, const StepTaken& t) override {
            steps.push_back(t.k);
            kinetic += t.kinetic;
            sumsAgree = sumsAgree && t.kineticSum == st.KineticSum &&
                        t.potentialSum == st.PotentialSum && t.n == 5;
        }
    } settling, measuring;
    SweepPoint(*s, 2.0, 5, {&settling}, 5, {&measuring});
    EXPECT_EQ(settling.steps, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(measuring.steps, settling.steps);
    EXPECT_EQ(settling.begun, 1);
    EXPECT_EQ(measuring.begun, 1);
    EXPECT_TRUE(settling.sumsAgree && measuring.sumsAgree);
    // The measured steps' kinetic energies summed are the run's, before its mean was taken.
    EXPECT_DOUBLE_EQ(measuring.kinetic / 5, s->KineticSum);
}

// The first run after a configuration measures a lattice melting and says so; the runs after
// it, and a sweep point's measured run after its settling steps, have errors again; a new
// configuration starts the trajectory afresh.
TEST(RunLoop, TheFirstRunFromALatticeIsSettling) {
    const auto s = Configured(Cases[0]);
    const auto standing = [&](const RunOutcome& o) { return o.results.Mechanical.Standing; };
    const RunOutcome first = MeasureRun(*s, 2000, {});
    EXPECT_EQ(standing(first), ErrorStanding::Settling);
    EXPECT_TRUE(std::isnan(first.results.Mechanical.StandardError));
    EXPECT_EQ(first.results.Mechanical.Source, ErrorSource::None);
    for (int k = 0; k < 3; ++k) {
        const RunOutcome next = MeasureRun(*s, 2000, {});
        EXPECT_TRUE(std::isfinite(next.results.Mechanical.StandardError)) << k;
        EXPECT_NE(next.results.Mechanical.Source, ErrorSource::None) << k;
    }
    EXPECT_EQ(s->PressureTrajectory.Count(), 8000);
    const RunOutcome point = SweepPoint(*s, SweepVelocityBound(*s), 2000, {}, 2000, {});
    EXPECT_NE(standing(point), ErrorStanding::Settling);
    EXPECT_EQ(s->PressureTrajectory.Count(), 4000); // the point's own configuration on
    ReconfigureSystem(*s, s->MaxVelocity);
    EXPECT_EQ(s->PressureTrajectory.Count(), 0);
    EXPECT_EQ(standing(MeasureRun(*s, 2000, {})), ErrorStanding::Settling);
}

} // namespace
