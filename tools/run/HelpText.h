#pragma once

#include <string>

// What --help prints before the options: the commands, number syntax, files, exit codes.
std::string HelpDescription();

// What --help prints after the options: the columns with their meaning and formula, the
// summary rows, and examples.
std::string HelpGlossary();

// The manual page (troff, man(7) macros) made from the same text and the options' help.
std::string ManualPage(const std::string& optionsHelp);
