/*
 * Checks how finished English messages are turned into another language: a message is matched
 * against templates with placeholders, the template and the captions in it are looked up, and the
 * values found are put back. Two small lookups serve as translations: one returns its input, the
 * other reads a map and falls back to the English. The last test looks at the table of source
 * texts itself.
 */
#include "i18n/MessageTranslate.h"

#include "control/InvalidInputMessages.h"
#include "i18n/TextCatalogue.h"
#include "measure/Equilibrium.h"
#include "texts/InputProblem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// A catalogue of a few made-up translations, keyed by context and English text.
TextLookup Catalogue(std::map<std::pair<std::string, std::string>, std::string> entries) {
    // The closure owns the map, so the lookup stays valid after this function returns. A pair that
    // is missing gives back the source unchanged, which lets a partly filled catalogue work.
    return [entries = std::move(entries)](const char* context, const std::string& source) {
        const auto found = entries.find({context, source});
        return found == entries.end() ? source : found->second;
    };
}

const TextLookup English = [](const char*, const std::string& source) { return source; };

} // namespace

// Every message the handlers word, as they word it, finds its template, and in English the
// message comes back byte for byte.
TEST(MessageTemplates, EveryMessageOfTheCodeMatchesOneAndStaysEnglish) {
    const std::vector<std::string> templates = MessageTemplates();
    const std::vector<std::string> messages = {
        AllInputsPositiveMessage,
        TooManyParticlesMessage,
        RunStepsPositiveMessage,
        NotInEquilibriumMessage,
        DecimalInputProblem("Density", "abc", '.'),
        DecimalInputProblem("Density", "0.5", ','),
        DecimalInputProblem("Time Interval", "-0,002", ','),
        DecimalInputProblem("Density", "   ", '.'),
        WholeInputProblem("# of Particles", "251", 250, "this window's"),
        WholeInputProblem("# of Time Intervals", "10 "),
        WholeInputProblem("# of Time Intervals", "1.5"),
        EquilibriumDetail(1.25, -3.5, 0.01, 2, ','),
        EquilibriumDetail(1.25, -3.5, -4, 2, '.'),
    };
    for (const std::string& m : messages) {
        bool matched = false;
        for (const std::string& t : templates) {
            // Equality is tested on its own because MatchTemplate gives an empty list for a
            // template without placeholders, even when the text is the same.
            matched = matched || t == m || !MatchTemplate(t, m).empty();
        }
        EXPECT_TRUE(matched) << m;
        EXPECT_EQ(TranslateMessage(m, templates, English), m);
    }
}

TEST(MessageTemplates, TranslatedWithTheirNumbersAndCaptionsPutBack) {
    const std::vector<std::string> templates = MessageTemplates();
    const TextLookup spanish = Catalogue({
        {{"Messages", "%1: '%2' is not a number"}, "%1: '%2' no es un número"},
        {{"Messages", "%1: %2 is more than this window's %3"}, "%1: %2 supera el máximo, %3"},
        {{"Messages", NotInEquilibriumMessage}, "¡El sistema no está en equilibrio!"},
        {{"Messages", "%1: '%2': in this language setting the decimal separator is '%3'"},
         "%1: '%2': el separador decimal es '%3'"},
        {{"Design", "Density"}, "Densidad"},
    });
    // In the first case %1 is 'Density', looked up under Design and replaced by 'Densidad', while
    // %2, 'abc', goes back as typed. 'Radius' has no entry and stays English inside the Spanish
    // sentence; a caption that is Spanish already passes through.
    const struct {
        std::string english;
        std::string translated;
    } cases[] = {
        {DecimalInputProblem("Density", "abc", ','), "Densidad: 'abc' no es un número"},
        {DecimalInputProblem("Radius", "x", ','), "Radius: 'x' no es un número"},
        {WholeInputProblem("Nº de partículas", "300", 250, "this window's"),
         "Nº de partículas: 300 supera el máximo, 250"},
        {DecimalInputProblem("Densidad", "0.05", ','),
         "Densidad: '0.05': el separador decimal es ','"},
        {NotInEquilibriumMessage, "¡El sistema no está en equilibrio!"},
        {"A message of no template", "A message of no template"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TranslateMessage(c.english, templates, spanish), c.translated) << c.english;
    }
}

TEST(MessageTemplates, MatchFindsEachPlaceholderOrNothing) {
    // Values come in the order of the placeholder numbers, not of their places, hence a, b for 'b
    // before a'. In the first case %1 ends at the first colon and quote, and %2 runs on to the
    // closing words, so a quote that was typed stays in the value.
    const struct {
        const char* pattern;
        const char* text;
        std::vector<std::string> values;
    } cases[] = {
        {"%1: '%2' is not a number", "Density: 'x: 'y' is not a number", {"Density", "x: 'y"}},
        {"E = %1, E0 = %2.", "E = 1.5, E0 = -3.", {"1.5", "-3"}},
        {"%2 before %1", "b before a", {"a", "b"}},
        {"%1 is empty", " is empty", {}},       // a placeholder stands for something
        {"%1 is empty", "Density is full", {}}, // the literal parts must be there
        {"no placeholder", "no placeholder", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchTemplate(c.pattern, c.text), c.values) << c.pattern << " / " << c.text;
    }
}

// The catalogue's English is the tables': every design caption once under its control's
// name, and no entry without its text.
TEST(TableTexts, ListTheDesignsCaptionsUnderTheirNames) {
    const std::vector<CatalogueEntry> entries = TableTexts();
    // Context, source and name must agree in the same entry; a match spread over several does not
    // count.
    const auto has = [&](const char* context, const char* source, const char* name) {
        for (const CatalogueEntry& e : entries) {
            if (e.context == context && e.source == source && e.name == name) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("Design", "Energy", "Edit6"));
    EXPECT_TRUE(has("Design", "Run", "Button4"));
    EXPECT_TRUE(has("Design", "INPUT", "Label16"));
    EXPECT_TRUE(has("Design", "Kinetic Energy", "Chart2.y"));
    EXPECT_TRUE(has("Design", "(Pflux+Pvirial)/2", "Series1.legend"));
    EXPECT_TRUE(has("Design", "the \"Exit\" Button.", "Memo1.17"));
    // A message template belongs to no control, so its name is empty.
    EXPECT_TRUE(has("Messages", "%1: '%2' is not a whole number", ""));
    for (const CatalogueEntry& e : entries) {
        EXPECT_FALSE(e.source.empty()) << e.context << " " << e.name;
        EXPECT_FALSE(e.note.empty()) << e.source;
    }
}
