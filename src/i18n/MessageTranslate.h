#pragma once

#include <functional>
#include <string>
#include <vector>

// The translation of one catalogue entry, or `source` itself when there is none; in the
// context "Design", of a design caption by its English text.
using TextLookup = std::function<std::string(const char* context, const std::string& source)>;

// The English message `text` in the chosen language: a message of the catalogue taken whole,
// or one of its templates ("%1: '%2' is not a number") whose numbers and captions are put
// back into the translated template, a design caption among them translated. A text no
// template matches stays as it is.
std::string TranslateMessage(const std::string& text, const std::vector<std::string>& templates,
                             const TextLookup& lookup);

// The pieces of `text` that stand for `pattern`'s %1, %2 ... (in the order of their numbers),
// or an empty list when `text` does not have the pattern's shape.
std::vector<std::string> MatchTemplate(const std::string& pattern, const std::string& text);
