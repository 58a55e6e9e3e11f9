#pragma once

#include "engine/Real.h"

#include <string>

// What a run out of equilibrium is told, in every face.
inline constexpr const char* NotInEquilibriumMessage =
    "System is not in equilibrium!Please reinitialize the system!";

// The drift a run's mean total energy E may have from the configuration's energy E0:
// |E0|, or the configuration's kinetic energy K0 where that is larger. |E0| alone vanishes
// where E0 crosses 0, an ordinary state of every dense system; wherever |E0| >= K0 the
// bound is |E0| exactly.
Real EquilibriumBound(Real initialEnergy, Real initialKinetic);

// True when the mean total energy of a run has drifted from the configuration's energy by
// more than EquilibriumBound (a drift equal to the bound passes).
bool OutOfEquilibrium(Real meanKinetic, Real meanPotential, Real initialEnergy,
                      Real initialKinetic);

// The numbers behind that verdict, for the student: the run's mean total energy E, the
// configuration's energy E0 and kinetic energy K0, and the test |E - E0| > max(|E0|, K0)
// with the bound it used, in the 4-digit general format.
std::string EquilibriumDetail(Real meanKinetic, Real meanPotential, Real initialEnergy,
                              Real initialKinetic, char decimalSeparator);
