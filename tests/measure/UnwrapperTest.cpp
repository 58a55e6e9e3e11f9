#include "measure/Unwrapper.h"

#include "engine/BoxGeometry.h"
#include "engine/InitialConfiguration.h"
#include "engine/SimulationState.h"
#include "engine/System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Follows a system across the edges by comparing each step's positions with the last ones:
// a jump of more than half a side is a crossing.
struct JumpCounter {
    const SimulationState& State;
    std::vector<double> lastX, lastY, imageX, imageY;
    long long crossings = 0;

    void Start() {
        lastX.assign(State.X.data(), State.X.data() + State.ParticleCount);
        lastY.assign(State.Y.data(), State.Y.data() + State.ParticleCount);
        imageX.assign(lastX.size(), 0);
        imageY.assign(lastY.size(), 0);
    }
    void Step() {
        for (std::size_t k = 0; k < lastX.size(); ++k) {
            Follow(State.X.data()[k], lastX[k], imageX[k], State.BoxWidth);
            Follow(State.Y.data()[k], lastY[k], imageY[k], State.BoxHeight);
        }
    }
    void Follow(double now, double& last, double& image, int side) {
        const double d = now - last;
        if (std::fabs(d) > 0.5 * side) {
            image += d > 0 ? -1 : 1;
            ++crossings;
        }
        last = now;
    }
};

// A sparse gas, fast, so that many particles cross the edges: the window's size, and a large
// system on one and two threads.
TEST(Unwrapper, CountsTheCrossingsAJumpOfHalfASideShows) {
    for (const auto& [n, threads] : {std::pair{100, 1}, std::pair{20000, 1}, std::pair{20000, 2}}) {
        SimulationState State;
        State.Random.Seed(3);
        State.Threads = threads;
        SetUpSystem(State, {n, 0.05, 0.9, 20, 0.002}, 592, 316);
        Unwrapper unwrapper;
        JumpCounter reference{State, {}, {}, {}, {}, 0};
        unwrapper.Start(State);
        reference.Start();
        const std::vector<double> startX = reference.lastX, startY = reference.lastY;
        for (int step = 0; step < 300; ++step) {
            StepSystem(State, n, State.KineticSum, State.PotentialSum);
            unwrapper.Step(State);
            reference.Step();
        }
        EXPECT_GT(reference.crossings, 0) << n;
        EXPECT_EQ(unwrapper.EdgeCrossings(), reference.crossings) << n << " on " << threads;
        double sum = 0;
        for (std::size_t k = 0; k < startX.size(); ++k) {
            const double dx = State.X.data()[k] + reference.imageX[k] * State.BoxWidth - startX[k];
            const double dy = State.Y.data()[k] + reference.imageY[k] * State.BoxHeight - startY[k];
            sum += dx * dx + dy * dy;
        }
        EXPECT_EQ(unwrapper.MeanSquaredDisplacement(State), sum / n) << n << " on " << threads;

        // A new reference, and a snapshot without a step after it (the window's after a
        // configuration): no crossing, no displacement.
        unwrapper.Start(State);
        unwrapper.Step(State);
        EXPECT_EQ(unwrapper.EdgeCrossings(), 0) << n;
        EXPECT_EQ(unwrapper.MeanSquaredDisplacement(State), 0) << n;
    }
}

} // namespace
