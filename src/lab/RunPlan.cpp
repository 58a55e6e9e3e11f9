#include "lab/RunPlan.h"

#include "lab/RunLoop.h"

long long TotalSteps(const RunsPlan& plan) {
    return static_cast<long long>(plan.steps) * plan.runs;
}

long long TotalSteps(const SweepPlan& plan) {
    return 2LL * plan.points * plan.repeat * plan.equilibrate; // settled, then measured
}

Real PointBound(const SweepPlan& plan, int bound, SimulationState& s) {
    return plan.velocityBounds.empty() ? SweepVelocityBound(s) : plan.velocityBounds[bound - 1];
}

std::string RunName(long long run) {
    return "run " + std::to_string(run);
}

std::string PointName(long long point) {
    return "point " + std::to_string(point);
}

std::string SettlingName(long long point) {
    return PointName(point) + " (equilibration)";
}
