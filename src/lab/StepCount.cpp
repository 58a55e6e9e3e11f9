/*
 * Turns a loaded state's time back into a whole step count.
 */
#include "lab/StepCount.h"

#include "engine/SimulationState.h"
#include "formats/UsageError.h"
#include "measure/FullPrecision.h"

#include <cmath>

long long LoadedStepCount(const SimulationState& s, const std::string& path) {
    const double steps = s.Time / s.TimeStep;
    // Written as a negation so that NaN, which fails both comparisons, is refused too: a time of 0
    // over a time step of 0 ends here.
    if (!(steps >= 0 && steps <= MaxLoadedStep)) {
        const std::string count = std::isfinite(steps)
                                      ? FullPrecision(steps) + " steps, more than the " +
                                            FullPrecision(MaxLoadedStep) +
                                            " (2^53) a step count may start from"
                                      : std::string("no finite number of steps");
        throw UsageError("state file '" + Quoted(path) + "': its time " + FullPrecision(s.Time) +
                         " over the time step " + FullPrecision(s.TimeStep) + " is " + count);
    }
    // Rounds because the quotient can fall just short: 0.3 / 0.1 is 2.9999999999999996, which a
    // cast would make 2.
    return std::llround(steps);
}
