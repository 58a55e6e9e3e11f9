/*
 * Decides which steps an observer is shown, and words a step's place in its stretch for messages.
 */
#include "lab/PlanObserver.h"

bool PlanStep::Picks(const Period& period) const {
    if (period.steps <= 0) {
        return false;
    }
    const long long count = period.clock == StepClock::Plan ? done : step;
    // With a period of 10 and a plan of 25 steps, andLast adds step 25 to steps 10 and 20.
    return count % period.steps == 0 || (period.andLast && done == total);
}

std::string PlanStep::Where() const {
    return "step " + std::to_string(taken.k) + " of " + std::to_string(taken.n) + " of " + phase;
}
