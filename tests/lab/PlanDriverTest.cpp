// The plan's driver: when each observer is called, the order of runs and points, the stop
// after a run out of equilibrium (or not, keeping going), and where a stopped plan stood.
#include "lab/PlanDriver.h"

#include "engine/ArithmeticFault.h"
#include "engine/SimulationState.h"
#include "engine/System.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The window's gas, seed 7, with the given time step.
std::unique_ptr<SimulationState> Gas(double timeStep = 0.002) {
    auto s = std::make_unique<SimulationState>();
    s->Random.Seed(7);
    SetUpSystem(*s, {50, 0.05, 0.9, 5, timeStep}, 592, 316);
    return s;
}

// What an observer was told: the steps its period picked, its warnings, and the ends.
struct Log : PlanObserver {
    explicit Log(Period period = {}) : PlanObserver(period) {}
    std::vector<long long> done, steps;
    std::vector<std::string> phases, events;
    std::vector<const RunSamples*> samples;
    void AtStep(SimulationState&, const PlanStep& step) override {
        done.push_back(step.done);
        steps.push_back(step.step);
        if (phases.empty() || phases.back() != step.phase) {
            phases.push_back(step.phase);
        }
    }
    void Warn(const PlanWarning& w) override {
        events.push_back(w.kind == PlanWarning::Kind::NotInEquilibrium ? "verdict" : "energy");
    }
    void AtEnd(SimulationState&, const MeasuredEnd& end) override {
        const auto& first = end.record.front();
        events.push_back(std::string(end.KindName()) + " " + std::to_string(end.number) +
                         (end.opensGroup ? " opens" : "") + " " + first.first + "=" +
                         std::to_string(std::get<long long>(first.second)));
        samples.push_back(end.samples.get());
    }
};

// Each period picks its steps from the plan's count or the system's (a loaded state's count
// continued from 5), with the plan's last step when asked: three runs of seven steps.
TEST(PlanDriver, EachObserverIsCalledAtTheStepsItsPeriodPicks) {
    struct Case {
        Period period;
        std::vector<long long> done;
    } const cases[] = {
        {{0}, {}},
        {{1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        {{6}, {6, 12, 18}},
        {{6, StepClock::Plan, true}, {6, 12, 18, 21}},
        {{6, StepClock::System}, {1, 7, 13, 19}}, // steps 6, 12, 18 and 24 of the system
        {{25}, {}},
        {{25, StepClock::Plan, true}, {21}},
    };
    std::vector<Log> logs;
    for (const Case& c : cases) {
        logs.emplace_back(c.period);
    }
    PlanObservers observers;
    for (Log& log : logs) {
        observers.push_back(&log);
    }
    const auto s = Gas();
    long long step = 5;
    PlanDriver driver(*s, step, observers, {});
    EXPECT_TRUE(driver.Run({7, 3}));
    EXPECT_EQ(step, 26);
    for (std::size_t k = 0; k < logs.size(); ++k) {
        EXPECT_EQ(logs[k].done, cases[k].done) << "case " << k;
        for (std::size_t j = 0; j < logs[k].done.size(); ++j) {
            EXPECT_EQ(logs[k].steps[j], logs[k].done[j] + 5);
        }
    }
    EXPECT_EQ(logs[1].phases, (std::vector<std::string>{"run 1", "run 2", "run 3"}));
    EXPECT_EQ(logs[0].events,
              (std::vector<std::string>{"run 1 opens run=1", "run 2 run=2", "run 3 run=3"}));
}

// Points run bound by bound, each bound's repeats in turn: a bound drawn once serves all its
// repeats, each point settles before it is measured, and each has samples of its own.
TEST(PlanDriver, ASweepTakesEachBoundsRepeatsInTurn) {
    const auto s = Gas();
    Log log({1});
    long long step = 0;
    std::vector<double> bounds;
    struct Bounds : PlanObserver {
        std::vector<double>& seen;
        explicit Bounds(std::vector<double>& b) : seen(b) {}
        void AtEnd(SimulationState&, const MeasuredEnd& end) override {
            seen.push_back(std::get<double>(end.record[1].second));
        }
    } watch(bounds);
    PlanDriver watched(*s, step, {&log, &watch}, {true, "time_step"});
    EXPECT_TRUE(watched.Sweep({2, 5, 3, {}, false}));
    EXPECT_EQ(step, 60);
    EXPECT_EQ(log.events, (std::vector<std::string>{"point 1 opens point=1", "point 2 point=2",
                                                    "point 3 point=3", "point 4 opens point=4",
                                                    "point 5 point=5", "point 6 point=6"}));
    ASSERT_EQ(bounds.size(), 6u);
    EXPECT_TRUE(bounds[0] == bounds[2] && bounds[3] == bounds[5] && bounds[0] != bounds[3]);
    EXPECT_EQ(log.phases.size(), 12u);
    EXPECT_EQ(log.phases[4], "point 3 (equilibration)");
    EXPECT_EQ(log.phases[5], "point 3");
    EXPECT_TRUE(log.samples[0] != nullptr && log.samples[0] != log.samples[1]);

    // Given bounds are taken in order, and a plan without samples hands none on.
    bounds.clear();
    PlanDriver fixed(*s, step, {&watch, &log}, {});
    EXPECT_TRUE(fixed.Sweep({2, 5, 1, {1.5, 2.5}, false}));
    EXPECT_EQ(bounds, (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(log.samples.back(), nullptr);
}

// A run out of equilibrium ends the runs; a sweep point ends the sweep unless it keeps going.
// Each end is warned of before it is told, the verdict before the energy watch.
TEST(PlanDriver, APlanStopsAfterARunOutOfEquilibriumUnlessItKeepsGoing) {
    const std::vector<double> bounds = {1, 30, 1}; // 30 crosses 1.2 a step: no equilibrium
    std::vector<std::vector<std::string>> events;
    for (const bool keepGoing : {false, true}) {
        const auto s = Gas(0.04);
        Log log;
        long long step = 0;
        PlanDriver driver(*s, step, {&log}, {false, "time_step"});
        EXPECT_FALSE(driver.Sweep({3, 40, 1, bounds, keepGoing}));
        events.push_back(log.events);
        EXPECT_EQ(step, keepGoing ? 240 : 160);
    }
    EXPECT_EQ(events[0], (std::vector<std::string>{"point 1 opens point=1", "verdict", "energy",
                                                   "point 2 opens point=2"}));
    EXPECT_EQ(events[1].back(), "point 3 opens point=3");
    EXPECT_EQ(std::vector<std::string>(events[1].begin(), events[1].begin() + 4), events[0]);

    const auto s = Gas(0.07);
    Log log;
    long long step = 0;
    PlanDriver driver(*s, step, {&log}, {false, "time_step"});
    EXPECT_FALSE(driver.Run({100, 3}));
    EXPECT_EQ(log.events, (std::vector<std::string>{"verdict", "energy", "run 1 opens run=1"}));
}

// A stop from an observer names the step it followed; a fault names the step it came in.
TEST(PlanDriver, AStoppedPlanSaysWhereItStood) {
    struct Stop : PlanObserver {
        Stop() : PlanObserver({10}) {}
        std::string where;
        void AtStep(SimulationState&, const PlanStep& step) override {
            where = step.Where();
            throw std::runtime_error("stop");
        }
    } stop;
    const auto s = Gas();
    long long step = 100;
    PlanDriver runs(*s, step, {&stop}, {});
    EXPECT_THROW(runs.Run({7, 3}), std::runtime_error);
    EXPECT_EQ(stop.where, "step 3 of 7 of run 2");
    EXPECT_EQ(runs.StoppedAt(), stop.where);
    EXPECT_EQ(step, 110);

    PlanDriver sweep(*s, step, {&stop}, {});
    EXPECT_THROW(sweep.Sweep({2, 6, 1, {}, false}), std::runtime_error);
    EXPECT_EQ(sweep.StoppedAt(), "step 4 of 6 of point 1");

    const auto blown = Gas(1e300);
    PlanDriver faulted(*blown, step, {}, {});
    EXPECT_THROW(faulted.Sweep({2, 6, 1, {}, false}), ArithmeticFault);
    EXPECT_EQ(faulted.StoppedAt(), "step 1 of point 1 (equilibration)");
}

} // namespace
