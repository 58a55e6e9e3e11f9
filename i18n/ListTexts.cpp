// ljlab-texts: writes every text of the design table and of texts/ as the markers lupdate
// reads (QT_TRANSLATE_NOOP3 with a translator's note), so that the catalogue's English
// comes from the tables themselves.
#include "i18n/TextCatalogue.h"

#include <iostream>
#include <string>

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

} // namespace

int main() {
    std::cout << "// Made by ljlab-texts from the design table and texts/: not to be edited.\n";
    for (const CatalogueEntry& e : TableTexts()) {
        std::cout << "//: " << e.note << "\n"
                  << "QT_TRANSLATE_NOOP3(" << Quoted(e.context) << ", " << Quoted(e.source) << ", "
                  << Quoted(e.name) << ");\n";
    }
}
