// The window's own command line: --seed, --lang and --help, refusals with the reason.
#include "window/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// The accepted range includes both ends, 0 and 2147483646; one more is refused. The value may
// follow as the next argument or after an equals sign. An optional keeps seed 0 apart from no seed
// given, and a refused line must leave it unset.
TEST(CommandLine, SeedIsAWholeNumberTheCommandLineToolTakesToo) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::uint64_t> seed;
        const char* error; // a part of the refusal, or "" when accepted
    };
    const Case cases[] = {
        {{"ljlab"}, std::nullopt, ""},
        {{"ljlab", "--seed", "1"}, 1, ""},
        {{"ljlab", "--seed=2147483646"}, 2147483646, ""},
        {{"ljlab", "--seed", "0"}, 0, ""},
        {{"ljlab", "--seed"}, std::nullopt, "needs a value"},
        {{"ljlab", "--seed", "-1"}, std::nullopt, "'-1' is not a whole number from 0"},
        {{"ljlab", "--seed", "2147483647"}, std::nullopt, "is not a whole number"},
        {{"ljlab", "--seed", "1.5"}, std::nullopt, "'1.5' is not"},
        {{"ljlab", "--seed="}, std::nullopt, "'' is not"},
        {{"ljlab", "--sed", "1"}, std::nullopt, "unknown option '--sed'"},
    };
    for (const Case& c : cases) {
        const WindowOptions o = ParseWindowOptions(c.arguments);
        // The first case holds only the program's name, so reading a second argument there would
        // run past the end.
        const std::string line = c.arguments.size() > 1 ? c.arguments[1] : "(none)";
        EXPECT_EQ(o.seed, c.seed) << line;
        // Accepted cases need their own check: searching for an empty text succeeds in any string,
        // so the find below would pass even with an error set.
        if (*c.error == '\0') {
            EXPECT_EQ(o.error, "") << line;
        } else {
            EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
        }
    }
    EXPECT_TRUE(ParseWindowOptions({"ljlab", "--help"}).help);
    EXPECT_NE(WindowUsage().find("--seed N"), std::string::npos);
}

// A region may follow the language after an underscore or a hyphen, in letters or digits as in
// es_419, and the code is kept as typed. A separator with nothing behind it is refused, and every
// refusal leaves the language empty.
TEST(CommandLine, LangTakesALanguageCode) {
    struct Case {
        std::vector<std::string> arguments;
        const char* language;
        const char* error; // a part of the refusal, or "" when accepted
    };
    const Case cases[] = {
        {{"ljlab", "--lang", "es"}, "es", ""},
        {{"ljlab", "--lang=pt_BR"}, "pt_BR", ""},
        {{"ljlab", "--lang", "zh-CN", "--seed", "3"}, "zh-CN", ""},
        {{"ljlab", "--lang", "es_419"}, "es_419", ""},
        {{"ljlab", "--lang"}, "", "needs a language code"},
        {{"ljlab", "--lang", "Spanish"}, "", "'Spanish' is not a language code"},
        {{"ljlab", "--lang", "../../etc"}, "", "is not a language code"},
        {{"ljlab", "--lang", "es_"}, "", "'es_' is not"},
        {{"ljlab", "--lang="}, "", "'' is not"},
    };
    for (const Case& c : cases) {
        const WindowOptions o = ParseWindowOptions(c.arguments);
        // Every case here has a second argument, so it can name the failing case without a guard.
        EXPECT_EQ(o.language, c.language) << c.arguments[1];
        if (*c.error == '\0') {
            EXPECT_EQ(o.error, "") << c.arguments[1];
        } else {
            EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
        }
    }
    // Parsing goes on after the language's value: the option behind it still takes effect.
    EXPECT_EQ(ParseWindowOptions({"ljlab", "--lang", "zh-CN", "--seed", "3"}).seed, 3u);
    EXPECT_NE(WindowUsage().find("--lang xx"), std::string::npos);
}

} // namespace
