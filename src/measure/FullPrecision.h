#pragma once

#include "measure/CharConv.h"

#include <string>

// A double in the fewest digits that read back as exactly the same value (0.05, not
// 0.050000000000000003): at most 17 significant digits.
inline std::string FullPrecision(double v) {
    char buffer[32];
    const std::to_chars_result end = DoubleToChars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end.ptr);
}

// The same digits with `separator` as decimal separator (the window's locale).
inline std::string FullPrecision(double v, char separator) {
    std::string text = FullPrecision(v);
    for (char& c : text) {
        c = c == '.' ? separator : c;
    }
    return text;
}
