#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A named value of a report: none (an empty cell, null in JSON), whole number, real or
// text.
using ReportValue = std::variant<std::monostate, long long, double, std::string>;
using ReportFields = std::vector<std::pair<std::string, ReportValue>>;

// Writes what a job reports: first its description, then one row per run or point, as
// CSV (description as '#' comment lines, then a header) or as JSON lines. With a metadata
// file the description goes there, as one JSON object, and the output holds only the
// header and rows. Reals are printed with full precision, or with `digits` significant
// digits in the window's general format. A failed or short write throws OutputFileError:
// no result is ever lost silently.
class Report {
  public:
    Report(std::FILE* out, bool json, int digits, std::string metadataPath)
        : out_(out), json_(json), digits_(digits), metadataPath_(std::move(metadataPath)) {}

    void Describe(const ReportFields& description);
    void Row(const ReportFields& row);
    // Checks that everything written has reached the output.
    void Finish();

  private:
    void Put(const std::string& line);

    std::FILE* out_;
    bool json_;
    int digits_;
    std::string metadataPath_;
    bool headerWritten_ = false;
};
