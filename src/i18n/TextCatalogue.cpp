/*
 * Collects the English texts to be translated, each with a context, a source name and a note for
 * the translator. Design captions and explanations are read from the program's tables. Message
 * templates are mostly made by calling the functions that word the messages with sample values and
 * replacing those values by %1, %2 and so on, so a template follows its function's wording. The
 * samples therefore have to appear in the produced message exactly as they are listed here. The
 * full list is a header entry, then design texts, explanations and messages.
 */
#include "i18n/TextCatalogue.h"

#include "control/InvalidInputMessages.h"
#include "design/DesignTable.h"
#include "engine/ArithmeticFault.h"
#include "measure/Equilibrium.h"
#include "texts/ExplanationTexts.h"
#include "texts/InputProblem.h"

#include <algorithm>
#include <initializer_list>

namespace {

// `text` with each of `pieces`, found one after the other (each right after `before`),
// replaced by %first, %first+1 ...
std::string Templated(std::string text, std::initializer_list<std::string> pieces, int first = 1,
                      const std::string& before = std::string()) {
    std::size_t from = 0;
    int number = first;
    for (const std::string& piece : pieces) {
        // The search resumes behind the last mark, so pieces must be listed in the order they
        // appear in the text; that is also how the same value can be listed twice and get two
        // numbers. `before` is matched but stays in the text.
        const std::size_t at = text.find(before + piece, from) + before.size();
        std::string mark(1, '%');
        // MessageTranslate reads a single digit after '%', so numbers must stay within 9; the
        // highest used here is %5.
        mark += std::to_string(number++);
        text.replace(at, piece.size(), mark);
        from = at + mark.size();
    }
    return text;
}

// The reasons a decimal or a whole number is refused, with the caption as %1 and the
// refused text (and the separator or the bound) after it.
void AddInputProblems(std::vector<std::string>& out) {
    for (const char* text : {" ", "-1", "1e999", "abc"}) {
        const std::string problem = DecimalInputProblem("%1", text, '.');
        // The caption is passed as "%1" and is already in place, so the refused text starts at 2.
        // The blank input is not searched for: " " would match the first space of the sentence.
        out.push_back(std::string(text) == " " ? problem : Templated(problem, {text}, 2));
    }
    // Two passes, because only the separator needs an anchor: "0,5" becomes %2, then the "." right
    // after "is '" becomes %3, and no other dot in the sentence can be taken for it.
    out.push_back(
        Templated(Templated(DecimalInputProblem("%1", "0,5", '.'), {"0,5"}, 2), {"."}, 3, "is '"));
    // Samples for a trailing space, a number beyond a 32-bit int and a text without digits.
    for (const char* text : {"5 ", "99999999999", "x"}) {
        out.push_back(Templated(WholeInputProblem("%1", text), {text}, 2));
    }
    // The bound becomes %3, but "this window's" stays literal, so this template fits only messages
    // with those words.
    out.push_back(
        Templated(WholeInputProblem("%1", "300", 250, "this window's"), {"300", "250"}, 2));
}

// The verdict's numbers behind "not in equilibrium", with either bound.
void AddEquilibriumDetails(std::vector<std::string>& out) {
    // E = 3, E0 = 0.5, K0 = 7: the kinetic bound; E = 3, E0 = -9, K0 = 7: the |E0| bound.
    out.push_back(
        Templated(EquilibriumDetail(1, 2, 0.5, 7, '.'), {"3", "0.5", "7", "2.5", "7"}, 1, "= "));
    // The fourth value is the distance from E0, 3 - (-9) = 12 here and 3 - 0.5 = 2.5 above; the
    // fifth is the bound, 9 here and 7 above. "= " ties each piece to a value, so a digit
    // elsewhere in the text is not replaced.
    out.push_back(
        Templated(EquilibriumDetail(1, 2, -9, 7, '.'), {"3", "-9", "7", "12", "9"}, 1, "= "));
}

// The context "Design" is the one TranslateMessage uses for the values it takes out of a message,
// so a caption listed here is also translated inside messages.
void AddDesignTexts(std::vector<CatalogueEntry>& out) {
    for (const FieldDesign& f : DesignFields) {
        out.push_back({"Design", f.caption, f.name,
                       f.Output() ? "The label of an output field: the quantity it shows."
                                  : "The label of an input field: the quantity typed in it."});
    }
    for (const HeadingDesign& h : DesignHeadings) {
        out.push_back({"Design", h.caption, h.name, "A column heading, in capitals."});
    }
    for (const ButtonDesign& b : DesignButtons) {
        out.push_back({"Design", b.caption, b.name, "A button: what clicking it does."});
    }
    for (const ChartDesign& c : DesignCharts) {
        const std::string name = c.name;
        out.push_back({"Design", c.title, name, "A chart's title."});
        out.push_back({"Design", c.xTitle, name + ".x", "The title of a chart's horizontal axis."});
        out.push_back({"Design", c.yTitle, name + ".y", "The title of a chart's vertical axis."});
        for (const SeriesDesign& s : c.series) {
            out.push_back({"Design", s.title, s.name, "A chart series' name, in its data."});
            // A legend equal to the title would repeat the same context and text, so it gets no
            // entry of its own.
            if (std::string(s.legend) != s.title) {
                out.push_back({"Design", s.legend, std::string(s.name) + ".legend",
                               "A chart series' short label in the legend."});
            }
        }
    }
    // Lines are numbered from 1, giving the names Memo1.1, Memo1.2 and so on.
    int line = 1;
    for (const char* text : InstructionText) {
        out.push_back({"Design", text, "Memo1." + std::to_string(line++),
                       "A line of the instruction panel (316 pixels across): keep each line "
                       "about as long as the English one, and keep its trailing space."});
    }
}

// Gathers control names first, then asks for each one's explanation; the image and the memo are
// named by hand, as the three tables read here are those of fields, buttons and charts.
void AddExplanations(std::vector<CatalogueEntry>& out) {
    std::vector<std::string> names = {"image1", "Memo1"};
    for (const FieldDesign& f : DesignFields) {
        names.emplace_back(f.name);
    }
    for (const ButtonDesign& b : DesignButtons) {
        names.emplace_back(b.name);
    }
    for (const ChartDesign& c : DesignCharts) {
        names.emplace_back(c.name);
    }
    for (const std::string& name : names) {
        const std::string_view text = ExplanationText(name);
        // A control without an explanation is left out, so no empty source text reaches the
        // catalogue.
        if (!text.empty()) {
            out.push_back({"Explanations", std::string(text), name,
                           "What the control means, in its tooltip and for a screen reader."});
        }
    }
}

} // namespace

std::vector<std::string> MessageTemplates() {
    std::vector<std::string> out = {
        AllInputsPositiveMessage, Templated(TooManyParticlesMessage, {"250"}),
        RunStepsPositiveMessage,  SweepStepsPositiveMessage,
        NotInEquilibriumMessage,  DivisionByZeroText,
        InvalidOperationText,     OverflowText,
        IntegerOverflowText,
    };
    AddInputProblems(out);
    std::vector<std::string> details;
    AddEquilibriumDetails(details);
    out.insert(out.end(), details.begin(), details.end());
    // Duplicates (an empty decimal and an empty whole number read alike) once.
    std::vector<std::string> once;
    // The first copy is kept, so the order of the list survives; the search is linear, which suits
    // a list this short.
    for (const std::string& m : out) {
        if (std::find(once.begin(), once.end(), m) == once.end()) {
            once.push_back(m);
        }
    }
    return once;
}

std::vector<CatalogueEntry> TableTexts() {
    // The catalogue's header: first in every language's file and every translator's tool.
    std::vector<CatalogueEntry> out = {
        {"Catalogue", "Translation status", "",
         "Not shown to students: who wrote and who reviewed this language. Say that it awaits "
         "review by a native speaker who teaches physics until one has read it all."}};
    AddDesignTexts(out);
    AddExplanations(out);
    // Messages carry no source name; the note is chosen by whether the text holds a '%', which
    // marks it as a template.
    for (const std::string& m : MessageTemplates()) {
        out.push_back({"Messages", m, "",
                       m.find('%') == std::string::npos
                           ? "A message box's text or a fault's."
                           : "A message: %1, %2 ... stand for a caption, a typed text or a "
                             "number, put back in their place."});
    }
    return out;
}
