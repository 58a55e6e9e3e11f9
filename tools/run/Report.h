#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A named value of a report: whole number, real (full precision) or text.
using ReportValue = std::variant<long long, double, std::string>;
using ReportFields = std::vector<std::pair<std::string, ReportValue>>;

// Writes what a job reports: first its description, then one row per run or point, as
// CSV (description as '#' comment lines, then a header) or as JSON lines.
class Report {
  public:
    Report(std::FILE* out, bool json) : out_(out), json_(json) {}

    void Describe(const ReportFields& description);
    void Row(const ReportFields& row);

  private:
    std::FILE* out_;
    bool json_;
    bool headerWritten_ = false;
};
