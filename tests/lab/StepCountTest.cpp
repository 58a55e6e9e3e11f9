// The step count a loaded state continues, shared by ljlab-run and the module.
#include "lab/StepCount.h"

#include "engine/SimulationState.h"
#include "formats/UsageError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(LoadedStepCount, IsTheTimeOverTheTimeStepUpTo2To53) {
    struct Case {
        double time, timeStep;
        long long steps; // -1: refused
    };
    const double huge = std::numeric_limits<double>::max();
    const Case cases[] = {
        {0, 0.002, 0},
        {0.2, 0.002, 100},
        {0.0199999, 0.002, 10},         // rounded to the nearest step
        {0x1p53 * 0.5, 0.5, 1LL << 53}, // the last count that starts
        {0x1p54 * 0.5, 0.5, -1},
        {1e300, 0.002, -1},
        {huge, 0.5, -1},
        {1, 1e-320, -1}, // beyond the doubles
        {0, 0, -1},      // no number at all
    };
    for (const Case& c : cases) {
        SimulationState s;
        s.Time = c.time;
        s.TimeStep = c.timeStep;
        if (c.steps >= 0) {
            EXPECT_EQ(LoadedStepCount(s, "s.state"), c.steps) << c.time;
            continue;
        }
        try {
            LoadedStepCount(s, "s.state");
            ADD_FAILURE() << "accepted: " << c.time << " / " << c.timeStep;
        } catch (const UsageError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("state file 's.state': its time ", 0), 0) << message;
            EXPECT_NE(message.find(" over the time step "), std::string::npos) << message;
        }
    }
}

} // namespace
