#pragma once

#include "engine/ListedPassParts.h"

namespace listed {

// One part of the pass: the rows (particles) from .. to - 1 and their pairs, in order.
class PartRun {
  public:
    PartRun(const Pass& pass, int part, int from, int to, Real potential, std::vector<int>* waiting,
            std::vector<Exchange>* exchanged)
        : p_(pass), part_(part), from_(from), to_(to), waiting_(waiting), exchanged_(exchanged) {
        rows_.potential = potential;
    }

    // Runs the part; false when it met a pair at distance 0 that takes a force (then it
    // stopped there, with the pair loop's state up to that pair on one part).
    bool Run();
    // The potential chained in pair order (where the sums are not by groups).
    Real Potential() const { return rows_.potential; }
    const PressureTerms& Terms() const { return terms_; }

  private:
    template <bool Several, bool Grouped> bool Scatter(int place, int m);
    template <bool Several> bool RunSparse();
    void Finish(int from, int to);
    bool FlaggedPair(int place, int q, int i, int j);
    void StartRow(Rows& r, int i) const;
    void FinishRow(Rows& r) const;
    void KickRow(int i, Real ax, Real ay, Real& kinetic, Real& virial,
                 unsigned char& groupFlag) const;
    void FlushGroup(Rows& r) const;

    void TakeCrossings();

    const Pass& p_;
    int part_, from_, to_;
    std::vector<int>* waiting_;
    std::vector<Exchange>* exchanged_;
    PressureTerms terms_;
    Rows rows_;
    Block b_;
};

} // namespace listed
