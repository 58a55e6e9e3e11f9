#pragma once

#include "engine/CellBuild.h"
#include "engine/ListedPairs.h"
#include "engine/PairOwners.h"
#include "engine/ParticleArray.h"
#include "engine/RebuildDecision.h"
#include "engine/ScanBuild.h"

#include <vector>

// The pairs (i < j) that can interact: those closer than the reach plus a skin at the last
// build, kept while no particle has moved further than half the skin since. Visiting only
// these pairs, in ascending i then j, performs the same operations in the same order as
// visiting every pair, since the pairs left out do nothing. When to build is the
// RebuildDecision's; how, the builders' (ScanBuild, CellBuild); PairOwners indexes the pairs
// by their first particle.
class NeighbourList {
  public:
    // Makes the list serve these positions, rebuilding it when needed (with `threads`
    // threads). Where no list of near pairs can serve (a box narrower than three widths of
    // reach + skin, or a position outside the box, whose separations fold differently), a
    // system of up to EveryPairUpTo particles lists every pair; a larger one gets false.
    bool Update(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth, int BoxHeight,
                Real reach, int threads = 1);
    // Update for positions that are all inside the box, where the caller has compared them
    // with BuiltX() and BuiltY() (when MadeFor this system): `far` when one has moved
    // MoveLimit() or more (folded to the nearest image).
    bool UpdateMoved(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                     int BoxHeight, Real reach, int threads, bool far);
    // Whether the list was built for this system (then BuiltX and BuiltY hold N positions,
    // in single precision).
    bool MadeFor(int N, int BoxWidth, int BoxHeight, Real reach) const {
        return !everyPair_ && decision_.BuiltFor(N, BoxWidth, BoxHeight, reach);
    }
    const float* BuiltX() const { return decision_.BuiltX().data(); }
    const float* BuiltY() const { return decision_.BuiltY().data(); }
    // How far a particle may move from its BuiltX(), BuiltY().
    Real MoveLimit() const { return decision_.MoveLimit(); }

    // The partners j > i of particle i are Partners()[First(i) .. First(i + 1) - 1].
    int First(int i) const { return pairs_.First(i); }
    const int* Partners() const { return pairs_.partners.data(); }
    int PairCount() const { return pairs_.First(decision_.Particles() + 1); }
    // The particle i of the pair (i, j) at place p of the list (by bisection).
    int Owner(int p) const { return OwnerOf(pairs_, decision_.Particles(), p); }
    // The particle i of each pair, by place, for a list of fewer than two pairs per particle
    // (null for others): a sparse system's pairs are walked without the rows.
    const int* Owners() const { return owners_.Owners(); }
    // Whether the last build sorted the particles into cells (then IncomingPlaces serves).
    bool ByCells() const { return byCells_; }
    // The places of the pairs (i, k), i < k, of particle k in ascending i (ByCells()).
    void IncomingPlaces(int k, std::vector<int>& places) const {
        ::IncomingPlaces(cells_.Grid(), pairs_, k, places);
    }

    // How many times the list was built, and how many of those builds sorted the particles
    // into cells (for tests and tuning).
    int Builds() const { return builds_; }
    int CellBuilds() const { return cellBuilds_; }
    // Whether the list holds every pair (for tests).
    bool EveryPair() const { return everyPair_; }

    // About how many pairs a force pass of N evenly spread particles in this box visits with
    // this reach (RebuildDecision::PairsPerStep).
    static double PairsPerStep(int N, int BoxWidth, int BoxHeight, Real reach) {
        return RebuildDecision::PairsPerStep(N, BoxWidth, BoxHeight, reach);
    }
    // From this many particles on, a build sorts the particles into cells of the list's width
    // and looks only at the neighbouring cells (a cost linear in N); below, it looks at every
    // later particle, which is faster for the window's systems.
    static constexpr int CellsFrom = 256;
    // The largest system whose every pair is listed where no list of near pairs can serve.
    static constexpr int EveryPairUpTo = 1024;

  private:
    // Acts on a verdict of the decision.
    bool Act(RebuildDecision::Verdict verdict, const ParticleArray& X, const ParticleArray& Y,
             int N, int BoxWidth, int BoxHeight, Real reach, int threads);
    // A list of near pairs for these positions, by scan or from cells.
    void Build(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth, int BoxHeight,
               Real reach, int threads);
    // A list of every pair i < j.
    void BuildEveryPair(int N);

    RebuildDecision decision_;
    ListedPairs pairs_;
    PairOwners owners_;
    ScanBuilder scan_;
    CellBuilder cells_;
    int builds_ = 0;
    int cellBuilds_ = 0;
    bool everyPair_ = false;
    bool byCells_ = false;
};
