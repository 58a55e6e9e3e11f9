/*
 * Adds two ints with an overflow check; the sum is returned only when it fits.
 */
#include "engine/StepCount.h"

#include "engine/ArithmeticFault.h"

int AddSteps(int total, int steps) {
    int sum = 0;
    if (__builtin_add_overflow(total, steps, &sum)) {
        ThrowIntegerOverflow();
    }
    return sum;
}
