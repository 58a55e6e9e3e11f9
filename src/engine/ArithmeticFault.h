#pragma once

#include <stdexcept>
#include <string>

// The one exception type for arithmetic faults (division by zero, invalid operation, overflow).
// It travels up to the command handler, which reports its description in an error box.
class ArithmeticFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* DivisionByZeroText = "Floating point division by zero";
inline constexpr const char* InvalidOperationText = "Invalid floating point operation";
inline constexpr const char* OverflowText = "Floating point overflow";
inline constexpr const char* IntegerOverflowText = "Integer overflow";

[[noreturn]] void ThrowDivisionByZero();
[[noreturn]] void ThrowInvalidOperation();
[[noreturn]] void ThrowOverflow();
[[noreturn]] void ThrowIntegerOverflow();

// a / b, with b = 0 reported as a division by zero.
double CheckedDivide(double a, double b);

// a div b for integers, with b = 0 reported as a division by zero.
int CheckedIntDivide(int a, int b);

// sqrt(v), with a negative (or NaN) argument reported as an invalid operation.
double CheckedSqrt(double v);

// v rounded toward zero to a 32-bit integer; NaN, infinities and values outside the
// 32-bit range are reported as an invalid operation.
int TruncToInt(double v);
