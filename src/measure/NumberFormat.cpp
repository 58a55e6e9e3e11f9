#include "measure/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The first four significant digits of |value| (rounded half up on its exact decimal
// expansion) and the exponent e with |value| ~ 0.d1d2d3d4 * 10^e.
struct FourDigits {
    std::string digits; // trailing zeros removed, at least one digit
    int exponent;
};

FourDigits RoundToFourDigits(double magnitude) {
    // glibc prints the exact expansion; 40 digits decide the rounding at the fifth digit.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.39e", magnitude);
    std::string mantissa;
    for (const char* p = buffer; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            mantissa += *p;
        }
    }
    int exponent = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    int leading = std::stoi(mantissa.substr(0, 4));
    if (mantissa[4] >= '5') {
        leading += 1;
    }
    if (leading == 10000) {
        leading = 1000;
        exponent += 1;
    }
    std::string digits = std::to_string(leading);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    return {digits, exponent};
}

std::string FixedNotation(const FourDigits& r, char separator) {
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

std::string ScientificNotation(const FourDigits& r, char separator) {
    std::string text = r.digits.substr(0, 1);
    if (r.digits.size() > 1) {
        text += separator;
        text += r.digits.substr(1);
    }
    return text + "E" + std::to_string(r.exponent - 1);
}

} // namespace

std::string FormatGeneral4(double value, char decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }
    if (value == 0) {
        return "0";
    }
    const FourDigits rounded = RoundToFourDigits(std::fabs(value));
    const bool fixed = rounded.exponent >= -3 && rounded.exponent <= 4;
    const std::string body = fixed ? FixedNotation(rounded, decimalSeparator)
                                   : ScientificNotation(rounded, decimalSeparator);
    return value < 0 ? "-" + body : body;
}
