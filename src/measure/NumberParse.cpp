#include "measure/NumberParse.h"

#include "measure/CharConv.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    return pos;
}

// Each digit multiplies the value by 16 and adds itself: "1F" gives 1, then 1 * 16 + 15 = 31.
// Testing the limit after every digit also keeps the 64-bit value from overflowing on long input.
std::optional<std::int32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : digits) {
        int d = 0;
        if (IsDigit(c)) {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + d;
        if (value > INT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimalDigits(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // One more than INT32_MAX passes here, because 2147483648 is valid after a minus sign; the
        // test below refuses it without one.
        if (value > static_cast<std::int64_t>(INT32_MAX) + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    std::size_t pos = SkipBlanks(text, 0);
    if (pos < text.size() && text[pos] == '$') {
        return ParseHex(text.substr(pos + 1));
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    return ParseDecimalDigits(text.substr(pos), negative);
}

namespace {

// A decimal number's text rewritten with '.' as separator, so that from_chars can read it.
struct NormalDecimal {
    std::string text;
    bool anyDigit = false;
    bool anyNonZeroDigit = false;
};

// An optional sign, then digits with at most one separator, from `pos` (left after them).
NormalDecimal ReadMantissa(std::string_view text, std::size_t& pos, char decimalSeparator) {
    NormalDecimal normal;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        normal.text += text[pos++];
    }
    bool separatorSeen = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (IsDigit(c)) {
            normal.anyDigit = true;
            normal.anyNonZeroDigit = normal.anyNonZeroDigit || c != '0';
            normal.text += c;
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            normal.text += '.';
        } else {
            break;
        }
    }
    return normal;
}

// An exponent at `pos`, if any: "E" or "e", an optional sign and at least one digit,
// appended to `normal` (`pos` left after it). False when the "e" has no digits.
bool ReadExponent(std::string_view text, std::size_t& pos, std::string& normal) {
    if (pos >= text.size() || (text[pos] != 'e' && text[pos] != 'E')) {
        return true;
    }
    normal += 'e';
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        normal += text[pos++];
    }
    const std::size_t exponentStart = pos;
    while (pos < text.size() && IsDigit(text[pos])) {
        normal += text[pos++];
    }
    return pos != exponentStart;
}

// The value of a checked number: none when it overflows or is too small to be held.
std::optional<double> NormalValue(const NormalDecimal& normal) {
    double value = 0;
    const std::string& text = normal.text;
    const char* first = text.data();
    if (text[0] == '+') {
        ++first; // from_chars takes no plus sign
    }
    const auto [end, error] = DoubleFromChars(first, text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    if (value == 0 && normal.anyNonZeroDigit) {
        return std::nullopt; // too small to be held
    }
    return value;
}

} // namespace

std::optional<double> ParseDecimalNumber(std::string_view text, char decimalSeparator) {
    std::size_t pos = SkipBlanks(text, 0);
    NormalDecimal normal = ReadMantissa(text, pos, decimalSeparator);
    if (!normal.anyDigit || !ReadExponent(text, pos, normal.text) ||
        SkipBlanks(text, pos) != text.size()) {
        return std::nullopt;
    }
    return NormalValue(normal);
}
