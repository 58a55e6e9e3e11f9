#pragma once

#include "engine/Real.h"

// True when the mean total energy of a run has drifted from the configuration's energy by
// more than the configuration's energy itself (a drift equal to the bound passes).
bool OutOfEquilibrium(Real meanKinetic, Real meanPotential, Real initialEnergy);
