#pragma once

#include <string>
#include <utility>
#include <vector>

// One series of a chart as its data file names it.
struct ChartSeriesData {
    std::string name;
    std::vector<std::pair<double, double>> points;
    long dropped = 0; // points of its history not kept (a long series thinned)
};

// A chart's points as CSV: a header "series,x,y", then one line per point in the series'
// order, each number exact (FullPrecision) with '.' as separator; then, for each series that
// dropped points, a line saying how many ("# Series1: 3000 of 4000 points dropped ...").
std::string ChartCsv(const std::vector<ChartSeriesData>& series);
