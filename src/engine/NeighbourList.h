#pragma once

#include "engine/CellGrid.h"
#include "engine/GatherScratch.h"
#include "engine/ListedPassScratch.h"
#include "engine/ParticleArray.h"
#include "engine/UninitVector.h"

#include <algorithm>
#include <utility>
#include <vector>

// The pairs (i < j) that can interact: those closer than the reach plus a skin at the last
// build, kept while no particle has moved further than half the skin since. Visiting only
// these pairs, in ascending i then j, performs the same operations in the same order as
// visiting every pair, since the pairs left out do nothing.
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
        return !everyPair_ && N == n_ && BoxWidth == width_ && BoxHeight == height_ &&
               reach == reach_;
    }
    const float* BuiltX() const { return nearX_.data(); }
    const float* BuiltY() const { return nearY_.data(); }
    // How far a particle may move from its BuiltX(), BuiltY() (less than half the skin, by
    // more than those positions' rounding to single precision).
    Real MoveLimit() const { return moveLimit_; }

    // The partners j > i of particle i are Partners()[First(i) .. First(i + 1) - 1].
    int First(int i) const { return first_[static_cast<std::size_t>(i)]; }
    const int* Partners() const { return partners_.data(); }
    // The particle i of the pair (i, j) at place p of the list (found by bisection: for the
    // rare pair that needs it).
    int Owner(int p) const {
        return static_cast<int>(std::upper_bound(first_.begin() + 1, first_.begin() + n_ + 1, p) -
                                first_.begin()) -
               1;
    }
    int PairCount() const { return first_[static_cast<std::size_t>(n_ + 1)]; }
    // The particle i of each pair, by place, for a list of fewer than two pairs per particle
    // (null for others): a sparse system's pairs are walked without the rows.
    const int* Owners() const { return hasOwners_ ? owners_.data() : nullptr; }
    // Whether the last build sorted the particles into cells (then IncomingPlaces serves).
    bool ByCells() const { return byCells_; }
    // The places of the pairs (i, k), i < k, of particle k in ascending i, found in the cells
    // of the last build around k's (for the few particles a pass takes up again; ByCells()).
    void IncomingPlaces(int k, std::vector<int>& places) const;

    // The force passes' buffers, kept with the list (they follow its builds).
    ListedPassScratch& Scratch() { return scratch_; }
    GatherScratch& Gathered() { return gathered_; }

    // How many times the list was built, and how many of those builds sorted the particles
    // into cells (for tests and tuning).
    int Builds() const { return builds_; }
    int CellBuilds() const { return cellBuilds_; }

    // The skin of a list for N particles in this box: thin where particles are dense (the
    // pairs cost the time), thicker where they are sparse (the builds do): SkinAtDense at
    // density 0.8, growing as 1 / sqrt(density) up to MaxSkin, and never below MinSkin (in
    // a warm dense fluid a thinner one is rebuilt so often that its builds cost more than
    // its pairs save).
    static Real SkinFor(int N, int BoxWidth, int BoxHeight);
    // About how many pairs a force pass of N evenly spread particles in this box visits with
    // this reach: those of its list, or every pair where no list of near pairs serves.
    static double PairsPerStep(int N, int BoxWidth, int BoxHeight, Real reach);
    static constexpr Real SkinAtDense = 0.2;
    static constexpr Real MinSkin = 0.3;
    static constexpr Real MaxSkin = 1.0;
    // Candidates of a build are looked at this many at a time.
    static constexpr int MarkBlock = 32;
    // From this many particles on, a build sorts the particles into cells of the list's width
    // and looks only at the neighbouring cells (a cost linear in N); below, it looks at every
    // later particle, which is faster for the window's systems.
    static constexpr int CellsFrom = 256;
    // The largest system whose every pair is listed where no list of near pairs can serve.
    static constexpr int EveryPairUpTo = 1024;
    // Whether the list holds every pair (for tests).
    bool EveryPair() const { return everyPair_; }

  private:
    // What the list can do for the positions at hand.
    enum class Verdict {
        Serves,     // the list holds every pair within reach
        Rebuild,    // a new list of near pairs will
        NoNearList, // no list of near pairs can serve (a box too small, a position outside)
    };
    Verdict Check(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                  int BoxHeight, Real reach, int threads) const;
    void Build(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth, int BoxHeight,
               Real reach, int threads);
    // Acts on a verdict of Check.
    bool Act(Verdict verdict, const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
             int BoxHeight, Real reach, int threads);
    // Lists the partners of every particle by looking at every later one.
    void BuildByScan(int N, int BoxWidth, int BoxHeight, float bound);
    // Lists them by looking in the 3 x 3 cells around each particle (columns x rows of cells).
    void BuildByCells(const Real* x, const Real* y, int N, int BoxWidth, int BoxHeight, float bound,
                      int columns, int rows, int threads);
    // Lists the partners of particles from .. to - 1 in `out`, their starts in first_ counted
    // from the start of `out`.
    void ListFromCells(int from, int to, int columns, int rows, int BoxWidth, int BoxHeight,
                       float bound, UninitVector<int>& out);
    // Lists every pair i < j.
    void BuildEveryPair(int N);
    // Fills owners_ for a sparse list (in `parts` parts).
    void ListOwners(int N, int parts);

    int n_ = -1;
    int width_ = 0;
    int height_ = 0;
    Real reach_ = 0;
    Real skin_ = MinSkin;
    Real moveLimit_ = 0;
    int builds_ = 0;
    int cellBuilds_ = 0;
    bool everyPair_ = false;
    bool byCells_ = false;
    int columns_ = 0;
    int rows_ = 0;
    // Positions at the last build in single precision, particle k at k - 1 (for finding the
    // pairs and for the move test), then zeros for a block beyond.
    std::vector<float> nearX_, nearY_;
    std::vector<int> first_{0, 0};
    // Grown at a build, never per step.
    UninitVector<int> partners_;
    UninitVector<int> owners_;
    bool hasOwners_ = false;
    ListedPassScratch scratch_;
    GatherScratch gathered_;
    // Scratch of a scan: which candidates of a particle are close to it, in whole blocks.
    std::vector<unsigned char> mark_;
    // The cells of the last cell build.
    CellGrid grid_;
    std::vector<UninitVector<int>> found_; // (the first part's go to partners_)
    double expectedPairs_ = 0;             // pairs a build expects, to reserve room
};
