/*
 * Flattens the records of a class into one CSV table. ClassCsv walks each record line by line,
 * takes the header from the first record that has a line, and puts the student, id, time and
 * verdict before each later line. The rows gather in a stream of their own, because the header is
 * known only once a record has been read.
 */
#include "class/HandinsCsv.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace {

// A cell as CSV writes text: quoted, its quotes doubled, where it holds a comma, a quote or a
// line break; a leading = + - @ gets a quote first, so that a spreadsheet never runs it.
std::string Cell(const std::string& text) {
    // The formula test looks at the raw text, while the quoting below looks at the text with its
    // apostrophe: =1,2 comes out as "'=1,2" with the double quotes included.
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
    // No verdict yet means the replay is still to finish, which differs from a verdict that says
    // nothing about reproduction.
    if (!h.verdict) {
        return "replaying";
    }
    // With exceptions off, text that is no JSON gives a discarded value, so one bad verdict does
    // not cost the whole table.
    const auto v = nlohmann::json::parse(*h.verdict, nullptr, false);
    if (v.is_discarded() || !v.contains("reproduced") || v["reproduced"].is_null()) {
        return "not checked";
    }
    return v["reproduced"].get<bool>() ? "reproduced" : "does not reproduce";
}

// The student's cell of the `assigned` column, after its comma; "" without the column.
std::string AssignedCell(const std::optional<StudentValues>& assigned, const std::string& student) {
    if (!assigned) {
        return "";
    }
    const auto value = assigned->find(student);
    // The comma is written even for a student without a value, which keeps the row as wide as the
    // header.
    std::string cell(1, ',');
    if (value != assigned->end()) {
        cell.append(nlohmann::json(value->second).dump());
    }
    return cell;
}

} // namespace

std::string ClassCsv(const std::vector<Handin>& handins,
                     const std::optional<StudentValues>& assigned) {
    const std::string column = assigned ? ",assigned" : "";
    std::string header;
    std::ostringstream rows;
    for (const Handin& h : handins) {
        std::istringstream record(h.record);
        std::string line;
        bool first = true;
        while (std::getline(record, line)) {
            // getline splits at the line feed alone, so a CRLF record leaves a carriage return
            // that would otherwise land before the assigned column.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (first) {
                first = false;
                // Later records' header lines are skipped without comparison; their rows are taken
                // to have the same columns.
                if (header.empty()) {
                    header = "student,handin,time,verdict,";
                    header.append(line).append(column);
                }
                continue;
            }
            if (!line.empty()) {
                rows << Cell(h.student) << ',' << h.id << ',' << h.created << ',' << VerdictWord(h)
                     << ',' << line << AssignedCell(assigned, h.student) << '\n';
            }
        }
    }
    // Reached when no hand-in held a line: the table still gets its own columns.
    if (header.empty()) {
        header = std::string("student,handin,time,verdict").append(column);
    }
    return header + '\n' + rows.str();
}
