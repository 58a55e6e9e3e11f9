#pragma once

#include "engine/Real.h"
#include "engine/UninitVector.h"

#include <vector>

// What the gathering pass keeps between steps: the pairs of each particle as the
// second of its pair (for which build), each pair's quantities, and the pairs inside the
// hard core.
struct GatherScratch {
    int build = -1;
    std::vector<int> incomingFirst;
    UninitVector<int> incoming;
    UninitVector<Real> fxy, uw; // force products; potential and virial
    std::vector<int> core;
};
