/*
 * Estimates how many pairs a step has to visit and compares that with a fixed bound before time is
 * spent on it. RefuseCostlyRadius throws when a radius beyond the cut-off pushes the count over
 * the bound, and names a radius that would serve if there is one. StepCostWarnings stops nothing:
 * it returns sentences about a slow step or a velocity too large for the box.
 */
#include "lab/StepCost.h"

#include "engine/NeighbourList.h"
#include "engine/PairModel.h"
#include "engine/SimulationState.h"
#include "formats/UsageError.h"
#include "lab/SystemSetUp.h"
#include "measure/FullPrecision.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The search distance is the larger of the cut-off and the radius, so a radius below the cut-off
// leaves the count unchanged.
double Pairs(int N, int BoxWidth, int BoxHeight, Real radius) {
    return NeighbourList::PairsPerStep(N, BoxWidth, BoxHeight, std::max(CutOffDistance, radius));
}

// A number of pairs in three significant digits ("1.25e+09").
std::string Rounded(double pairs) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", pairs);
    return text;
}

std::string BoxText(int N, int BoxWidth, int BoxHeight) {
    return std::to_string(N) + " particles in a " + std::to_string(BoxWidth) + " x " +
           std::to_string(BoxHeight) + " box";
}

// The largest radius (down to the cut-off) under which a step stays within the bound.
Real LargestRadius(int N, int BoxWidth, int BoxHeight, Real radius) {
    // Bisection between a radius within the bound and one over it. The caller must have checked
    // that the cut-off itself is within the bound, or the low end would be returned without being
    // valid. It stops when the gap is a thousandth of the low end, or after 100 halvings.
    Real low = CutOffDistance, high = radius;
    for (int k = 0; k < 100 && high - low > 1e-3 * low; ++k) {
        const Real middle = 0.5 * (low + high);
        (Pairs(N, BoxWidth, BoxHeight, middle) > PairsPerStepBound ? high : low) = middle;
    }
    return low;
}

} // namespace

void RefuseCostlyRadius(int N, int BoxWidth, int BoxHeight, Real radius, const InputNames& names) {
    // The comparison is negated so that a NaN radius also returns here, as does a radius at or
    // below the cut-off.
    if (!(radius > CutOffDistance)) {
        return;
    }
    const double pairs = Pairs(N, BoxWidth, BoxHeight, radius);
    if (!(pairs > PairsPerStepBound)) {
        return;
    }
    // When even the cut-off gives too many pairs, no smaller radius can help, so the message
    // leaves out the suggestion.
    const bool cutOffServes = !(Pairs(N, BoxWidth, BoxHeight, CutOffDistance) > PairsPerStepBound);
    std::string text = names.radius + ": " + FullPrecision(radius) + " is beyond the cut-off " +
                       FullPrecision(CutOffDistance) + ": with " + BoxText(N, BoxWidth, BoxHeight) +
                       " each step would test about " + Rounded(pairs) +
                       " pairs for a hard-core exchange";
    if (cutOffServes) {
        text += " (a radius up to " + Rounded(LargestRadius(N, BoxWidth, BoxHeight, radius)) +
                " keeps a step under " + Rounded(PairsPerStepBound) + ")";
    }
    throw UsageError(text);
}

std::vector<std::string> StepCostWarnings(const SimulationState& s, const InputNames& names) {
    std::vector<std::string> warnings;
    const int N = s.ParticleCount;
    const double pairs = Pairs(N, s.BoxWidth, s.BoxHeight, s.ParticleRadius);
    // Here the radius need not be the cause: many particles can exceed the bound at the cut-off
    // alone, and that is only warned of.
    if (pairs > PairsPerStepBound) {
        warnings.push_back("each step of " + BoxText(N, s.BoxWidth, s.BoxHeight) +
                           " visits about " + Rounded(pairs) +
                           " pairs: expect a second or more a step on one core");
    }
    // The farthest a particle at the velocity bound moves in one step. A bound of 50 with a time
    // step of 0.5 gives 25, which is more than a shorter side of 20 and brings the warning.
    const Real reach = s.MaxVelocity * s.TimeStep;
    const int side = std::min(s.BoxWidth, s.BoxHeight);
    if (reach > side) {
        warnings.push_back(names.maxVelocity + " " + FullPrecision(s.MaxVelocity) + " with " +
                           names.timeStep + " " + FullPrecision(s.TimeStep) +
                           " moves a particle up to " + Rounded(reach) +
                           " in one step, more than the box side " + std::to_string(side) +
                           ": the particles jump across the box and the runs measure nothing "
                           "physical");
    }
    return warnings;
}
