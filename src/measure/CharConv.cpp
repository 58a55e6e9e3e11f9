/*
 * Converts doubles to text and back through the C library's printf and strtod, for platforms where
 * std::to_chars and std::from_chars are not used for doubles. Writing finds the fewest digits that
 * read back as the same value, lays them out in fixed and scientific form and keeps the shorter.
 * Reading first marks out the longest valid number by hand, then gives just that piece to strtod.
 * A macro set for Emscripten decides which pair DoubleToChars and DoubleFromChars forward to.
 */
#include "measure/CharConv.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__EMSCRIPTEN__)
#define LJLAB_PORTABLE_CHARCONV 1
#endif

namespace {

// The value's shortest digits (no sign, no point) and the decimal exponent of the first.
void ShortestDigits(double magnitude, std::string& digits, int& exponent) {
    char text[40];
    // Tries 1 digit, then 2, and stops at the first text that reads back equal; 17 significant
    // digits are enough for any double, so the last try needs no check. 0.1 stops at once with
    // 1e-01.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
        if (std::strtod(text, nullptr) == magnitude) {
            break;
        }
    }
    const char* e = std::strchr(text, 'e');
    exponent = std::atoi(e + 1);
    digits.clear();
    for (const char* c = text; c != e; ++c) {
        if (*c != '.') {
            digits += *c;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
}

// Places the point by the exponent: digits 125 give 12.5 for exponent 1 and 0.0125 for exponent
// -2. From exponent 2 on there is no fraction left, and the value itself is printed, since the
// shortest digits padded with zeros could differ from it.
std::string Fixed(double magnitude, const std::string& digits, int exponent) {
    const int n = static_cast<int>(digits.size());
    if (exponent >= n - 1) {
        // A whole number is written with all its digits exact, as printf's %f does.
        char text[320];
        std::snprintf(text, sizeof text, "%.0f", magnitude);
        return text;
    }
    if (exponent >= 0) {
        return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
               digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string text(1, digits[0]);
    if (digits.size() > 1) {
        text += '.';
        text.append(digits, 1, std::string::npos);
    }
    char power[16];
    // At least two exponent digits, as in 1.25e-02; a third appears only when needed.
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + power;
}

std::size_t DigitsAt(const char* p, const char* last) {
    std::size_t n = 0;
    while (p + n != last && p[n] >= '0' && p[n] <= '9') {
        ++n;
    }
    return n;
}

bool StartsWith(const char* p, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < n) {
        return false;
    }
    for (std::size_t k = 0; k < n; ++k) {
        // Setting bit 0x20 turns an ASCII capital into its small letter, so `word` must be given
        // in lower case.
        if ((p[k] | 0x20) != word[k]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::to_chars_result PortableDoubleToChars(char* first, char* last, double value) {
    std::string text;
    // signbit also catches negative zero, which a comparison with 0 would miss; it is written as
    // -0.
    if (std::signbit(value)) {
        text += '-';
    }
    const double magnitude = std::fabs(value);
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += "inf";
    } else if (magnitude == 0) {
        text += "0";
    } else {
        std::string digits;
        int exponent = 0;
        ShortestDigits(magnitude, digits, exponent);
        const std::string fixed = Fixed(magnitude, digits, exponent);
        const std::string scientific = Scientific(digits, exponent);
        // 1000 stays fixed against 1e+03, 10000 ties with 1e+04 and stays fixed, and 100000
        // becomes 1e+05.
        text += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    // The length is checked before copying, so a buffer that is too short is left unwritten. No
    // terminating zero is added.
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    return {std::copy(text.begin(), text.end(), first), std::errc()};
}

std::from_chars_result PortableDoubleFromChars(const char* first, const char* last, double& value) {
    const char* p = first;
    // Only a minus is taken as a sign; a leading plus ends as invalid_argument.
    const bool negative = p != last && *p == '-';
    p += negative;
    if (StartsWith(p, last, "inf") || StartsWith(p, last, "nan")) {
        const bool infinite = (*p | 0x20) == 'i';
        // The longest match wins: "infinity" takes 8 characters, while "infinite" takes only its
        // first 3.
        const char* end = p + (infinite && StartsWith(p, last, "infinity") ? 8 : 3);
        const double magnitude = infinite ? HUGE_VAL : std::nan("");
        value = negative ? -magnitude : magnitude;
        return {end, std::errc()};
    }
    const std::size_t whole = DigitsAt(p, last);
    const char* q = p + whole;
    std::size_t fraction = 0;
    if (q != last && *q == '.') {
        fraction = DigitsAt(q + 1, last);
        // The point belongs to the number only with a digit on one side: "5." and ".5" are read
        // whole, a lone "." is not a number.
        if (whole + fraction > 0) {
            q += 1 + fraction;
        }
    }
    if (whole + fraction == 0) {
        return {first, std::errc::invalid_argument};
    }
    if (q != last && (*q == 'e' || *q == 'E')) {
        const char* r = q + 1;
        r += r != last && (*r == '+' || *r == '-');
        const std::size_t power = DigitsAt(r, last);
        // An exponent without digits is left unread: "1e+" gives 1 and the end pointer stays at
        // the e.
        q = power > 0 ? r + power : q;
    }
    // strtod needs a terminated string, and the copy also keeps it from reading past the
    // marked-out number.
    const std::string text(first, q);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    // Tells an underflow from a true zero by a nonzero digit before the exponent: 1e-999 has one
    // and is out of range, while in 0e5 the first such digit comes after the e, so it reads as 0.
    const bool anyNonZero = text.find_first_of("123456789") < text.find_first_of("eE");
    if (std::isinf(read) || (read == 0 && anyNonZero)) {
        return {q, std::errc::result_out_of_range};
    }
    value = read;
    return {q, std::errc()};
}

#ifdef LJLAB_PORTABLE_CHARCONV
std::to_chars_result DoubleToChars(char* first, char* last, double value) {
    return PortableDoubleToChars(first, last, value);
}
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
    return PortableDoubleFromChars(first, last, value);
}
#else
std::to_chars_result DoubleToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#endif
