/*
 * Turns the sums gathered over a run into averages, pressures and ratios, and these into text.
 * ComputeResults comes first: it overwrites the caller's sums with means, and
 * ComputeMechanicalPressure then needs the mean kinetic energy and the temperature it left behind.
 * The error of the pressure arrives ready-made in a MeanError; its standing travels along in
 * MechanicalPressure and selects the wording of the notes. The text functions change nothing and
 * build on one another, from the short note up to the full line for the student.
 */
#include "measure/Results.h"

#include "measure/NumberFormat.h"

#include <algorithm>
#include <cmath>

// Call it once per run, because the sums are divided in place: a KineticSum of 2000 over 100 steps
// becomes 20, and a second call would make it 0.2.
RunResults ComputeResults(int ParticleCount, int StepCount, Real& VirialSum, Real BoxWidth,
                          Real BoxHeight, Real Time, Real& KineticSum, Real& PotentialSum,
                          const Real& FluxX, const Real& FluxY, Real& SumDisplacementSq,
                          Real& SumVelocityCorrelation, Real& PressureFlux, Real& PressureVirial,
                          Real& EnergyPerParticle, Real& Temperature, Real TimeStep, Real Density) {
    // As Real, the counts give fractional quotients, and the product S * N cannot overflow an int.
    const Real N = ParticleCount;
    const Real S = StepCount;
    const Real Lx = BoxWidth;
    const Real Ly = BoxHeight;
    // Both means must be in place before the energy, temperature and virial pressure are taken
    // from them. With a mean kinetic energy of 20 and 10 particles, Temperature is 2.
    KineticSum = KineticSum / S;
    PotentialSum = PotentialSum / S;
    EnergyPerParticle = (KineticSum + PotentialSum) / N;
    Temperature = KineticSum / N;
    // The divisor is the run's own duration, TimeStep * S; Time is just passed through to the
    // results.
    PressureFlux = (FluxX / (2 * Lx) + FluxY / (2 * Ly)) / (TimeStep * S);
    // KineticSum is a mean by now, but VirialSum is still the raw sum and so carries S in its
    // divisor. Averaging VirialSum earlier would divide it by S twice.
    PressureVirial = KineticSum / (Lx * Ly) + 0.5 * VirialSum / (Lx * Ly * S);
    SumDisplacementSq = SumDisplacementSq / N;
    SumVelocityCorrelation = SumVelocityCorrelation / N;
    VirialSum = VirialSum / (S * N);
    // Compares the average of the two pressures with Density * Temperature: pressures 2.2 and 1.8
    // at density 0.5 and temperature 2 give 4 / 2 - 1 = 1.
    const Real compressibilityRatio =
        (PressureFlux + PressureVirial) / (2 * Density * Temperature) - 1;
    const Real virialRatio = VirialSum / (2 * Temperature);
    // The values must follow the member order of RunResults. The members after Mechanical keep
    // their not-a-number defaults until a caller such as StateResults fills them.
    return {Time,           Temperature,         EnergyPerParticle,      PressureFlux,
            PressureVirial, SumDisplacementSq,   SumVelocityCorrelation, compressibilityRatio,
            virialRatio,    MechanicalPressure{}};
}

MechanicalPressure ComputeMechanicalPressure(int ParticleCount, int StepCount, Real meanKinetic,
                                             Real PairVirialSum, Real CollisionSum, Real BoxWidth,
                                             Real BoxHeight, Real TimeStep, Real Temperature,
                                             const MeanError& error) {
    const Real S = StepCount;
    const Real area = BoxWidth * BoxHeight;
    MechanicalPressure p;
    // CollisionSum is divided by the time step as well, PairVirialSum by the steps alone. With K =
    // 20, area 100, W = 400, C = 2, 100 steps and dt = 0.01 this is 0.2 + (4 + 2) / 200 = 0.23.
    p.Pressure =
        meanKinetic / area + (PairVirialSum / S + CollisionSum / (S * TimeStep)) / (2 * area);
    p.StandardError = error.StandardError;
    p.CorrelationSteps = error.CorrelationSteps;
    p.Standing = error.Standing;
    p.StepsNeeded = error.StepsNeeded;
    p.Source = error.Source;
    // Taken from the box itself, not from the density typed, so this factor can differ from
    // CompressibilityRatio + 1.
    p.Density = ParticleCount / area;
    p.CompressibilityFactor = p.Pressure / (p.Density * Temperature);
    return p;
}

// The standing is tested before StepsNeeded, since a drifting run has its StepsNeeded set to 0 and
// would otherwise read as too short.
std::string ShortRunNote(const MechanicalPressure& p) {
    if (p.Standing == ErrorStanding::Settling) {
        return "still settling: no error until the fluid is stationary";
    }
    if (p.Standing == ErrorStanding::Drifting) {
        return "the energy drifts: no error";
    }
    if (p.StepsNeeded <= 0) {
        return "run too short for an error";
    }
    return "run too short: at least " + std::to_string(p.StepsNeeded) + " steps for an error";
}

std::string StandingNote(const MechanicalPressure& p) {
    switch (p.Standing) {
    case ErrorStanding::Reliable:
        return "";
    case ErrorStanding::Provisional:
        return "The error is provisional: neither this run nor the trajectory since Initial "
               "Configuration is yet about 500 correlation times of the pressure long. Run "
               "longer, or repeat runs and compare their means.";
    case ErrorStanding::Settling:
        return "No error: the fluid is not yet stationary (the first run after Initial "
               "Configuration measures a lattice melting; or the run's two halves, or the run "
               "and the trajectory before it, differ by many errors). Run on until it settles, "
               "then measure.";
    case ErrorStanding::Drifting:
        return "No error: the energy drifts, and the pressure with it (a large time step or "
               "hard-core radius loses or gains energy steadily); its mean depends on how long "
               "you run. Use a smaller time step or radius.";
    // Leaves the switch because this text depends on StepsNeeded; an unknown count (0) simply
    // drops the "at least" clause.
    case ErrorStanding::TooShort:
        break;
    }
    const std::string needed =
        p.StepsNeeded > 0 ? "at least " + std::to_string(p.StepsNeeded) + " steps, " : "";
    return "No error: the run is too short (an error needs " + needed +
           "about 15 correlation times of the pressure).";
}

// Ask for it just where there is no error: a reliable or provisional standing would also get the
// "too short" label.
std::string NoErrorLabel(const MechanicalPressure& p) {
    switch (p.Standing) {
    case ErrorStanding::Settling:
        return "still settling, no error";
    case ErrorStanding::Drifting:
        return "the energy drifts, no error";
    default:
        break;
    }
    return "run too short for an error";
}

std::string SourceNote(const MechanicalPressure& p) {
    switch (p.Source) {
    case ErrorSource::Run:
        return "The error is from this run's own correlations.";
    case ErrorSource::Trajectory:
        return "The error is from the correlations of the whole trajectory since Initial "
               "Configuration (or the loaded state), which last longer than this run alone "
               "shows.";
    case ErrorSource::None:
        break;
    }
    return "";
}

std::string PressureWithError(const MechanicalPressure& p, char separator) {
    const auto f = [separator](double v) { return FormatGeneral4(v, separator); };
    // The missing error decides here, not the standing; the reason then takes the place of the ±
    // part.
    if (std::isnan(p.StandardError)) {
        return f(p.Pressure) + " (" + ShortRunNote(p) + ")";
    }
    const std::string text = f(p.Pressure) + " ± " + f(p.StandardError);
    return p.Standing == ErrorStanding::Provisional ? text + " (provisional)" : text;
}

std::string MechanicalPressureText(const MechanicalPressure& p, char separator) {
    const auto f = [separator](double v) { return FormatGeneral4(v, separator); };
    const std::string line = "This run's fluid pressure P = " + PressureWithError(p, separator) +
                             ", P/(nT) = " + f(p.CompressibilityFactor) +
                             " with n = N/A = " + f(p.Density) + ".";
    // A missing error is already explained inside PressureWithError, so the long note is added for
    // a provisional one alone.
    return p.Standing == ErrorStanding::Provisional ? line + " " + StandingNote(p) : line;
}

// Callers find each text by its position, so this order is fixed.
ResultTexts FormatResults(const RunResults& r, char decimalSeparator) {
    const char sep = decimalSeparator;
    return {FormatGeneral4(r.TotalTime, sep),           FormatGeneral4(r.Temperature, sep),
            FormatGeneral4(r.EnergyPerParticle, sep),   FormatGeneral4(r.PressureFlux, sep),
            FormatGeneral4(r.PressureVirial, sep),      FormatGeneral4(r.DisplacementSq, sep),
            FormatGeneral4(r.VelocityCorrelation, sep), FormatGeneral4(r.CompressibilityRatio, sep),
            FormatGeneral4(r.VirialRatio, sep)};
}

ResultTexts ShowResults(int ParticleCount, int StepCount, Real& VirialSum, Real BoxWidth,
                        Real BoxHeight, Real Time, Real& KineticSum, Real& PotentialSum,
                        const Real& FluxX, const Real& FluxY, Real& SumDisplacementSq,
                        Real& SumVelocityCorrelation, Real& PressureFlux, Real& PressureVirial,
                        Real& EnergyPerParticle, Real& Temperature, Real TimeStep, Real Density,
                        char decimalSeparator) {
    return FormatResults(ComputeResults(ParticleCount, StepCount, VirialSum, BoxWidth, BoxHeight,
                                        Time, KineticSum, PotentialSum, FluxX, FluxY,
                                        SumDisplacementSq, SumVelocityCorrelation, PressureFlux,
                                        PressureVirial, EnergyPerParticle, Temperature, TimeStep,
                                        Density),
                         decimalSeparator);
}
