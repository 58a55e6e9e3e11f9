#pragma once

// What the listed pass's pieces share: the marks and flags of particles and groups, a block
// of pairs, the products of one pair, the pass's shared inputs, and a part's running rows.
// Used by ListedPass.cpp, PartRun.cpp, AfterParts.cpp and CrossingPairs.cpp only.

#include "engine/ListedPass.h"
#include "engine/ListedPassScratch.h"
#include "engine/PairBlock.h"
#include "engine/PairModel.h"

#include <cmath>
#include <utility>
#include <vector>

namespace listed {

// Marks of a particle: it has a pair from an earlier part (its pairs' exchanges wait), or it
// is held this step (the same, and its acceleration is made again after the parts).
constexpr unsigned char FromEarlierPart = 1;
constexpr unsigned char Held = 2;

// Flags of a group: a waiting pair of its rows was exchanged (its pair sums are made again);
// its kinetic and virial sums are made again.
constexpr unsigned char PairSumsAgain = 1;
constexpr unsigned char TermSumsAgain = 2;

// The four sums of a group g at groupSums[4 g + ...]: potential, pair virial, kinetic and
// virial.
enum GroupSum { SumU = 0, SumW = 1, SumK = 2, SumV = 3 };

// An exchanged pair: its place in the list and its impulse term.
using Exchange = std::pair<int, Real>;

struct Block {
    alignas(64) Real dx[BlockPairs];
    alignas(64) Real dy[BlockPairs];
    alignas(64) Real fxy[2 * BlockPairs]; // x and y force products side by side
    alignas(64) Real uw[2 * BlockPairs];  // potential and virial side by side
    alignas(64) unsigned char flag[BlockPairs];
};

// The force products of the pair (i, j) alone, as BlockQuantities makes them; returns the
// pair's distance.
inline Real PairProducts(const Real* x, const Real* y, int i, int j, int BoxWidth, int BoxHeight,
                         Real& fx, Real& fy, Real& u, Real& w) {
    Real dx = x[i] - x[j], dy = y[i] - y[j];
    MinimumImage(dx, dy, BoxWidth, BoxHeight);
    const Real r = std::sqrt(dx * dx + dy * dy);
    Real f = 0, pu = 0;
    PairForceUnchecked(r, f, pu);
    const bool inside = r < CutOffDistance;
    fx = inside ? f * dx : 0.0;
    fy = inside ? f * dy : 0.0;
    u = inside ? pu : 0.0;
    w = inside ? PairVirial(f, dx, dy) : 0.0;
    return r;
}

// What the pass shares among its parts. Particle arrays are indexed from 1 (element k at
// pointer[k]).
struct Pass {
    const NeighbourList& list;
    const int* partners;
    const Real* x;
    const Real* y;
    Real* ax;
    Real* ay;
    Real* acc; // the pairs' sums so far of each particle's acceleration, x and y side by side
    bool sumsZeroed;
    Real* vx;
    Real* vy;
    int N, width, height;
    Real radius;
    bool grouped; // sums by groups (else the potential is one chain in pair order)
    KickRequest kick;
    unsigned char* marks;                                                  // null on one part
    const std::vector<std::vector<ListedPassScratch::Crossing>>* crossing; // or null
    const std::vector<std::vector<int>>* reaching;                         // or null
    int parts;
    Real* groupSums;
    unsigned char* groupFlags;
};

// The state of a part's pass between pairs: the row (particle) under way, its acceleration
// and sums so far, and its group's. A local of the pair loop, so that it stays in registers.
struct Rows {
    int i = 0;
    int rowEnd = 0;   // the place after the row's last pair
    int groupEnd = 0; // the first particle of the next group
    Real axi = 0, ayi = 0, rowU = 0, rowW = 0, potential = 0;
    Real groupU = 0, groupW = 0, groupK = 0, groupV = 0;
    unsigned char groupFlag = 0;
};

} // namespace listed
