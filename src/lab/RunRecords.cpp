/*
 * Turns the outcome of a run or sweep point into named fields and, where needed, into warning
 * sentences. RunRecord and PointRecord each write their own leading fields, let AppendResults add
 * the block they share, and close with the displacement and the verdict. The two text functions
 * work from the same outcome: NotInEquilibriumDetail leaves the decision to its caller, while
 * EnergyMovedWarning decides for itself and returns an empty string when there is nothing to say.
 */
#include "lab/RunRecords.h"

#include "engine/SimulationState.h"
#include "measure/Equilibrium.h"
#include "measure/FullPrecision.h"
#include "measure/NumberFormat.h"

#include <cmath>

namespace {

// A number, or none where there is none.
ReportValue NumberOrEmpty(double value) {
    // NaN stands for a missing value in the results and becomes the empty alternative, so it is
    // not reported as a number.
    return std::isnan(value) ? ReportValue{} : ReportValue{value};
}

// "run" or "trajectory", or none where there is no error.
ReportValue SourceOrEmpty(ErrorSource source) {
    return source == ErrorSource::None ? ReportValue{}
                                       : ReportValue{std::string(SourceWord(source))};
}

void AppendResults(ReportFields& row, const RunResults& r, std::optional<double> target) {
    row.insert(row.end(), {{"total_time", r.TotalTime}, {"temperature", r.Temperature}});
    // The target's field exists only when there is a target, so records made with and without one
    // differ in length and in the positions of the later fields. Look fields up by name, not by
    // index.
    if (target) {
        row.push_back({"temperature_target", *target});
    }
    // ReportValue has no boolean alternative, so energy_warning is stored as the whole number 1 or
    // 0, as is the equilibrium verdict in the records below.
    row.insert(row.end(),
               {{"energy", r.EnergyPerParticle},
                {"pflux", r.PressureFlux},
                {"pvirial", r.PressureVirial},
                {"r2", r.DisplacementSq},
                {"z", r.VelocityCorrelation},
                {"p_nt_minus_1", r.CompressibilityRatio},
                {"virial_2t", r.VirialRatio},
                {"pressure", r.Mechanical.Pressure},
                {"pressure_se", NumberOrEmpty(r.Mechanical.StandardError)},
                {"pressure_se_status", std::string(StandingWord(r.Mechanical.Standing))},
                {"pressure_correlation_steps", NumberOrEmpty(r.Mechanical.CorrelationSteps)},
                {"pressure_se_from", SourceOrEmpty(r.Mechanical.Source)},
                {"compressibility_factor", r.Mechanical.CompressibilityFactor},
                {"energy_change", r.EnergyChange},
                {"energy_change_relative", NumberOrEmpty(r.EnergyChangeRelative)},
                {"energy_drift_rate", NumberOrEmpty(r.EnergyDriftRate)},
                {"energy_warning", static_cast<long long>(r.EnergyMoved())}});
}

} // namespace

ReportFields RunRecord(long long run, const RunOutcome& outcome, double msdUnwrapped,
                       std::optional<double> target) {
    ReportFields row = {{"run", run}};
    AppendResults(row, outcome.results, target);
    row.push_back({"msd_unwrapped", msdUnwrapped});
    row.push_back({"equilibrium", static_cast<long long>(outcome.inEquilibrium)});
    return row;
}

// The chart temperature and the initial energy are read from the state as it stands, so the record
// must be made after the measured run ends and before the next point replaces the configuration.
ReportFields PointRecord(long long point, Real V, const SimulationState& s,
                         const RunOutcome& outcome, double msdUnwrapped,
                         std::optional<double> target) {
    ReportFields row = {{"point", point},
                        {"velocity_bound", V},
                        {"chart_temperature", s.Temperature},
                        {"chart_pressure", outcome.chartPressure}};
    AppendResults(row, outcome.results, target);
    row.push_back({"msd_unwrapped", msdUnwrapped});
    row.push_back({"initial_energy", s.InitialEnergy}); // the point's configuration's
    row.push_back({"equilibrium", static_cast<long long>(outcome.inEquilibrium)});
    return row;
}

std::string NotInEquilibriumDetail(const SimulationState& s, const RunOutcome& outcome,
                                   const std::string& what) {
    // The mean is the total over the particles, like E0 and K0, and not per particle. With E0 =
    // -100, K0 = 50 and E = 10, the difference 110 exceeds the bound 100.
    const Real E = outcome.meanEnergy;
    const Real bound = EquilibriumBound(s.InitialEnergy, s.InitialKinetic);
    return what + ": mean total energy E = " + FullPrecision(E) +
           ", initial energy E0 = " + FullPrecision(s.InitialEnergy) +
           ", initial kinetic energy K0 = " + FullPrecision(s.InitialKinetic) +
           ": |E - E0| = " + FullPrecision(std::fabs(E - s.InitialEnergy)) +
           " exceeds the bound max(|E0|, K0) = " + FullPrecision(bound);
}

std::string EnergyMovedWarning(const std::string& what, const RunResults& r,
                               const std::string& timeStep) {
    if (!r.EnergyMoved()) {
        return {};
    }
    // The relative change is a fraction, so 0.062 is shown as 6.2 %. The 5 % is written out in the
    // text while EnergyMoved makes the decision, so the two have to be changed together.
    return what + ": the energy per particle moved by " + FormatGeneral4(r.EnergyChange, '.') +
           " over the run, " + FormatGeneral4(100 * r.EnergyChangeRelative, '.') +
           " % of the kinetic energy (more than 5 %): it is not conserved; a smaller " + timeStep +
           " helps";
}
