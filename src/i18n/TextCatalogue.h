#pragma once

#include <string>
#include <vector>

// One text a student or teacher reads, as the catalogue of translations keys it: the
// context ("Design", "Explanations", "Messages"), the English text, the name that tells two
// equal texts apart (the control's design name) and a note for the translator.
struct CatalogueEntry {
    std::string context;
    std::string source;
    std::string name;
    std::string note;
};

// Every text of the design table and of texts/, listed from those tables themselves (after
// the catalogue's own header, its translation status): the
// captions and headings, the charts' titles and legends, the instruction lines, the
// explanations and the messages (their numbers and captions as %1, %2 ...).
std::vector<CatalogueEntry> TableTexts();

// The messages alone, each the English text with its numbers and captions as %1, %2 ...
std::vector<std::string> MessageTemplates();
