/*
 * Scans the arguments after the program name and stops at the first one it refuses, leaving the
 * reason in `error`. Options read before that stay set, and a later --seed replaces an earlier
 * one.
 */
#include "window/CommandLine.h"

#include "measure/NumberParse.h"

namespace {

constexpr const char* SeedRange = "a whole number from 0 to 2147483646";

} // namespace

WindowOptions ParseWindowOptions(const std::vector<std::string>& arguments) {
    WindowOptions o;
    for (std::size_t k = 1; k < arguments.size(); ++k) {
        const std::string& a = arguments[k];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        std::string value;
        if (a == "--seed") {
            if (k + 1 == arguments.size()) {
                o.error = "--seed needs a value: " + std::string(SeedRange);
                return o;
            }
            // Steps past the value so that the loop does not read it as an option; in `--seed
            // --help`, the second word is taken as the seed.
            value = arguments[++k];
        } else if (a.rfind("--seed=", 0) == 0) {
            // Skips the 7 characters of "--seed=", so "--seed=42" leaves "42".
            value = a.substr(7);
        } else {
            o.error = "unknown option '" + a + "' (ljlab --help lists the options)";
            return o;
        }
        const std::optional<std::int32_t> seed = ParseWholeNumber(value);
        // 2147483647 still fits the 32-bit type, so it has to be excluded by itself.
        if (!seed || *seed < 0 || *seed == 2147483647) {
            o.error = "--seed: '" + value + "' is not " + SeedRange;
            return o;
        }
        o.seed = static_cast<std::uint64_t>(*seed);
    }
    return o;
}

std::string WindowUsage() {
    return "Usage: ljlab [--seed N]\n"
           "\n"
           "The ljlab window: a two-dimensional Lennard-Jones fluid to experiment with.\n"
           "\n"
           "  --seed N   start the random generator from N (0 to 2147483646) instead of the\n"
           "             clock: the same inputs and clicks then give the same numbers, and\n"
           "             the same as ljlab-run --seed N. The seed in use is shown in the\n"
           "             Measurements window (Ctrl+M) and kept in the lab record.\n"
           "  --help     this text\n";
}
