#pragma once

#include "lab/RecordFields.h"

#include <cstdio>
#include <string>
#include <utility>

// Writes what a job reports: first its description, then one row per run or point, as
// CSV (description as '#' comment lines, then a header) or as JSON lines (rows only, one
// object each). With a metadata file the description goes there, as one JSON object, and
// the output holds only the header and rows; JSON lines without one put the description
// on the message stream. Reals are printed with full precision, or with `digits` significant
// digits in the window's general format. A failed or short write throws OutputFileError:
// no result is ever lost silently.
class Report {
  public:
    Report(std::FILE* out, bool json, int digits, std::string metadataPath, std::FILE* err)
        : out_(out), err_(err), json_(json), digits_(digits),
          metadataPath_(std::move(metadataPath)) {}

    void Describe(const ReportFields& description);
    // The job was interrupted `where`: the metadata file is written again with the
    // description (which says so); CSV output gets a last comment line; JSON lines without
    // a metadata file, a message.
    void Interrupted(const ReportFields& description, const std::string& where);
    void Row(const ReportFields& row);
    // Checks that everything written has reached the output.
    void Finish();

  private:
    void Put(const std::string& line);

    std::FILE* out_;
    std::FILE* err_;
    bool json_;
    int digits_;
    std::string metadataPath_;
    bool headerWritten_ = false;
};
