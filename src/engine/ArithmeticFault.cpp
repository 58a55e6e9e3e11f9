/*
 * Turns arithmetic that would give an infinity, a NaN or undefined behaviour into an
 * ArithmeticFault, by testing the operands before the operation runs.
 */
#include "engine/ArithmeticFault.h"

#include <cmath>
#include <limits>

void ThrowDivisionByZero() {
    throw ArithmeticFault(DivisionByZeroText);
}
void ThrowInvalidOperation() {
    throw ArithmeticFault(InvalidOperationText);
}
void ThrowOverflow() {
    throw ArithmeticFault(OverflowText);
}

double CheckedDivide(double a, double b) {
    if (b == 0) {
        ThrowDivisionByZero();
    }
    return a / b;
}

int CheckedIntDivide(int a, int b) {
    if (b == 0) {
        ThrowDivisionByZero();
    }
    // The quotient would be 2147483648, one more than an int can hold.
    if (b == -1 && a == std::numeric_limits<int>::min()) {
        ThrowOverflow();
    }
    return a / b;
}

double CheckedSqrt(double v) {
    // Written as a negated test because every comparison with NaN is false, so NaN throws too.
    if (!(v >= 0)) {
        ThrowInvalidOperation();
    }
    return std::sqrt(v);
}

int TruncToInt(double v) {
    // Anything in (-2^31 - 1, 2^31) truncates into the 32-bit range.
    if (!(v > -2147483649.0 && v < 2147483648.0)) {
        ThrowInvalidOperation();
    }
    return static_cast<int>(v);
}

void ThrowIntegerOverflow() {
    throw ArithmeticFault(IntegerOverflowText);
}
