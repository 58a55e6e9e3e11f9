#pragma once

#include "engine/Real.h"

#include <string>

// True when the mean total energy of a run has drifted from the configuration's energy by
// more than the configuration's energy itself (a drift equal to the bound passes).
bool OutOfEquilibrium(Real meanKinetic, Real meanPotential, Real initialEnergy);

// The numbers behind that verdict, for the student: the run's mean total energy E, the
// configuration's energy E0 and the test |E - E0| > |E0|, in the 4-digit general format.
std::string EquilibriumDetail(Real meanKinetic, Real meanPotential, Real initialEnergy,
                              char decimalSeparator);
