/*
 * Turns the window's argument list into a WindowOptions in one pass from left to right. An
 * option's value may follow '=' or stand as the next argument, in which case the index moves past
 * it. The first refused argument ends the pass with `error` set, and what was read before it stays
 * in the result. `--help` does not end the pass, so a bad argument after it is still reported.
 */
#include "window/CommandLine.h"

#include "measure/NumberParse.h"

namespace {

constexpr const char* SeedRange = "a whole number from 0 to 2147483646";

// A language code: two or three small letters, and a territory after '_' or '-'.
bool LanguageCode(const std::string& code) {
    // Without a separator `cut` is npos and substr(0, npos) takes the whole code. "pt_BR" gives
    // cut 2, language "pt" and a territory of 5 - 2 - 1 = 2 characters.
    const std::size_t cut = code.find_first_of("_-");
    const std::string language = code.substr(0, cut);
    // True for an empty text as well, so the length tests below are what refuse "pt_" or "_BR".
    const auto all = [](const std::string& text, char from, char to) {
        for (const char c : text) {
            if (c < from || c > to) {
                return false;
            }
        }
        return true;
    };
    // The npos test must come first: npos + 1 wraps to 0, and the territory test would then read
    // the whole code.
    const bool territory =
        cut == std::string::npos ||
        (code.size() - cut - 1 >= 2 && code.size() - cut - 1 <= 3 &&
         (all(code.substr(cut + 1), 'A', 'Z') || all(code.substr(cut + 1), '0', '9')));
    return language.size() >= 2 && language.size() <= 3 && all(language, 'a', 'z') && territory;
}

// Reads `--lang xx` or `--lang=xx` at `k`; false (with o.error set) when it is refused.
bool ReadLanguage(const std::vector<std::string>& arguments, std::size_t& k, WindowOptions& o) {
    const std::string& a = arguments[k];
    std::string value;
    if (a == "--lang") {
        if (k + 1 == arguments.size()) {
            o.error = "--lang needs a language code such as es or pt_BR";
            return false;
        }
        // `k` is the caller's loop index, so stepping it here keeps the value from being read as
        // an option of its own.
        value = arguments[++k];
    } else {
        // Skips the 7 characters of "--lang=". Nothing after the '=' gives an empty value, which
        // LanguageCode refuses.
        value = a.substr(7);
    }
    if (!LanguageCode(value)) {
        o.error = "--lang: '" + value + "' is not a language code such as es or pt_BR";
        return false;
    }
    o.language = value;
    return true;
}

} // namespace

WindowOptions ParseWindowOptions(const std::vector<std::string>& arguments) {
    WindowOptions o;
    // Starts at 1 because the first argument is the program's name. An option given twice keeps
    // its last value.
    for (std::size_t k = 1; k < arguments.size(); ++k) {
        const std::string& a = arguments[k];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--lang" || a.rfind("--lang=", 0) == 0) {
            if (!ReadLanguage(arguments, k, o)) {
                return o;
            }
            continue;
        }
        std::string value;
        if (a == "--seed") {
            if (k + 1 == arguments.size()) {
                o.error = "--seed needs a value: " + std::string(SeedRange);
                return o;
            }
            value = arguments[++k];
        } else if (a.rfind("--seed=", 0) == 0) {
            value = a.substr(7);
        } else {
            o.error = "unknown option '" + a + "' (ljlab --help lists the options)";
            return o;
        }
        // The sign is tested before the cast below, which would turn -1 into a huge unsigned
        // number. 2147483646 passes; 2147483647, the largest 32-bit value, is refused.
        const std::optional<std::int32_t> seed = ParseWholeNumber(value);
        if (!seed || *seed < 0 || *seed == 2147483647) {
            o.error = "--seed: '" + value + "' is not " + SeedRange;
            return o;
        }
        o.seed = static_cast<std::uint64_t>(*seed);
    }
    return o;
}

// The seed range is written out here apart from SeedRange and the test in ParseWindowOptions, so a
// change of the range has to reach all three.
std::string WindowUsage() {
    return "Usage: ljlab [--seed N] [--lang xx]\n"
           "\n"
           "The ljlab window: a two-dimensional Lennard-Jones fluid to experiment with.\n"
           "\n"
           "  --seed N   start the random generator from N (0 to 2147483646) instead of the\n"
           "             clock: the same inputs and clicks then give the same numbers, and\n"
           "             the same as ljlab-run --seed N. The seed in use is shown in the\n"
           "             Measurements window (Ctrl+M) and kept in the lab record.\n"
           "  --lang xx  show the window in language xx (es, or en for English) instead of\n"
           "             the one chosen last in View > Language, or the system's\n"
           "  --help     this text\n";
}
