#pragma once

#include "engine/UninitVector.h"

#include <cstddef>
#include <vector>

// A neighbour list's pairs (i, j), i < j, by rows, as its builders write them: the partners j
// of particle i, ascending, at partners[first[i] .. first[i + 1] - 1], the rows in ascending
// i; first[N + 1] is the number of pairs.
struct ListedPairs {
    std::vector<int> first{0, 0};
    UninitVector<int> partners; // grown at a build, never per step
    int First(int i) const { return first[static_cast<std::size_t>(i)]; }
};
