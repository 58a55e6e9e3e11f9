/*
 * Puts all series into one long table, repeating the series name on each line; a series without
 * points leaves no line.
 */
#include "formats/ChartData.h"

#include "measure/FullPrecision.h"

std::string ChartCsv(const std::vector<ChartSeriesData>& series) {
    std::string text = "series,x,y\n";
    for (const ChartSeriesData& s : series) {
        for (const auto& [x, y] : s.points) {
            text += s.name + "," + FullPrecision(x) + "," + FullPrecision(y) + "\n";
        }
    }
    return text;
}
