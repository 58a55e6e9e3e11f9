// Any text through the decimal parser with both separators: no crash, only finite values,
// and a text without the other separator reads the same either way but for it.
#include "measure/NumberParse.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> point = ParseDecimalNumber(text, '.');
    const std::optional<double> comma = ParseDecimalNumber(text, ',');
    for (const std::optional<double>& v : {point, comma}) {
        if (v && !std::isfinite(*v)) {
            std::abort();
        }
    }
    // Swapping the separators in the text swaps which parser accepts it.
    std::string swapped = text;
    for (char& c : swapped) {
        c = c == '.' ? ',' : (c == ',' ? '.' : c);
    }
    const std::optional<double> back = ParseDecimalNumber(swapped, ',');
    if (point.has_value() != back.has_value() || (point && *point != *back)) {
        std::abort();
    }
    return 0;
}
