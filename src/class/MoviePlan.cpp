#include "class/MoviePlan.h"

#include <cmath>

namespace {

// The most steps counted: every whole number up to it is exact in a double.
constexpr double MostSteps = 9007199254740992.0;

bool WholeCount(double value) {
    return value >= 1 && value <= MostSteps && value == std::floor(value);
}

// The Total Time the movie of row k starts from; not-a-number when the rows before it give
// none. An equilibration's steps (its TimeToEquilibrium at its Time Interval) come after the
// time of the row before it.
double StartTime(const std::vector<LabRow>& rows, std::size_t k) {
    double coupled = 0;
    for (; k > 0 && rows[k - 1].kind == RecordKind::Equilibration; --k) {
        coupled += rows[k - 1].inputs[6] * rows[k - 1].inputs[3];
    }
    if (k == 0) {
        return NAN;
    }
    const LabRow& before = rows[k - 1];
    if (before.kind == RecordKind::Configuration) {
        return coupled;
    }
    return before.results.TotalTime + coupled;
}

} // namespace

MoviePlan PlanMovie(const std::vector<LabRow>& rows, std::size_t k) {
    const LabRow& movie = rows[k];
    const double start = StartTime(rows, k);
    const double frame = movie.inputs[5];
    MoviePlan plan;
    plan.steps = std::round((movie.results.TotalTime - start) / movie.inputs[3]);
    if (std::isnan(start)) {
        plan.problem = "no row before the movie says where it started";
    } else if (!WholeCount(frame) || !(plan.steps >= frame)) {
        plan.problem = "its Total Time holds fewer steps than its last frame";
    } else if (!WholeCount(plan.steps)) {
        plan.problem = "its Total Time holds more steps than can be counted";
    } else {
        plan.frame = static_cast<long long>(frame);
    }
    return plan;
}
