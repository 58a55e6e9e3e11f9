#include "measure/Equilibrium.h"

#include "measure/NumberFormat.h"

#include <cmath>

bool OutOfEquilibrium(Real meanKinetic, Real meanPotential, Real initialEnergy) {
    return std::fabs((meanKinetic + meanPotential) - initialEnergy) >
           std::fabs(initialEnergy * 1.0);
}

std::string EquilibriumDetail(Real meanKinetic, Real meanPotential, Real initialEnergy,
                              char separator) {
    const Real E = meanKinetic + meanPotential;
    const auto f = [separator](double v) { return FormatGeneral4(v, separator); };
    return "Mean total energy of the run E = " + f(E) +
           ", initial energy E0 = " + f(initialEnergy) +
           ". The run counts as out of equilibrium when |E - E0| > |E0|: here |E - E0| = " +
           f(std::fabs(E - initialEnergy)) + " and |E0| = " + f(std::fabs(initialEnergy)) + ".";
}
