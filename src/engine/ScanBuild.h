#pragma once

#include "engine/ListedPairs.h"

#include <vector>

// The builds of a list that look at every later particle, for systems too small for cells to
// pay: the scan that keeps the near ones, and every pair (where no list of near pairs can
// serve).
class ScanBuilder {
  public:
    // Lists into `pairs` the partners closer than sqrt(bound) (single precision, folded) of
    // particles 1..N at nearX[k - 1], nearY[k - 1], which end in MarkBlock zeros or more.
    void Build(const float* nearX, const float* nearY, int N, int BoxWidth, int BoxHeight,
               float bound, ListedPairs& pairs);
    // Candidates are looked at this many at a time.
    static constexpr int MarkBlock = 32;

  private:
    // Which candidates of a particle are close to it, in whole blocks.
    std::vector<unsigned char> mark_;
};

// Lists every pair i < j of N particles into `pairs`.
void ListEveryPair(int N, ListedPairs& pairs);
