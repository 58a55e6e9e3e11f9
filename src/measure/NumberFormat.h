#pragma once

#include <string>

// The general format with 4 significant digits: fixed notation for magnitudes from about
// 1e-4 to below 1e4, otherwise d.dddE±x; trailing zeros dropped; "INF", "-INF", "NAN" for
// values that are not finite.
std::string FormatGeneral4(double value, char decimalSeparator);

// The same general format with `precision` significant digits (1 to 17): fixed notation
// for magnitudes from about 1e-4 to below 10^precision.
std::string FormatGeneral(double value, int precision, char decimalSeparator);

// The longest text FormatGeneral4 can produce (e.g. "-1.234E-308").
inline constexpr std::size_t FormatGeneral4MaxLength = 11;
