#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A whole number: leading blanks, then an optional sign and decimal digits, or "$" and
// hexadecimal digits; nothing after; the value in the 32-bit signed range.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// A decimal number: leading blanks, optional sign, digits with at most one decimal
// separator, an optional exponent ("E" or "e", optional sign, digits), trailing blanks.
// Values that overflow, or that are too small to be held, do not convert.
std::optional<double> ParseDecimalNumber(std::string_view text, char decimalSeparator);
