// Any double through the 4-digit format: a short text, which reads back (with the same
// separator) to a value that formats to the same text.
#include "measure/NumberFormat.h"
#include "measure/NumberParse.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double) + 1) {
        return 0;
    }
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const char separator = (data[sizeof value] & 1) != 0 ? ',' : '.';
    const std::string text = FormatGeneral4(value, separator);
    if (text.empty() || text.size() > FormatGeneral4MaxLength) {
        std::abort();
    }
    if (!std::isfinite(value)) {
        return text == "NAN" || text == "INF" || text == "-INF" ? 0 : (std::abort(), 0);
    }
    // Above 1.7975E308 the four digits round to 1.798E308, beyond the largest double: such
    // a text cannot read back, and the parser rightly refuses it. The double nearest
    // 1.7975E308 lies just below it and rounds down to 1.797E308, so the test is strict.
    if (std::fabs(value) > 1.7975e308) {
        const std::string top = std::string("1") + separator + "798E308";
        return text == top || text == "-" + top ? 0 : (std::abort(), 0);
    }
    const std::optional<double> back = ParseDecimalNumber(text, separator);
    if (!back || FormatGeneral4(*back, separator) != text) {
        std::abort();
    }
    return 0;
}
