/*
 * Writes a double with a given number of significant digits and a chosen decimal separator, in
 * fixed or scientific notation. FormatGeneral deals with special values and the sign,
 * RoundToDigits reduces the magnitude to decimal digits and an exponent, and one of the two
 * notation helpers lays these out as text. Since rounding comes before the choice of notation, a
 * value that rounds up to the next power of ten is laid out as that power.
 */
#include "measure/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The first P significant digits of |value| (rounded half up on its exact decimal
// expansion) and the exponent e with |value| ~ 0.d1d2...dP * 10^e.
struct Digits {
    std::string digits; // trailing zeros removed, at least one digit
    // 12.5 is held as "125" with exponent 2, and 0.05 as "5" with exponent -1.
    int exponent;
};

// Expects a finite magnitude above 0 and a precision well below the 40 digits printed;
// FormatGeneral sees to both.
Digits RoundToDigits(double magnitude, int precision) {
    // glibc prints the exact expansion; 40 digits decide the rounding at digit P + 1.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.39e", magnitude);
    std::string mantissa;
    for (const char* p = buffer; *p != 'e'; ++p) {
        // Keeping digits alone drops the decimal sign, whichever one the C locale prints.
        if (*p >= '0' && *p <= '9') {
            mantissa += *p;
        }
    }
    // printf puts one digit before the point and Digits puts none, hence one more.
    int exponent = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    std::string digits = mantissa.substr(0, static_cast<std::size_t>(precision));
    if (mantissa[static_cast<std::size_t>(precision)] >= '5') {
        // Carries through trailing nines: 9.9996 to four digits turns 9999 into 1000 and raises
        // the exponent from 1 to 2, which prints as "10".
        int k = precision - 1;
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') {
            digits[static_cast<std::size_t>(k--)] = '0';
        }
        if (k < 0) { // 99..9 rounded up to 100..0
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            exponent += 1;
        } else {
            ++digits[static_cast<std::size_t>(k)];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    return {digits, exponent};
}

// Three layouts by exponent: "5" with -1 gives 0.05, "12" with 4 is padded to 1200, and "125" with
// 2 is split into 12.5.
std::string FixedNotation(const Digits& r, char separator) {
    const int e = r.exponent;
    const int count = static_cast<int>(r.digits.size());
    if (e <= 0) {
        return std::string("0") + separator + std::string(-e, '0') + r.digits;
    }
    if (count <= e) {
        return r.digits + std::string(e - count, '0');
    }
    return r.digits.substr(0, e) + separator + r.digits.substr(e);
}

std::string ScientificNotation(const Digits& r, char separator) {
    std::string text = r.digits.substr(0, 1);
    if (r.digits.size() > 1) {
        text += separator;
        text += r.digits.substr(1);
    }
    // One digit stands before the separator here, so the exponent drops by one: "1235" with
    // exponent 5 prints as 1.235E4.
    return text + "E" + std::to_string(r.exponent - 1);
}

} // namespace

std::string FormatGeneral4(double value, char decimalSeparator) {
    return FormatGeneral(value, 4, decimalSeparator);
}

std::string FormatGeneral(double value, int precision, char decimalSeparator) {
    precision = precision < 1 ? 1 : (precision > 17 ? 17 : precision);
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }
    // Negative zero compares equal to 0 as well and so prints without a sign.
    if (value == 0) {
        return "0";
    }
    const Digits rounded = RoundToDigits(std::fabs(value), precision);
    // At four digits 0.0001 and 9999 are still fixed, while 0.00001 becomes 1E-5 and 9999.6,
    // rounded to 10000, becomes 1E4.
    const bool fixed = rounded.exponent >= -3 && rounded.exponent <= precision;
    const std::string body = fixed ? FixedNotation(rounded, decimalSeparator)
                                   : ScientificNotation(rounded, decimalSeparator);
    return value < 0 ? "-" + body : body;
}
