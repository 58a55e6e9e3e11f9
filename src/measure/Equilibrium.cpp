#include "measure/Equilibrium.h"

#include <cmath>

bool OutOfEquilibrium(Real meanKinetic, Real meanPotential, Real initialEnergy) {
    return std::fabs((meanKinetic + meanPotential) - initialEnergy) >
           std::fabs(initialEnergy * 1.0);
}
