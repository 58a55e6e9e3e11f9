/*
 * Decides whether a run's mean total energy has drifted too far from its starting energy, and
 * words that verdict with its figures. The test and the text both take their threshold from
 * EquilibriumBound, so the explanation quotes the bound that decided.
 */
#include "measure/Equilibrium.h"

#include "measure/NumberFormat.h"

#include <cmath>

Real EquilibriumBound(Real initialEnergy, Real initialKinetic) {
    // The factor 1.0 leaves |E0| as it is; EquilibriumDetail relies on that when it compares the
    // bound with |E0|.
    const Real specified = std::fabs(initialEnergy * 1.0);
    return specified >= initialKinetic ? specified : initialKinetic;
}

bool OutOfEquilibrium(Real meanKinetic, Real meanPotential, Real initialEnergy,
                      Real initialKinetic) {
    // With E0 = -2 and K0 = 50 the bound is 50, so a mean energy of 40, a drift of 42, still
    // passes.
    return std::fabs((meanKinetic + meanPotential) - initialEnergy) >
           EquilibriumBound(initialEnergy, initialKinetic);
}

std::string EquilibriumDetail(Real meanKinetic, Real meanPotential, Real initialEnergy,
                              Real initialKinetic, char separator) {
    const Real E = meanKinetic + meanPotential;
    const Real bound = EquilibriumBound(initialEnergy, initialKinetic);
    // The bound is a copy of one of the two values, so an exact comparison tells which one won; a
    // tie is reported as |E0|.
    const bool kineticBound = bound != std::fabs(initialEnergy);
    const auto f = [separator](double v) { return FormatGeneral4(v, separator); };
    return "Mean total energy of the run E = " + f(E) +
           ", initial energy E0 = " + f(initialEnergy) +
           ", initial kinetic energy K0 = " + f(initialKinetic) +
           ". The run counts as out of equilibrium when |E - E0| > max(|E0|, K0): here |E - E0| "
           "= " +
           f(std::fabs(E - initialEnergy)) + " and the bound is " +
           (kineticBound ? "K0 = " : "|E0| = ") + f(bound) +
           (kineticBound ? " (|E0| is smaller, as it is wherever E0 is near 0)." : ".");
}
