// Any text through the whole-number parser: no crash, and what it accepts reads the same
// as the standard conversion of its digits.
#include "measure/NumberParse.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> value = ParseWholeNumber(text);
    if (!value) {
        return 0;
    }
    std::size_t at = text.find_first_not_of(' ');
    int base = 10;
    if (text[at] == '$') {
        base = 16;
        ++at;
    } else if (text[at] == '+') {
        ++at;
    }
    long long expected = 0;
    const auto [end, error] =
        std::from_chars(text.data() + at, text.data() + text.size(), expected, base);
    if (error != std::errc{} || end != text.data() + text.size() || expected != *value) {
        std::abort();
    }
    return 0;
}
