/*
 * Turns chart series into CSV text in two passes, so that the notes on thinned series follow all
 * the points.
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
    for (const ChartSeriesData& s : series) {
        if (s.dropped > 0) {
            // The full length is rebuilt from both parts: 3000 dropped and 1000 kept read as 3000
            // of 4000.
            const long all = s.dropped + static_cast<long>(s.points.size());
            text += "# " + s.name + ": " + std::to_string(s.dropped) + " of " +
                    std::to_string(all) +
                    " points dropped to keep the chart small; the rest are evenly spaced\n";
        }
    }
    return text;
}
