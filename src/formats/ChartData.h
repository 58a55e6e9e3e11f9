#pragma once

#include <string>
#include <utility>
#include <vector>

// One series of a chart as its data file names it.
struct ChartSeriesData {
    std::string name;
    std::vector<std::pair<double, double>> points;
};

// A chart's points as CSV: a header "series,x,y", then one line per point in the series'
// order, each number exact (FullPrecision) with '.' as separator.
std::string ChartCsv(const std::vector<ChartSeriesData>& series);
