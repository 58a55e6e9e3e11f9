#pragma once

#include <vector>

// Where the parts of a threaded pass begin: part t takes the sum groups cuts[t] to
// cuts[t + 1] - 1. Any cut into whole groups gives the same bits; the cut only decides how
// long each thread works.
struct PartCuts {
    std::vector<int> cuts;       // parts + 1 group indices, from 0 to the number of groups
    std::vector<double> seconds; // each part's time in the pass since the cuts were made

    int Parts() const { return cuts.empty() ? 0 : static_cast<int>(cuts.size()) - 1; }
    // Cuts `groups` groups into `parts` parts again: each cut moves halfway towards where
    // every part would have taken as long at its thread's speed since the last cut (evenly
    // where no time was measured); then the times start again. Steady speeds settle it.
    void Recut(int groups, int parts);
};
