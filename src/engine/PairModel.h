#pragma once

#include "engine/Real.h"

// Lennard-Jones force factor f (force on the first particle is f * (dx, dy)) and pair
// potential u at centre distance r. r = 0 is reported as a division by zero.
void PairForce(Real r, Real& f, Real& u);

// Folds a separation into the nearest periodic image, once per component; a component of
// exactly half the box length is left as it is.
void MinimumImage(Real& dx, Real& dy, int BoxWidth, int BoxHeight);

// The cut-off distance of the pair interaction.
inline constexpr Real CutOffDistance = 2.0;
