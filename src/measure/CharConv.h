#pragma once

#include <charconv>

// Doubles to text and back exactly as std::to_chars / std::from_chars (general format) do.
// Where the standard library has them they are used; a library without them (WebAssembly's)
// gets the portable versions, which the tests hold to the same text for every value tried.

// The shortest text that reads back as `value`: fixed or scientific, whichever is shorter
// (fixed on a tie), "inf", "nan", with a minus sign where the value has one.
std::to_chars_result DoubleToChars(char* first, char* last, double value);
// Reads the longest number at `first` ([-]digits[.digits][e[+-]digits], "inf", "nan"); a
// value too large or too small for a double is result_out_of_range and leaves `value`.
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);

std::to_chars_result PortableDoubleToChars(char* first, char* last, double value);
std::from_chars_result PortableDoubleFromChars(const char* first, const char* last, double& value);
