/*
 * Keeps the list of near pairs usable as particles move, rebuilding it only when the rebuild
 * decision asks. Both update calls get a verdict and pass it to Act, which keeps the list, builds
 * near pairs by scan or cells, or lists every pair. The pairs, the decision's recorded particle
 * count and the every-pair flag describe one build and change together.
 */
#include "engine/NeighbourList.h"

#include "engine/FloatNear.h"
#include "engine/Threads.h"

#include <algorithm>
#include <numbers>

static_assert(RebuildDecision::Pad >= ScanBuilder::MarkBlock,
              "a scan reads whole blocks of the built positions");

bool NeighbourList::Update(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                           int BoxHeight, Real reach, int threads) {
    return Act(decision_.Check(X, Y, N, BoxWidth, BoxHeight, reach, threads), X, Y, N, BoxWidth,
               BoxHeight, reach, threads);
}

bool NeighbourList::UpdateMoved(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                                int BoxHeight, Real reach, int threads, bool far) {
    return Act(decision_.CheckMoved(N, BoxWidth, BoxHeight, reach, far), X, Y, N, BoxWidth,
               BoxHeight, reach, threads);
}

bool NeighbourList::Act(RebuildDecision::Verdict verdict, const ParticleArray& X,
                        const ParticleArray& Y, int N, int BoxWidth, int BoxHeight, Real reach,
                        int threads) {
    if (verdict == RebuildDecision::Verdict::NoNearList) {
        // No list of near pairs can serve: a small system lists every pair instead, which
        // serves any positions for as long as the count stays.
        if (N > EveryPairUpTo) {
            // The previous list stays as it was, so the caller must not walk it; LargeVerletStep
            // then loops over every pair.
            return false;
        }
        if (!(everyPair_ && N == decision_.Particles())) {
            BuildEveryPair(N);
        }
        return true;
    }
    if (verdict == RebuildDecision::Verdict::Rebuild) {
        Build(X, Y, N, BoxWidth, BoxHeight, reach, threads);
    }
    return true;
}

void NeighbourList::Build(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                          int BoxHeight, Real reach, int threads) {
    // About as many pairs as the last list of these particles had, or as a uniform fluid has
    // (at most 32 a particle: a crowded box's list grows as it needs).
    const Real width = reach + RebuildDecision::SkinFor(N, BoxWidth, BoxHeight);
    // Half of N times the expected neighbours, as each pair is listed once: 1000 particles in a
    // 100 by 100 box at width 2.5 give about 982.
    const Real uniform = 0.5 * N * (N / (static_cast<Real>(BoxWidth) * BoxHeight)) *
                         std::numbers::pi * width * width;
    // Must come before NoteBuild and the flag's reset: it compares N with the previous build's
    // count and reads that build's pairs.
    const double expectedPairs =
        N == decision_.Particles() && !everyPair_ ? PairCount() : std::min(uniform, 32.0 * N);
    everyPair_ = false;
    decision_.NoteBuild(X, Y, N, BoxWidth, BoxHeight, reach, threads);
    // ListedForcePass compares this count with its own to know when its marks and crossings are
    // stale.
    ++builds_;
    const float bound = NearBound(width, std::max(BoxWidth, BoxHeight));
    const int columns = CellBuilder::CellsAlong(BoxWidth, width);
    const int rows = CellBuilder::CellsAlong(BoxHeight, width);
    byCells_ = N >= CellsFrom && columns >= RebuildDecision::MinWidths &&
               rows >= RebuildDecision::MinWidths;
    if (byCells_) {
        ++cellBuilds_;
        cells_.Build(X.data(), Y.data(), decision_.BuiltX(), decision_.BuiltY(), N, BoxWidth,
                     BoxHeight, bound, columns, rows, threads, expectedPairs, pairs_);
    } else {
        scan_.Build(decision_.BuiltX().data(), decision_.BuiltY().data(), N, BoxWidth, BoxHeight,
                    bound, pairs_);
    }
    // Needs the finished pairs, whichever builder wrote them.
    owners_.Index(pairs_, N, ThreadsFor(N, threads));
}

void NeighbourList::BuildEveryPair(int N) {
    decision_.NoteEveryPair(N);
    everyPair_ = true;
    byCells_ = false;
    // The owners index the previous pairs, which are about to be replaced.
    owners_.Drop();
    ++builds_;
    ListEveryPair(N, pairs_);
}
