#include "engine/NeighbourList.h"
#include "engine/PairModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using PairSet = std::set<std::pair<int, int>>;

PairSet Listed(const NeighbourList& list, int n) {
    PairSet pairs;
    for (int i = 1; i <= n; ++i) {
        for (int p = list.First(i); p < list.First(i + 1); ++p) {
            pairs.insert({i, list.Partners()[p]});
        }
    }
    return pairs;
}

Real Distance(const ParticleArray& X, const ParticleArray& Y, int i, int j, int width, int height) {
    Real dx = 0, dy = 0;
    return PairSeparation(X, Y, i, j, width, height, dx, dy);
}

// Every pair closer than reach + skin is listed, in ascending order, and nothing much
// further away: random particles, and pairs placed a hair inside the list's width, across
// the edges too, in boxes from dense to so wide that single-precision rounding is large.
TEST(NeighbourList, ListsEveryPairWithinItsWidthAndLittleElse) {
    struct Case {
        int n, width, height;
        Real patch = 0; // the particles in a square of this side at the origin (0: everywhere)
    };
    std::mt19937_64 random(3);
    // The last four are large enough for the build by cells: dense, sparse, a box whose side
    // is barely three cells, and a cluster (cells of dozens, rows of hundreds of partners).
    for (const Case c :
         {Case{250, 24, 12}, Case{50, 43, 23}, Case{60, 4000, 3000}, Case{5000, 80, 79},
          Case{3000, 400, 300}, Case{2000, 7, 300}, Case{600, 60, 50, 5.0}}) {
        const Real reach = 2.0;
        const Real band = reach + RebuildDecision::SkinFor(c.n, c.width, c.height);
        std::uniform_real_distribution<Real> ux(0, c.patch > 0 ? c.patch : c.width),
            uy(0, c.patch > 0 ? c.patch : c.height);
        ParticleArray X, Y;
        X.Grow(c.n);
        Y.Grow(c.n);
        for (int k = 1; k <= c.n; ++k) {
            X[k] = ux(random);
            Y[k] = uy(random);
        }
        // Pairs (1, 2), (3, 4), ... just inside the width: along x across the left edge,
        // along y across the top, and diagonally.
        const Real inside = band * (1 - 1e-12);
        const Real diagonal = inside / std::sqrt(2.0);
        X[1] = 0.25, X[2] = c.width - (inside - 0.25), Y[2] = Y[1];
        Y[3] = c.height - 0.5, Y[4] = inside - 0.5, X[4] = X[3];
        X[5] = std::fmin(X[5], c.width - 2 * band), X[6] = X[5] + diagonal;
        Y[5] = std::fmin(Y[5], c.height - 2 * band), Y[6] = Y[5] + diagonal;
        // (7, 8) across the corner: 7 near (0, 0), 8 near (width, height).
        const Real corner = diagonal - 0.1;
        X[7] = 0.1, Y[7] = 0.1, X[8] = c.width - corner, Y[8] = c.height - corner;

        NeighbourList list;
        ASSERT_TRUE(list.Update(X, Y, c.n, c.width, c.height, reach));
        const PairSet listed = Listed(list, c.n);
        for (int i = 1; i <= c.n; ++i) {
            for (int j = i + 1; j <= c.n; ++j) {
                const Real r = Distance(X, Y, i, j, c.width, c.height);
                if (r < band) {
                    EXPECT_TRUE(listed.count({i, j}))
                        << c.width << ": " << i << "-" << j << " at " << r;
                } else if (r > band * 1.001) {
                    EXPECT_FALSE(listed.count({i, j}))
                        << c.width << ": " << i << "-" << j << " at " << r;
                }
            }
            for (int p = list.First(i) + 1; p < list.First(i + 1); ++p) {
                EXPECT_LT(list.Partners()[p - 1], list.Partners()[p]);
            }
        }
        EXPECT_EQ(list.CellBuilds() > 0, c.n >= NeighbourList::CellsFrom) << c.width;
        for (const auto& designed :
             {std::pair{1, 2}, std::pair{3, 4}, std::pair{5, 6}, std::pair{7, 8}}) {
            EXPECT_TRUE(listed.count(designed)) << c.width << ": designed pair " << designed.first;
        }
    }
}

// A large system's build runs in parts on several threads (copies, the counting sort into
// cells, the pairs, the owners of a sparse list): it makes the one-thread list, place for
// place, also where the parts' ranges of cells end inside a row of cells (7 parts).
TEST(NeighbourList, SeveralThreadsBuildTheOneThreadList) {
    std::mt19937_64 random(11);
    for (const auto& [n, width, height, threads] :
         {std::tuple{12000, 120, 110, 2}, std::tuple{12000, 500, 480, 2},
          std::tuple{12000, 120, 110, 7}, std::tuple{12000, 500, 480, 7}}) {
        std::uniform_real_distribution<Real> ux(0, width), uy(0, height);
        ParticleArray X, Y;
        X.Grow(n);
        Y.Grow(n);
        for (int k = 1; k <= n; ++k) {
            X[k] = ux(random);
            Y[k] = uy(random);
        }
        NeighbourList one, two;
        ASSERT_TRUE(one.Update(X, Y, n, width, height, 2.0, 1));
        ASSERT_TRUE(two.Update(X, Y, n, width, height, 2.0, threads));
        ASSERT_TRUE(one.ByCells() && two.ByCells());
        ASSERT_EQ(one.PairCount(), two.PairCount()) << width;
        for (int i = 1; i <= n + 1; ++i) {
            ASSERT_EQ(one.First(i), two.First(i)) << width << ": row " << i;
        }
        for (int p = 0; p < one.PairCount(); ++p) {
            ASSERT_EQ(one.Partners()[p], two.Partners()[p]) << width << ": place " << p;
        }
        ASSERT_EQ(one.Owners() == nullptr, two.Owners() == nullptr);
        for (int p = 0; one.Owners() != nullptr && p < one.PairCount(); ++p) {
            ASSERT_EQ(one.Owners()[p], two.Owners()[p]) << width << ": owner at " << p;
        }
        EXPECT_EQ(one.Owners() != nullptr, width == 500); // the sparse one walks by owners
        for (int k = 0; k < n; ++k) {
            ASSERT_EQ(one.BuiltX()[k], two.BuiltX()[k]);
            ASSERT_EQ(one.BuiltY()[k], two.BuiltY()[k]);
        }
        // The cells keep their members in ascending order: a particle's pairs as the second
        // of the pair are found in them, in ascending place.
        std::vector<int> places;
        for (int k = 2; k <= n; k += 97) {
            std::vector<int> expected;
            for (int p = 0; p < one.PairCount(); ++p) {
                if (one.Partners()[p] == k) {
                    expected.push_back(p);
                }
            }
            two.IncomingPlaces(k, places);
            ASSERT_EQ(places, expected) << width << ": particle " << k;
        }
    }
}

// The list is kept while every particle stays within half the skin of where it was at the
// last build, and rebuilt once one has gone further; a particle outside the box, or a box
// under three widths, gets no list.
TEST(NeighbourList, RebuildsOnlyWhenAParticleHasMovedHalfTheSkin) {
    ParticleArray X, Y;
    const int n = 4;
    for (int k = 1; k <= n; ++k) {
        X[k] = 3.0 * k;
        Y[k] = 5;
    }
    const Real halfSkin = 0.5 * RebuildDecision::SkinFor(n, 24, 12);
    NeighbourList list;
    ASSERT_TRUE(list.Update(X, Y, n, 24, 12, 2.0));
    EXPECT_EQ(list.Builds(), 1);
    X[2] += 0.9 * halfSkin;
    ASSERT_TRUE(list.Update(X, Y, n, 24, 12, 2.0));
    EXPECT_EQ(list.Builds(), 1);
    X[2] += 0.2 * halfSkin;
    ASSERT_TRUE(list.Update(X, Y, n, 24, 12, 2.0));
    EXPECT_EQ(list.Builds(), 2);
    ASSERT_TRUE(list.Update(X, Y, n, 24, 12, 2.5)) << "a new reach";
    EXPECT_EQ(list.Builds(), 3);

    // Where no list of near pairs serves (a position outside the box, a box too small),
    // every pair is listed, once for as long as the count stays; then near pairs again.
    X[3] = -0.1;
    ASSERT_TRUE(list.Update(X, Y, n, 24, 12, 2.0));
    EXPECT_TRUE(list.EveryPair());
    EXPECT_EQ(list.PairCount(), n * (n - 1) / 2);
    X[3] = 9;
    ASSERT_TRUE(list.Update(X, Y, n, 6, 12, 2.0));
    EXPECT_EQ(list.Builds(), 4);
    ASSERT_TRUE(list.Update(X, Y, n, 24, 12, 2.0));
    EXPECT_FALSE(list.EveryPair());
    EXPECT_EQ(list.Builds(), 5);

    // In a wide box the built positions, kept in single precision, are off by up to half
    // their spacing (here 9.5e-4 of the 2e-3 between floats near 20000): a particle that
    // has gone just past half the skin, towards its rounded position, still counts as
    // moved.
    X[1] = 20000.00095;
    X[2] = 20003;
    ASSERT_TRUE(list.Update(X, Y, n, 24000, 12, 2.0));
    const int built = list.Builds();
    const Real wideHalfSkin = 0.5 * RebuildDecision::SkinFor(n, 24000, 12);
    X[1] -= wideHalfSkin + 1e-5;
    ASSERT_TRUE(list.Update(X, Y, n, 24000, 12, 2.0));
    EXPECT_EQ(list.Builds(), built + 1);

    // A system too large to list every pair gets no list in a box too small.
    const int many = NeighbourList::EveryPairUpTo + 1;
    X.Grow(many);
    Y.Grow(many);
    EXPECT_FALSE(list.Update(X, Y, many, 6, 12, 2.0));
}

} // namespace
