#pragma once

#include <cstdio>
#include <string>

// A double with 17 significant digits: it reads back as exactly the same value.
inline std::string FullPrecision(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}
