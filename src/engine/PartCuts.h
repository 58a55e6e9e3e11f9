#pragma once

#include <vector>

// Where the parts of a threaded pass begin: part t takes the sum groups cuts[t] to
// cuts[t + 1] - 1. Any cut into whole groups gives the same bits; the cut only decides how
// long each thread works.
struct PartCuts {
    std::vector<int> cuts;       // parts + 1 group indices, from 0 to the number of groups
    std::vector<double> seconds; // each part's time in the pass since the cuts were made

    int Parts() const { return cuts.empty() ? 0 : static_cast<int>(cuts.size()) - 1; }
    // Cuts `groups` groups into `parts` parts again: each part's share follows how fast its
    // thread went through its groups since the last cut (half of it: a thread's speed
    // changes), evenly where no time was measured; then the times start again.
    void Recut(int groups, int parts);
};
