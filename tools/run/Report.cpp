#include "run/Report.h"

#include "run/FullPrecision.h"

#include <nlohmann/json.hpp>

namespace {

std::string Text(const ReportValue& value) {
    if (const auto* whole = std::get_if<long long>(&value)) {
        return std::to_string(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return FullPrecision(*real);
    }
    return std::get<std::string>(value);
}

nlohmann::ordered_json Json(const ReportFields& fields) {
    nlohmann::ordered_json object;
    for (const auto& [name, value] : fields) {
        std::visit([&, name = name](const auto& v) { object[name] = v; }, value);
    }
    return object;
}

} // namespace

void Report::Describe(const ReportFields& description) {
    if (json_) {
        std::fprintf(out_, "%s\n", Json(description).dump().c_str());
        return;
    }
    for (const auto& [name, value] : description) {
        std::fprintf(out_, "# %s: %s\n", name.c_str(), Text(value).c_str());
    }
}

void Report::Row(const ReportFields& row) {
    if (json_) {
        std::fprintf(out_, "%s\n", Json(row).dump().c_str());
    } else {
        std::string line;
        if (!headerWritten_) {
            for (std::size_t k = 0; k < row.size(); ++k) {
                line += k == 0 ? "" : ",";
                line += row[k].first;
            }
            std::fprintf(out_, "%s\n", line.c_str());
            headerWritten_ = true;
            line.clear();
        }
        for (std::size_t k = 0; k < row.size(); ++k) {
            line += k == 0 ? "" : ",";
            line += Text(row[k].second);
        }
        std::fprintf(out_, "%s\n", line.c_str());
    }
    std::fflush(out_);
}
