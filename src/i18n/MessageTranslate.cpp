/*
 * Translates a message by looking it up whole first, then by trying templates with numbered
 * placeholders. A pattern is cut into literal pieces; matching finds those pieces in the text and
 * takes what lies between them as values, which then fill the translated pattern. Nothing is kept
 * between calls, and the translations come from the caller's lookup.
 */
#include "i18n/MessageTranslate.h"

#include <algorithm>

namespace {

// A template cut at its placeholders: the literal pieces and, between them, the numbers.
struct Pieces {
    std::vector<std::string> literals; // one more than numbers
    std::vector<int> numbers;
};

Pieces Cut(const std::string& pattern) {
    Pieces p{{std::string()}, {}};
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        // A placeholder has one digit, 1 to 9: "%12" is placeholder 1 and a literal "2", while
        // "%0" or a final "%" stays literal.
        if (pattern[k] == '%' && k + 1 < pattern.size() && pattern[k + 1] >= '1' &&
            pattern[k + 1] <= '9') {
            p.numbers.push_back(pattern[++k] - '0');
            p.literals.emplace_back();
        } else {
            p.literals.back() += pattern[k];
        }
    }
    return p;
}

// The pattern's literal length: the longer, the more particular the template.
std::size_t LiteralLength(const std::string& pattern) {
    std::size_t n = 0;
    for (const std::string& literal : Cut(pattern).literals) {
        n += literal.size();
    }
    return n;
}

std::string Filled(const std::string& pattern, const std::vector<std::string>& values) {
    const Pieces p = Cut(pattern);
    std::string text = p.literals.front();
    for (std::size_t k = 0; k < p.numbers.size(); ++k) {
        const auto n = static_cast<std::size_t>(p.numbers[k]);
        // The translated pattern may reorder or repeat placeholders; a number without a value adds
        // nothing.
        text += (n >= 1 && n <= values.size() ? values[n - 1] : std::string()) + p.literals[k + 1];
    }
    return text;
}

} // namespace

std::vector<std::string> MatchTemplate(const std::string& pattern, const std::string& text) {
    const Pieces p = Cut(pattern);
    const std::string& head = p.literals.front();
    const std::string& tail = p.literals.back();
    // The length test keeps head and tail from overlapping in a short text.
    if (p.numbers.empty() || text.size() < head.size() + tail.size() ||
        text.compare(0, head.size(), head) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
        return {};
    }
    std::vector<std::string> values(p.numbers.size());
    std::size_t at = head.size();
    const std::size_t end = text.size() - tail.size();
    for (std::size_t k = 0; k < p.numbers.size(); ++k) {
        const bool last = k + 1 == p.numbers.size();
        // The first occurrence is taken, with no going back. For "%1: '%2' is not a number", the
        // text "Radius: 'abc' is not a number" gives "Radius" (0 to 6) and "abc" (9 to 12).
        const std::size_t next = last ? end : text.find(p.literals[k + 1], at);
        if (next == std::string::npos || next > end || next <= at) {
            return {}; // every placeholder stands for at least one character
        }
        const auto n = static_cast<std::size_t>(p.numbers[k]);
        // Numbers may not exceed the count of placeholders: "%1 %3" matches nothing.
        if (n > values.size()) {
            return {};
        }
        values[n - 1] = text.substr(at, next - at);
        at = next + p.literals[k + 1].size();
    }
    return values;
}

std::string TranslateMessage(const std::string& text, const std::vector<std::string>& templates,
                             const TextLookup& lookup) {
    std::string whole = lookup("Messages", text);
    if (whole != text) {
        return whole;
    }
    std::vector<std::string> ordered = templates;
    // The first match wins, so particular templates go before loose ones that would fit the same
    // text; ties keep the caller's order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const std::string& a, const std::string& b) {
                         return LiteralLength(a) > LiteralLength(b);
                     });
    for (const std::string& pattern : ordered) {
        std::vector<std::string> values = MatchTemplate(pattern, text);
        // Empty can only mean no match, as a match has at least one value.
        if (!values.empty()) {
            for (std::string& value : values) {
                value = lookup("Design", value); // a caption in the language shown
            }
            return Filled(lookup("Messages", pattern), values);
        }
    }
    return text;
}
