#pragma once

#include <stdexcept>
#include <string>

// An output file that could not be written (exit code 1).
class OutputFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes `content` to a temporary file beside `path`, then renames it into place, so that
// `path` is either complete or untouched.
void WriteFileAtomically(const std::string& path, const std::string& content);
