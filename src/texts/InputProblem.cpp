/*
 * Checks the text of a number field and names the reason for refusing it. Decimal texts are sorted
 * into a DecimalRefusal, which DecimalInputProblem puts into words; whole numbers get their
 * sentence directly. Both paths rule out blank text, then try the parser, and look for a more
 * exact cause only after it fails.
 */
#include "texts/InputProblem.h"

#include "measure/CharConv.h"

#include "measure/NumberParse.h"

#include <algorithm>
#include <charconv>

namespace {

std::string Quote(const std::string& text) {
    return "'" + text + "'";
}

bool Blank(const std::string& text) {
    // An empty text counts as blank too, since all_of is true for an empty range; a tab does not.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// A text in the number syntax that did not convert: too large or too small to hold.
bool OutOfRange(const std::string& text, char separator) {
    // Without the clamp, a text of spaces alone would pass npos to substr, which throws.
    std::string normal = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    std::replace(normal.begin(), normal.end(), separator, '.');
    if (!normal.empty() && normal.front() == '+') {
        normal.erase(0, 1);
    }
    normal.erase(normal.find_last_not_of(' ') + 1);
    double value = 0;
    const auto [end, error] = DoubleFromChars(normal.data(), normal.data() + normal.size(), value);
    // The whole text must be used up, so a huge number followed by letters is not reported as out
    // of range.
    return error == std::errc::result_out_of_range && end == normal.data() + normal.size();
}

} // namespace

DecimalRefusal DecimalProblemKind(const std::string& text, char separator) {
    if (Blank(text)) {
        return DecimalRefusal::Empty;
    }
    if (const auto value = ParseDecimalNumber(text, separator)) {
        return *value > 0 ? DecimalRefusal::None : DecimalRefusal::NotPositive;
    }
    // Tried only after the field's own separator failed: with '.' set, a text like 0,5 is read
    // again with ','.
    if (ParseDecimalNumber(text, separator == '.' ? ',' : '.')) {
        return DecimalRefusal::OtherSeparator;
    }
    return OutOfRange(text, separator) ? DecimalRefusal::OutOfRange : DecimalRefusal::NotANumber;
}

std::string DecimalInputProblem(const std::string& caption, const std::string& text,
                                char separator) {
    const std::string head = caption + ": " + Quote(text);
    switch (DecimalProblemKind(text, separator)) {
    case DecimalRefusal::None:
        return std::string();
    case DecimalRefusal::Empty:
        return caption + " is empty";
    case DecimalRefusal::NotPositive:
        return head + " is not greater than 0";
    case DecimalRefusal::OtherSeparator:
        return head + ": in this language setting the decimal separator is '" +
               std::string(1, separator) + "'";
    case DecimalRefusal::OutOfRange:
        return head + " is too large or too small to hold";
    case DecimalRefusal::NotANumber:
        break;
    }
    return head + " is not a number";
}

std::string WholeInputProblem(const std::string& caption, const std::string& text, int most,
                              const std::string& mostWhat) {
    const std::string head = caption + ": ";
    if (Blank(text)) {
        return caption + " is empty";
    }
    if (const auto value = ParseWholeNumber(text)) {
        if (*value <= 0) {
            return head + Quote(text) + " is not greater than 0";
        }
        // The default `most` of 0 means no upper bound; a value equal to `most` passes.
        if (most > 0 && *value > most) {
            return head + std::to_string(*value) + " is more than " + mostWhat + " " +
                   std::to_string(most);
        }
        return std::string();
    }
    // Blank texts have returned by now, so there is a character before the trailing spaces to be
    // found.
    if (!text.empty() && text.back() == ' ' &&
        ParseWholeNumber(text.substr(0, text.find_last_not_of(' ') + 1))) {
        return head + Quote(text) + " has spaces after the number";
    }
    const bool digitsOnly = std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '+' || c == '-' || (c >= '0' && c <= '9');
    });
    // A digit is required so that a lone sign falls through to the last message.
    if (digitsOnly && text.find_first_of("0123456789") != std::string::npos) {
        return head + Quote(text) + " is too large for a whole number";
    }
    return head + Quote(text) + " is not a whole number";
}
