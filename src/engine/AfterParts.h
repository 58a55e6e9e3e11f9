#pragma once

#include "engine/ListedPassParts.h"

#include <algorithm>

namespace listed {

// After the parts: the waiting pairs' exchanges in pair order; then the held particles'
// accelerations made again in the pair loop's order (without the exchanged pairs), their
// kicks; then the groups that need it summed again.
class AfterParts {
  public:
    AfterParts(const Pass& pass, ListedPassScratch& scratch, int parts)
        : p_(pass), s_(scratch), parts_(parts) {}
    void Run(PressureTerms& terms);

  private:
    void Exchanges(PressureTerms& terms);
    bool Exchanged(int place) const {
        return std::binary_search(
            exchanged_.begin(), exchanged_.end(), Exchange{place, 0},
            [](const Exchange& a, const Exchange& b) { return a.first < b.first; });
    }
    void Particle(int k, std::vector<int>& places);
    void PairSums(int g);
    void TermSums(int g);

    const Pass& p_;
    ListedPassScratch& s_;
    int parts_;
    std::vector<Exchange> exchanged_;
};

} // namespace listed
