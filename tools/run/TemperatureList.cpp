/*
 * Checks a text of temperatures and turns it into numbers, taking any text with a colon as a range
 * and any other as a comma-separated list. TemperatureListProblem must have returned "" for a text
 * before TemperatureList gets it, because the second parses without checking. Both split the text
 * and count a range's points with the same helpers, so the count held to the limit is the count
 * produced.
 */
#include "run/TemperatureList.h"

#include "formats/UsageError.h"
#include "measure/NumberParse.h"
#include "run/OptionChecks.h"

#include <cmath>
#include <optional>

namespace {

std::string Echo(const std::string& text) {
    return "'" + Quoted(text) + "'";
}

// A positive decimal's problem ("" for none), `what` naming it in the message ("start").
std::string PositiveProblem(const std::string& text, const std::string& what) {
    if (text.empty()) {
        return (what == "temperature" ? "a " : "the ") + what +
               " is missing: give decimals as 0.5,0.75,1.0 or START:END:STEP";
    }
    const std::optional<double> value = ParseDecimalNumber(text, '.');
    if (!value || !std::isfinite(*value)) {
        return Echo(text) + " is not a decimal number";
    }
    return *value > 0 ? std::string() : "the " + what + " " + Echo(text) + " must be positive";
}

// Dereferences the parse result unchecked, so the text must have passed PositiveProblem.
double Decimal(const std::string& text) {
    return *ParseDecimalNumber(text, '.');
}

// The words of "START:END:STEP", or none when the text holds no colon.
std::vector<std::string> RangeWords(const std::string& text) {
    if (text.find(':') == std::string::npos) {
        return {};
    }
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        // At the last word colon is npos, and the oversized length makes substr take the rest.
        // Empty words are kept: "1::0.5" gives "1", "" and "0.5", so the end is reported as
        // missing.
        words.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) {
            return words;
        }
        start = colon + 1;
    }
}

// The range's points beyond START: the whole steps to END, a billionth of a step spared.
double StepsToEnd(double start, double end, double step) {
    // For 0.9:1.0:0.1 the quotient comes out just below 1 in binary arithmetic; without the
    // allowance floor would give 0 and drop the end.
    return std::floor((end - start) / step + 1e-9);
}

std::string RangeProblem(const std::string& text, const std::vector<std::string>& words) {
    if (words.size() != 3) {
        return Echo(text) + " is not a range START:END:STEP";
    }
    const char* names[] = {"start", "end", "step"};
    for (int k = 0; k < 3; ++k) {
        std::string problem = PositiveProblem(words[k], names[k]);
        if (!problem.empty()) {
            return problem;
        }
    }
    const double start = Decimal(words[0]), end = Decimal(words[1]), step = Decimal(words[2]);
    // An end equal to the start passes and makes one temperature.
    if (end < start) {
        return Echo(text) + " ends below its start";
    }
    // The 1 added counts START itself. The comparison is made in double, so a tiny step's huge
    // quotient is refused here before TemperatureList converts it to int.
    if (StepsToEnd(start, end, step) + 1 > MaxTemperatures) {
        return Echo(text) + " makes more than " + std::to_string(MaxTemperatures) +
               " temperatures; take a larger step";
    }
    return "";
}

} // namespace

std::string TemperatureListProblem(const std::string& text) {
    const std::vector<std::string> range = RangeWords(text);
    // A text with a colon splits into at least two words, so an empty result can only mean a list.
    if (!range.empty()) {
        return RangeProblem(text, range);
    }
    const std::vector<std::string> words = CommaSeparated(text);
    if (words.size() > static_cast<std::size_t>(MaxTemperatures)) {
        return "more than " + std::to_string(MaxTemperatures) + " temperatures";
    }
    for (const std::string& word : words) {
        std::string problem = PositiveProblem(word, "temperature");
        if (!problem.empty()) {
            return problem;
        }
    }
    return "";
}

std::vector<double> TemperatureList(const std::string& text) {
    std::vector<double> temperatures;
    const std::vector<std::string> range = RangeWords(text);
    if (range.empty()) {
        for (const std::string& word : CommaSeparated(text)) {
            temperatures.push_back(Decimal(word));
        }
        return temperatures;
    }
    const double start = Decimal(range[0]), step = Decimal(range[2]);
    const double last = StepsToEnd(start, Decimal(range[1]), step);
    // Counts from 0 through last: 0.5:1.0:0.25 has last = 2 and gives 0.5, 0.75 and 1.0, while
    // 1:1.9:0.5 stops at 1.5.
    for (int k = 0; k <= static_cast<int>(last); ++k) {
        temperatures.push_back(start + k * step);
    }
    return temperatures;
}
