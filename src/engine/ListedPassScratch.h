#pragma once

#include "engine/PartCuts.h"
#include "engine/Real.h"
#include "engine/UninitVector.h"

#include <utility>
#include <vector>

// What the listed pass keeps between steps: one mark per particle (for which build
// and division into parts the marks of particles with pairs from an earlier part were made);
// four sums and a flag per group of particles; and each part's pairs whose exchange waits
// and pairs exchanged (place and impulse term).
struct ListedPassScratch {
    std::vector<unsigned char> marks;
    // Each particle k's acceleration so far, x and y at 2k and 2k + 1 (slots 0 and 1 unused,
    // so that loops indexed from 1 start inside the buffer).
    UninitVector<Real> sums;
    bool sumsZero = false; // every particle's sums are 0 (the last pass ended and read them)
    int build = -1;
    int parts = 0;
    PartCuts cuts; // where the parts begin, made again at each build from the parts' times
    std::vector<Real> groupSums;
    std::vector<unsigned char> groupFlags;
    std::vector<std::vector<int>> waiting;
    std::vector<std::vector<std::pair<int, Real>>> exchanged;
    // Each part's pairs (i, j) whose j is in a later part, in order (for this build): i and
    // the pair's place in the list.
    struct Crossing {
        int i, place;
    };
    std::vector<std::vector<Crossing>> crossing;
    // For parts u < t, at [u * parts + t]: the places in crossing[u] of the pairs whose j is
    // in part t, in order.
    std::vector<std::vector<int>> reaching;
    long long waited = 0; // pairs whose exchange waited for the parts, ever (for tests)
};
