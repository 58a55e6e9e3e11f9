/*
 * Formats a measured run and its two histograms as one JSON object with rows, speeds and pairs.
 * The numbers and texts come from the measure functions; the helpers here only arrange them. The
 * separator goes into the texts people read, while chart points use JsonNumber.
 */
#include "web/MeasurementsJson.h"

#include "engine/PairModel.h"
#include "measure/MeasurementCurves.h"
#include "measure/NumberFormat.h"
#include "web/Journal.h"

namespace {

// Points are flattened into one array of alternating x and y: (0, 1) and (2, 3) become [0,1,2,3].
std::string Numbers(const CurvePoints& points) {
    std::string json = "[";
    for (const auto& [x, y] : points) {
        json += (json.size() > 1 ? "," : "") + JsonNumber(x) + "," + JsonNumber(y);
    }
    return json + "]";
}

std::string Rows(const MeasuredRun& run, char separator) {
    std::string json = "[";
    for (const MeasurementRow& row : MeasurementRows(run, separator)) {
        // The std::string is needed because two C strings cannot be joined with +.
        json += (json.size() > 1 ? "," : "") + std::string("{\"name\":") + JsonString(row.name) +
                ",\"value\":" + JsonString(row.value) + ",\"tip\":" + JsonString(row.tip) + "}";
    }
    return json + "]";
}

std::string Speeds(const MeasuredRun& run, const Histogram& h, char separator) {
    return "{\"steps\":" + Numbers(SpeedSteps(h)) + ",\"curve\":" + Numbers(MaxwellCurve(run, h)) +
           ",\"tip\":" + JsonString(SpeedChartNote(h, separator)) + ",\"csv\":" +
           JsonString(std::string(SpeedTableHeader) + "\n" +
                      SpeedTableRows(h, CurveTemperature(run))) +
           "}";
}

// The name carries the formatted distance, so the label and the mark come from the same r.
std::string Mark(const CurvePoints& line, const Histogram& h, double r, const std::string& name,
                 char separator) {
    return "{\"name\":" + JsonString(name + FormatGeneral4(r, separator)) +
           ",\"points\":" + Numbers(PairMark(line, h, r)) + "}";
}

std::string Pairs(const MeasuredRun& run, const Histogram& h, char separator) {
    // The cast makes the product a double, which avoids integer overflow.
    const double area = static_cast<double>(run.boxWidth) * run.boxHeight;
    // Computed once, so both marks are placed on the same line that is drawn.
    const CurvePoints line = PairLine(run, h);
    return "{\"line\":" + Numbers(line) +
           ",\"cutOff\":" + Mark(line, h, CutOffDistance, "cut-off r = ", separator) +
           ",\"hardCore\":" + Mark(line, h, run.radius, "hard core r = ", separator) +
           ",\"tip\":" + JsonString(PairChartNote(h, separator)) + ",\"csv\":" +
           JsonString(std::string(PairTableHeader) + "\n" + PairTableRows(h, run.particles, area)) +
           "}";
}

} // namespace

std::string MeasurementsJson(const MeasuredRun& run, const RunSamples& samples, char separator) {
    return "{\"rows\":" + Rows(run, separator) +
           ",\"speeds\":" + Speeds(run, samples.Speeds(), separator) +
           ",\"pairs\":" + Pairs(run, samples.Distances(), separator) + "}";
}
