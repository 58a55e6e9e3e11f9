/*
 * Keeps a session's rows up to a fixed count and writes them as CSV text. Csv takes the header
 * from the caption arrays and a fixed tail, then writes each row's cells in that same order, so a
 * new column needs its name and its cell at matching places. The reader in LabRecordRead.cpp
 * derives its columns and expected cells from this output, so a change to the text here also
 * changes which records it accepts.
 */
#include "formats/LabRecord.h"

#include "design/DesignTable.h"
#include "measure/FullPrecision.h"

#include <cmath>

const char* RecordKindName(RecordKind kind) {
    switch (kind) {
    case RecordKind::Configuration:
        return DesignCaption(ControlId::Button1);
    case RecordKind::Run:
        return DesignCaption(ControlId::Button4);
    case RecordKind::Movie:
        return "Movie";
    case RecordKind::SweepPoint:
        return "P-T point";
    case RecordKind::Equilibration:
        return "Equilibration";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "";
}

namespace {

// A number, or an empty cell for an input the command did not use.
std::string Cell(double value) {
    return std::isnan(value) ? std::string() : FullPrecision(value);
}

} // namespace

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

std::array<double, 9> ResultValues(const RunResults& r) {
    // The order must match OutputCaptions, because Csv pairs values and captions by position
    // alone; ReadResults fills the fields in this order too.
    return {r.TotalTime,           r.Temperature,          r.EnergyPerParticle,
            r.PressureFlux,        r.PressureVirial,       r.DisplacementSq,
            r.VelocityCorrelation, r.CompressibilityRatio, r.VirialRatio};
}

void LabRecord::Append(const LabRow& row) {
    if (rows_.size() < MaxRows) {
        rows_.push_back(row);
    } else {
        // From here on rows are only counted, so the kept rows stay an unbroken run from the
        // session's start.
        ++notKept_;
    }
}

// The reader rebuilds this line from its count and compares the whole text, so the wording and the
// singular for 1 are part of the format.
std::string NotKeptLine(long notKept) {
    return "# the record holds its first " + std::to_string(LabRecord::MaxRows) + " rows; " +
           std::to_string(notKept) + (notKept == 1 ? " later row was" : " later rows were") +
           " not kept";
}

std::string LabRecord::Csv() const {
    std::string text = "sequence,what";
    for (const char* caption : InputCaptions()) {
        text.append(",").append(caption);
    }
    for (const char* caption : OutputCaptions()) {
        text.append(",").append(caption);
    }
    text += ",E,E0,equilibrium,K0,pressure,pressure_se,pressure_se_status,actual_density,"
            "compressibility_factor,velocity_bound,E_per_particle,E0_per_particle,"
            "energy_change_per_particle,energy_change_relative,energy_drift_rate_per_particle,"
            "energy_warning,seed,temperature_target\n";
    const std::string none;
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const LabRow& row = rows_[k];
        text.append(std::to_string(k + 1)).append(",").append(RecordKindName(row.kind));
        for (double value : row.inputs) {
            text.append(",").append(Cell(value));
        }
        for (double value : ResultValues(row.results)) {
            text.append(",").append(row.hasResults ? FullPrecision(value) : none);
        }
        text.append(",").append(row.hasResults ? FullPrecision(row.meanEnergy) : none);
        text.append(",").append(FullPrecision(row.initialEnergy));
        // Three answers are kept apart: 1 and 0 for a row with results, an empty cell for a row
        // that has none.
        text.append(",").append(row.hasResults ? (row.inEquilibrium ? "1" : "0") : "");
        text.append(",").append(FullPrecision(row.initialKinetic));
        const MechanicalPressure& p = row.results.Mechanical;
        text.append(",").append(row.hasResults ? Cell(p.Pressure) : none);
        text.append(",").append(row.hasResults ? Cell(p.StandardError) : none);
        text.append(",").append(row.hasResults ? StandingWord(p.Standing) : "");
        for (double value : {p.Density, p.CompressibilityFactor}) {
            text.append(",").append(row.hasResults ? Cell(value) : none);
        }
        // The particle count, by which both energies are divided. A count that is not a number
        // makes the quotients NaN too, and Cell then leaves them empty.
        const double N = row.inputs[1];
        text.append(",").append(Cell(row.velocityBound));
        text.append(",").append(row.hasResults ? Cell(row.meanEnergy / N) : none);
        text.append(",").append(Cell(row.initialEnergy / N));
        const RunResults& r = row.results;
        for (double value : {r.EnergyChange, r.EnergyChangeRelative, r.EnergyDriftRate}) {
            text.append(",").append(row.hasResults ? Cell(value) : none);
        }
        text.append(",").append(row.hasResults ? (r.EnergyMoved() ? "1" : "0") : "");
        text.append(",").append(std::to_string(row.seed));
        text.append(",").append(Cell(row.temperatureTarget));
        text += "\n";
    }
    if (notKept_ > 0) {
        text += NotKeptLine(notKept_) + "\n";
    }
    return text;
}
