#include "class/HandinsCsv.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace {

// A cell as CSV writes text: quoted, its quotes doubled, where it holds a comma, a quote or a
// line break; a leading = + - @ gets a quote first, so that a spreadsheet never runs it.
std::string Cell(const std::string& text) {
    const bool formula =
        !text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos;
    std::string cell;
    cell.reserve(text.size() + 1);
    if (formula) {
        cell.push_back('\'');
    }
    cell.append(text);
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
        return cell;
    }
    std::string quoted = "\"";
    for (const char c : cell) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + '"';
}

std::string VerdictWord(const Handin& h) {
    if (!h.verdict) {
        return "replaying";
    }
    const auto v = nlohmann::json::parse(*h.verdict, nullptr, false);
    if (v.is_discarded() || !v.contains("reproduced") || v["reproduced"].is_null()) {
        return "not checked";
    }
    return v["reproduced"].get<bool>() ? "reproduced" : "does not reproduce";
}

} // namespace

std::string ClassCsv(const std::vector<Handin>& handins) {
    std::string header;
    std::ostringstream rows;
    for (const Handin& h : handins) {
        std::istringstream record(h.record);
        std::string line;
        bool first = true;
        while (std::getline(record, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (first) {
                first = false;
                if (header.empty()) {
                    header = "student,handin,time,verdict," + line;
                }
                continue;
            }
            if (!line.empty()) {
                rows << Cell(h.student) << ',' << h.id << ',' << h.created << ',' << VerdictWord(h)
                     << ',' << line << '\n';
            }
        }
    }
    return (header.empty() ? std::string("student,handin,time,verdict") : header) + '\n' +
           rows.str();
}
