#pragma once

#include <stdexcept>
#include <string>

// Input the program refuses: a command-line value, or a file it was asked to read. The
// message names the option or the file and the line (ljlab-run's exit code 2).
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A text from the command line or a file as it appears in a message: long texts are cut.
std::string Quoted(const std::string& text);
