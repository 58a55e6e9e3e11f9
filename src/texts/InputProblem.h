#pragma once

#include <string>

// Why a field's text was refused, in one line for the detail of the input message:
// "Density: 'abc' is not a number". `caption` is the field's label. Empty when the text
// is a valid, positive number (and within `most` for a whole number).

std::string DecimalInputProblem(const std::string& caption, const std::string& text,
                                char decimalSeparator);

// Why a decimal text was refused, for a face that words it its own way.
enum class DecimalRefusal { None, Empty, NotPositive, OtherSeparator, OutOfRange, NotANumber };
DecimalRefusal DecimalProblemKind(const std::string& text, char decimalSeparator);

// `most` > 0 bounds the number, `mostWhat` says whose bound it is ("this window's").
std::string WholeInputProblem(const std::string& caption, const std::string& text, int most = 0,
                              const std::string& mostWhat = std::string());
