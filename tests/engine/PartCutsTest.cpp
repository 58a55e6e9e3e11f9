#include "engine/PartCuts.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// The groups each part takes.
std::vector<int> Shares(const PartCuts& p) {
    std::vector<int> shares;
    shares.reserve(static_cast<std::size_t>(p.Parts()));
    for (int t = 0; t < p.Parts(); ++t) {
        shares.push_back(p.cuts[static_cast<std::size_t>(t) + 1] - p.cuts[t]);
    }
    return shares;
}

// Without times the groups are cut evenly; a part whose thread went slower gets fewer groups
// at the next cut (half the way to where the parts would take as long), steady speeds settle
// where they do, and every part keeps at least one.
TEST(PartCuts, SharesFollowTheThreadsSpeeds) {
    PartCuts p;
    p.Recut(100, 4);
    EXPECT_EQ(Shares(p), (std::vector<int>{25, 25, 25, 25}));
    EXPECT_EQ(p.seconds, (std::vector<double>(4, 0.0)));

    p.seconds = {1.0, 2.0, 1.0, 1.0}; // the second thread took twice as long for its 25
    p.Recut(100, 4);
    const std::vector<int> shares = Shares(p);
    EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 100);
    EXPECT_EQ(shares[0], shares[2]);
    EXPECT_EQ(shares[1], 19); // halfway from 25 to 14.3, the share at speeds 25, 12.5, 25, 25
    EXPECT_GT(shares[0], 25);
    for (int cut = 0; cut < 10; ++cut) { // the second thread steadily at half the speed
        for (int t = 0; t < 4; ++t) {
            const std::size_t k = static_cast<std::size_t>(t);
            p.seconds[k] = (p.cuts[k + 1] - p.cuts[k]) * (t == 1 ? 2.0 : 1.0);
        }
        p.Recut(100, 4);
    }
    const std::vector<int> settled = Shares(p); // each part's time within a group of even
    for (int t = 0; t < 4; ++t) {
        EXPECT_NEAR(settled[static_cast<std::size_t>(t)] * (t == 1 ? 2.0 : 1.0), 28.6, 1.5) << t;
    }

    p.Recut(5, 4);
    p.seconds = {1.0, 1e9, 1.0, 1.0}; // a thread that all but stopped
    p.Recut(5, 4);
    EXPECT_EQ(p.cuts.front(), 0);
    EXPECT_EQ(p.cuts.back(), 5);
    for (const int share : Shares(p)) {
        EXPECT_GE(share, 1);
    }
}

// A part that was not timed (or a different number of parts or groups) gives even cuts; more
// parts than groups leave some parts empty.
TEST(PartCuts, UntimedOrChangedCutsAreEven) {
    PartCuts p;
    p.Recut(90, 3);
    p.seconds = {1.0, 0.0, 1.0};
    p.Recut(90, 3);
    EXPECT_EQ(Shares(p), (std::vector<int>{30, 30, 30}));
    p.seconds = {1.0, 3.0, 1.0};
    p.Recut(60, 3); // a system of other size
    EXPECT_EQ(Shares(p), (std::vector<int>{20, 20, 20}));
    p.Recut(2, 4);
    const std::vector<int> shares = Shares(p);
    EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 2);
    for (const int share : shares) {
        EXPECT_GE(share, 0);
    }
}

} // namespace
