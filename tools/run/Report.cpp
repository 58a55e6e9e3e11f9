/*
 * Turns named values into CSV lines or JSON objects and sends them to the result stream, the
 * message stream or a metadata file. Text() makes the CSV cells and Json() the objects, and both
 * shorten reals through RealText(). Lines for the result stream pass through Put(), which throws
 * as soon as one fails. The first CSV row also fixes the header, so Describe() belongs before
 * Row(), and Finish() at the end.
 */
#include "run/Report.h"

#include "formats/OutputFile.h"
#include "measure/FullPrecision.h"
#include "measure/NumberFormat.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string RealText(double value, int digits) {
    return digits == 0 ? FullPrecision(value) : FormatGeneral(value, digits, '.');
}

std::string Text(const ReportValue& value, int digits) {
    if (const auto* whole = std::get_if<long long>(&value)) {
        return std::to_string(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return RealText(*real, digits);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    // A value that holds nothing becomes an empty CSV cell; Json() writes null for it.
    return {};
}

// The ordered object keeps the fields in the sequence they were given, as the CSV columns do.
nlohmann::ordered_json Json(const ReportFields& fields, int digits) {
    nlohmann::ordered_json object;
    for (const auto& [name, value] : fields) {
        if (const auto* real = std::get_if<double>(&value); real != nullptr && digits != 0) {
            // Rounds through text and back so that the value stays a JSON number, not a string:
            // with 3 digits 1.23456 becomes "1.23", then 1.23.
            object[name] = std::strtod(RealText(*real, digits).c_str(), nullptr);
        } else if (std::holds_alternative<std::monostate>(value)) {
            object[name] = nullptr;
        } else {
            std::visit(
                [&, name = name](const auto& v) {
                    // The visitor is compiled for every alternative, the empty one included, so
                    // the assignment has to be dropped there at compile time.
                    if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                        object[name] = v;
                    }
                },
                value);
        }
    }
    return object;
}

} // namespace

void Report::Put(const std::string& line) {
    // Flushing each line makes a full disk or closed pipe show at the line it hits, and lets a
    // reader follow the rows as they come.
    if (std::fputs(line.c_str(), out_) < 0 || std::fputc('\n', out_) == EOF ||
        std::fflush(out_) != 0) {
        throw OutputFileError(std::string("cannot write the results to the standard output: ") +
                              std::strerror(errno));
    }
}

void Report::Describe(const ReportFields& description) {
    if (!metadataPath_.empty()) {
        // Digits 0 keeps the description at full precision whatever `digits_` says; that setting
        // applies to the rows.
        WriteFileAtomically(metadataPath_, Json(description, 0).dump(2) + "\n");
        return;
    }
    if (json_) {
        std::fprintf(err_, "ljlab-run: description: %s\n", Json(description, 0).dump().c_str());
        return;
    }
    for (const auto& [name, value] : description) {
        Put("# " + name + ": " + Text(value, 0));
    }
}

void Report::Interrupted(const ReportFields& description, const std::string& where) {
    if (!metadataPath_.empty()) {
        WriteFileAtomically(metadataPath_, Json(description, 0).dump(2) + "\n");
    } else if (json_) {
        std::fprintf(err_, "ljlab-run: interrupted %s\n", where.c_str());
    } else {
        Put("# interrupted: " + where);
    }
}

void Report::Row(const ReportFields& row) {
    if (json_) {
        Put(Json(row, digits_).dump());
        return;
    }
    std::string line;
    // The names come from the first row alone, so later rows must bring the same fields in the
    // same order.
    if (!headerWritten_) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            line += k == 0 ? "" : ",";
            line += row[k].first;
        }
        Put(line);
        headerWritten_ = true;
        line.clear();
    }
    for (std::size_t k = 0; k < row.size(); ++k) {
        line += k == 0 ? "" : ",";
        line += Text(row[k].second, digits_);
    }
    Put(line);
}

void Report::Finish() {
    // The error flag of a stream stays set, so this also catches a failure from an earlier write
    // that a flush would no longer report.
    if (std::fflush(out_) != 0 || std::ferror(out_)) {
        throw OutputFileError(std::string("cannot write the results to the standard output: ") +
                              std::strerror(errno));
    }
}
