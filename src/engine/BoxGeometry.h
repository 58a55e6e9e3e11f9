#pragma once

#include "engine/Real.h"

// Lattice rows and box sides for N particles at the given density, with the proportions of
// a view of ViewWidth x ViewHeight pixels. Each result is stored as soon as it is computed,
// so a fault in a later formula leaves the earlier results in place.
void ComputeBoxGeometry(int ParticleCount, Real Density, int ViewWidth, int ViewHeight,
                        int& RowCount, int& BoxWidth, int& BoxHeight);
