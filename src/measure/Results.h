#pragma once

#include "engine/Real.h"
#include "measure/MeanError.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

// The fluid's mechanical pressure over a run, beside the nine results: the virial pressure
// of this model, hard-core exchanges included, P = K/A + (W/S + C/(S dt)) / (2A) with K the
// mean kinetic energy per step, W and C the run's pair-virial and exchange sums, A = Lx Ly;
// the standard error of that mean from the per-step values (measure/MeanError) and how far
// it can be trusted; the actual density
// n = N/A; and the compressibility factor P/(nT) with that density.
struct MechanicalPressure {
    static constexpr Real None = std::numeric_limits<Real>::quiet_NaN();
    Real Pressure = None;
    Real StandardError = None;
    Real Density = None;
    Real CompressibilityFactor = None;
    // Steps per independent value of the pressure, g = 1 + 2 sum rho (a lower bound where
    // the run is too short for an error).
    Real CorrelationSteps = None;
    ErrorStanding Standing = ErrorStanding::TooShort;
    // Where too short: the steps an error needs, as far as the run can tell (0: unknown).
    long long StepsNeeded = 0;
    ErrorSource Source = ErrorSource::None;
};

MechanicalPressure ComputeMechanicalPressure(int ParticleCount, int StepCount, Real meanKinetic,
                                             Real PairVirialSum, Real CollisionSum, Real BoxWidth,
                                             Real BoxHeight, Real TimeStep, Real Temperature,
                                             const MeanError& error);

// The nine results of a run, in the order of the output fields, and the mechanical
// pressure (shown in none of them).
struct RunResults {
    Real TotalTime;
    Real Temperature;
    Real EnergyPerParticle;
    Real PressureFlux;
    Real PressureVirial;
    Real DisplacementSq;       // R2(t-tm)
    Real VelocityCorrelation;  // Z
    Real CompressibilityRatio; // P/nT-1
    Real VirialRatio;          // Virial/2T
    MechanicalPressure Mechanical;
    // Hard-core exchanges per particle per unit time over the run.
    Real ExchangeRate = std::numeric_limits<Real>::quiet_NaN();
    // The energy watch: the total energy's change from the run's first step to its last,
    // per particle and as a fraction of the kinetic energy, max(K0, <K>): the
    // configuration's, or the run's mean where that is larger.
    Real EnergyChange = std::numeric_limits<Real>::quiet_NaN();
    Real EnergyChangeRelative = std::numeric_limits<Real>::quiet_NaN();
    // The trend of the total energy per particle per unit time: the slope of the
    // least-squares line through the run's per-step values.
    Real EnergyDriftRate = std::numeric_limits<Real>::quiet_NaN();
    // True when the energy moved by more than EnergyWatchLimit of max(K0, <K>) over the run.
    bool EnergyMoved() const { return std::abs(EnergyChangeRelative) > EnergyWatchLimit; }
    static constexpr Real EnergyWatchLimit = 0.05;
};

// The nine output texts of a run, in the order of the output fields: Total Time,
// Temperature, Energy, Pflux, Pvirial, R2(t-tm), Z, P/nT-1, Virial/2T.
using ResultTexts = std::array<std::string, 9>;

// Closes a run: turns the sums into averages in place (kinetic and potential per step,
// virial per step and particle, displacement and velocity correlation per particle),
// derives the four results and the two ratios with the run's TimeStep and the Density
// typed, and returns the nine texts. A zero divisor does not stop it: the affected
// values become infinite or not-a-number and show as "INF", "-INF" or "NAN".
ResultTexts ShowResults(int ParticleCount, int StepCount, Real& VirialSum, Real BoxWidth,
                        Real BoxHeight, Real Time, Real& KineticSum, Real& PotentialSum,
                        const Real& FluxX, const Real& FluxY, Real& SumDisplacementSq,
                        Real& SumVelocityCorrelation, Real& PressureFlux, Real& PressureVirial,
                        Real& EnergyPerParticle, Real& Temperature, Real TimeStep, Real Density,
                        char decimalSeparator);

// The computing half of ShowResults: the same averages in place and the same results, as
// numbers.
RunResults ComputeResults(int ParticleCount, int StepCount, Real& VirialSum, Real BoxWidth,
                          Real BoxHeight, Real Time, Real& KineticSum, Real& PotentialSum,
                          const Real& FluxX, const Real& FluxY, Real& SumDisplacementSq,
                          Real& SumVelocityCorrelation, Real& PressureFlux, Real& PressureVirial,
                          Real& EnergyPerParticle, Real& Temperature, Real TimeStep, Real Density);

// Why a run has no standard error of its pressure: "run too short: at least k steps for an
// error", "still settling: ..." or "the energy drifts: no error".
std::string ShortRunNote(const MechanicalPressure& p);
// The same in a few words for a table's cell: "run too short for an error", "still
// settling, no error", "the energy drifts, no error".
std::string NoErrorLabel(const MechanicalPressure& p);
// Whose correlations the error was made with, in a sentence ("" where there is no error).
std::string SourceNote(const MechanicalPressure& p);
// What the error's standing means for the student, in a sentence or two ("" where
// reliable).
std::string StandingNote(const MechanicalPressure& p);
// "7.528 ± 0.026", "7.528 ± 0.026 (provisional)", or "7.528 (run too short: ...)", 4 digits.
std::string PressureWithError(const MechanicalPressure& p, char decimalSeparator);

// A line on the run's mechanical pressure for the student, in the general 4-digit format:
// "This run's fluid pressure P = 7.528 ± 0.026, P/(nT) = 7.274 with n = N/A = 0.8681.",
// and what a provisional error means.
std::string MechanicalPressureText(const MechanicalPressure& p, char decimalSeparator);

// The nine texts of the results, in the general 4-digit format.
ResultTexts FormatResults(const RunResults& results, char decimalSeparator);
