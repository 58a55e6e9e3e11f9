#include "lab/RunPlan.h"

#include "lab/RunLoop.h"

#include <limits>

namespace {
// a · b, or the largest long long where it would not fit (a plan that large never ends).
long long SaturatingProduct(long long a, long long b) {
    long long product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<long long>::max() : product;
}
} // namespace

long long TotalSteps(const RunsPlan& plan) {
    return SaturatingProduct(plan.steps, plan.runs);
}

long long TotalSteps(const SweepPlan& plan) {
    // settled, then measured
    return SaturatingProduct(SaturatingProduct(2LL * plan.points, plan.repeat), plan.equilibrate);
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
