/*
 * Writes the record's rows as CSV text, one line per row under a single header line. The header is
 * built from the two caption lists and the cells from each row's inputs and ResultValues, joined
 * by position alone, so a caption and its value must be added or moved together.
 */
#include "measure/LabRecord.h"

#include "measure/FullPrecision.h"

#include <cmath>

namespace {

const char* KindName(RecordKind kind) {
    switch (kind) {
    case RecordKind::Configuration:
        return "Initial Configuration";
    case RecordKind::Run:
        return "Run";
    case RecordKind::Movie:
        return "Movie";
    case RecordKind::SweepPoint:
        return "P-T point";
    }
    // A kind outside the cases above leaves the cell empty.
    return "";
}

// A number, or an empty cell for an input the command did not use.
std::string Cell(double value) {
    return std::isnan(value) ? std::string() : FullPrecision(value);
}

} // namespace

// The array is a function-local static, so the reference handed out stays valid for the rest of
// the program.
const std::array<const char*, 7>& InputCaptions() {
    static const std::array<const char*, 7> captions = {
        "Density",       "# of Particles",      "Radius of Particles", "Time Interval",
        "Max. Velocity", "# of Time Intervals", "TimeToEquilibrium"};
    return captions;
}

const std::array<const char*, 9>& OutputCaptions() {
    static const std::array<const char*, 9> captions = {"Total Time", "Temperature", "Energy",
                                                        "Pflux",      "Pvirial",     "R2(t-tm)",
                                                        "Z",          "P/nT-1",      "Virial/2T"};
    return captions;
}

// The order is that of OutputCaptions: the fifth value, PressureVirial, lands under "Pvirial".
std::array<double, 9> ResultValues(const RunResults& r) {
    return {r.TotalTime,           r.Temperature,          r.EnergyPerParticle,
            r.PressureFlux,        r.PressureVirial,       r.DisplacementSq,
            r.VelocityCorrelation, r.CompressibilityRatio, r.VirialRatio};
}

std::string LabRecord::Csv() const {
    std::string text = "sequence,what";
    // Captions and kind names go in unquoted, so none may hold a comma, a quote or a line break.
    for (const char* caption : InputCaptions()) {
        text += std::string(",") + caption;
    }
    for (const char* caption : OutputCaptions()) {
        text += std::string(",") + caption;
    }
    text += ",E,E0,equilibrium\n";
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const LabRow& row = rows_[k];
        // The sequence number is the row's position counted from 1, not something stored with the
        // row.
        text += std::to_string(k + 1) + "," + KindName(row.kind);
        for (double value : row.inputs) {
            text += "," + Cell(value);
        }
        for (double value : ResultValues(row.results)) {
            // A row without results still writes its commas, so that the later cells stay under
            // their captions.
            text += "," + (row.hasResults ? FullPrecision(value) : std::string());
        }
        text += "," + (row.hasResults ? FullPrecision(row.meanEnergy) : std::string());
        // E0 belongs to the configuration and is written for every row; E and the equilibrium flag
        // need a run.
        text += "," + FullPrecision(row.initialEnergy);
        text += "," + (row.hasResults ? std::string(row.inEquilibrium ? "1" : "0") : std::string());
        text += "\n";
    }
    return text;
}
