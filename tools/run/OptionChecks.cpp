/*
 * Builds the validators that judge option texts before they are converted. Each factory hands
 * Checked a function that returns the complaint, or an empty text when the value passes. Numbers
 * are judged with ParseWholeNumber and ParseDecimalNumber, the parsers Options.cpp uses again to
 * convert them, so a text that passes here can be read there without a further test.
 */
#include "run/OptionChecks.h"

#include "engine/ParticleArray.h"
#include "formats/UsageError.h"
#include "measure/NumberParse.h"
#include "run/TemperatureList.h"
#include "texts/InputProblem.h"

#include <functional>
#include <optional>

namespace {

constexpr const char* EmptyValue = "the value is empty; give one, or leave the option out";

std::string Echo(const std::string& text) {
    return "'" + Quoted(text) + "'";
}

// A validator that refuses an empty text, then what `problem` says of the rest ("" for none).
CLI::Validator Checked(std::function<std::string(const std::string&)> problem) {
    // CLI11 takes a returned text as the refusal and an empty one as a pass. The empty description
    // adds nothing to the type name shown in the help.
    return CLI::Validator(
        [problem = std::move(problem)](const std::string& text) {
            return text.empty() ? std::string(EmptyValue) : problem(text);
        },
        "");
}

std::string WholeProblem(const std::string& text, int low, int high) {
    const std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
    const std::optional<std::int32_t> value = ParseWholeNumber(text);
    if (!value) {
        // Tells why the parser refused the text. Digits, signs and spaces with at least one digit
        // count as a number that does not fit, as in "99999999999"; a text such as "12a" is no
        // whole number.
        const bool digits = text.find_first_not_of(" +-0123456789") == std::string::npos &&
                            text.find_first_of("0123456789") != std::string::npos;
        return Echo(text) + " " +
               (digits ? "is out of range: give a number " + range : "is not a whole number");
    }
    if (*value < low || *value > high) {
        return Echo(text) + " is out of range: give a number " + range;
    }
    return "";
}

std::string DecimalProblem(const std::string& text) {
    const std::optional<double> value = ParseDecimalNumber(text, '.');
    if (!value) {
        const bool range = DecimalProblemKind(text, '.') == DecimalRefusal::OutOfRange;
        return Echo(text) + " " +
               (range ? "is out of range: too large or too small for a number"
                      : "is not a decimal number");
    }
    if (*value <= 0) {
        return Echo(text) + " must be positive";
    }
    return "";
}

} // namespace

CLI::Validator NonEmpty() {
    return Checked([](const std::string&) { return std::string(); });
}

CLI::Validator WholeNumber(int low, int high) {
    return Checked([low, high](const std::string& text) { return WholeProblem(text, low, high); });
}

CLI::Validator ParticleCount() {
    return Checked([](const std::string& text) {
        const std::optional<std::int32_t> n = ParseWholeNumber(text);
        // Only a count that parses and is too large gets the message in particles. Zero, negative
        // numbers and texts the parser refuses fall through to WholeProblem.
        if (n && *n > MaxToolParticles) {
            return Echo(text) + " exceeds " + std::to_string(MaxToolParticles) + " particles";
        }
        return WholeProblem(text, 1, MaxToolParticles);
    });
}

CLI::Validator PositiveDecimal() {
    return Checked(DecimalProblem);
}

CLI::Validator ViewSize() {
    return Checked([](const std::string& text) {
        const std::size_t x = text.find('x');
        // Without an 'x' both sizes stay empty, and the one test below refuses them along with
        // unreadable or non-positive halves.
        const std::optional<std::int32_t> w =
            x == std::string::npos ? std::nullopt : ParseWholeNumber(text.substr(0, x));
        const std::optional<std::int32_t> h =
            x == std::string::npos ? std::nullopt : ParseWholeNumber(text.substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1) {
            return Echo(text) + " is not WxH with whole numbers of at least 1";
        }
        return std::string();
    });
}

CLI::Validator VelocityBounds() {
    return Checked([](const std::string& text) {
        for (const std::string& bound : CommaSeparated(text)) {
            std::string problem = DecimalProblem(bound);
            if (!problem.empty()) {
                return problem;
            }
        }
        return std::string();
    });
}

CLI::Validator TemperatureLists() {
    return Checked(TemperatureListProblem);
}

std::vector<std::string> CommaSeparated(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // After the last comma, npos - start is still at least the length of the rest, so substr
        // takes all of it. "1,,2" gives "1", "" and "2"; an empty text gives one empty word, not
        // an empty list.
        words.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            return words;
        }
        start = comma + 1;
    }
}
