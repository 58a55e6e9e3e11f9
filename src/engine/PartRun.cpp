#include "engine/PartRun.h"

#include "engine/ArithmeticFault.h"
#include "engine/CrossingPairs.h"
#include "engine/Integrator.h"
#include "engine/SumOrder.h"

#include <algorithm>
#include <cmath>

namespace listed {

inline void PartRun::StartRow(Rows& r, int i) const {
    r.i = i;
    r.rowEnd = p_.list.First(i + 1);
    r.axi = p_.acc[2 * i];
    r.ayi = p_.acc[2 * i + 1];
    p_.acc[2 * i] = p_.acc[2 * i + 1] = 0; // read once: ready for the next pass
    r.rowU = 0;
    r.rowW = 0;
    if (i >= r.groupEnd) {
        FlushGroup(r);
        r.groupEnd = GroupFirst((i - 1) / SumGroup + 1);
    }
}

// Stores the sums of the group before r.groupEnd (if any) and starts the next one at 0.
inline void PartRun::FlushGroup(Rows& r) const {
    if (r.groupEnd > 0) {
        const std::size_t g = static_cast<std::size_t>((r.groupEnd - 1) / SumGroup - 1);
        Real* sums = p_.groupSums + 4 * g;
        sums[SumU] = r.groupU;
        sums[SumW] = r.groupW;
        sums[SumK] = r.groupK;
        sums[SumV] = r.groupV;
        p_.groupFlags[g] = r.groupFlag;
    }
    r.groupU = r.groupW = r.groupK = r.groupV = 0;
    r.groupFlag = 0;
}

// The second half-kick of particle i, whose acceleration (ax, ay) is complete, its kinetic
// and virial terms added to its group's; a held particle is kicked after the parts (its
// group's terms summed again then).
inline void PartRun::KickRow(int i, Real ax, Real ay, Real& kinetic, Real& virial,
                             unsigned char& groupFlag) const {
    if (!p_.kick.apply) {
        return;
    }
    if (p_.marks != nullptr && (p_.marks[i] & Held) != 0) {
        groupFlag |= TermSumsAgain;
        return;
    }
    SecondHalfKick(p_.vx[i], p_.vy[i], p_.x[i], p_.y[i], ax, ay, p_.kick.dt, kinetic, virial);
}

// Row r.i is complete: its acceleration is stored, its sums go to the group's, and unless it
// is taken up again after the parts, it gets its second half-kick.
inline void PartRun::FinishRow(Rows& r) const {
    const int i = r.i;
    p_.ax[i] = r.axi;
    p_.ay[i] = r.ayi;
    r.groupU += r.rowU;
    r.groupW += r.rowW;
    KickRow(i, r.axi, r.ayi, r.groupK, r.groupV, r.groupFlag);
}

// A pair (i, j) inside the hard core or at distance 0, as the pair loop takes it; false at a
// division by zero. On several parts, a pair that touches a particle another part reaches,
// or one held, waits: its particles are held and it counts as not exchanged for now.
bool PartRun::FlaggedPair(int place, int q, int i, int j) {
    const bool several = p_.marks != nullptr;
    if (several && (j >= to_ || p_.marks[i] != 0 || p_.marks[j] != 0)) {
        if ((b_.flag[q] & AtZero) != 0) {
            return false;
        }
        waiting_->push_back(place);
        for (const int k : {i, j}) {
            if (k < to_) {
                p_.marks[k] |= Held;
            }
        }
        return true;
    }
    if ((b_.flag[q] & InsideCore) != 0) {
        Real dx = b_.dx[q], dy = b_.dy[q];
        MinimumImage(dx, dy, p_.width, p_.height);
        Real s = 0;
        if (ExchangeIfApproaching(p_.vx, p_.vy, i, j, dx, dy, s)) {
            terms_.collision -= s;
            ++terms_.exchanges;
            if (!several) {
                terms_.exchangedPotential += PairPotentialAt(dx, dy);
            } else {
                exchanged_->push_back({place, -s});
            }
            b_.fxy[2 * q] = b_.fxy[2 * q + 1] = b_.uw[2 * q] = b_.uw[2 * q + 1] = 0;
            return true;
        }
    }
    return (b_.flag[q] & AtZero) == 0;
}

// The block's pairs in order, from `place` on: each adds its force to both particles (to the
// other only inside this part) and its potential and virial to the sums.
template <bool Several, bool Grouped> bool PartRun::Scatter(int place, int m) {
    const bool flagged =
        BlockQuantities(b_.dx, b_.dy, m, p_.width, p_.height, p_.radius, b_.fxy, b_.uw, b_.flag);
    const int* __restrict partners = p_.partners + place;
    Real* __restrict acc = p_.acc;
    const Real* __restrict bfxy = b_.fxy;
    const Real* __restrict buw = b_.uw;
    const int to = to_;
    Rows r = rows_;
    for (int q = 0; q < m;) {
        if (place + q >= r.rowEnd) {
            FinishRow(r);
            StartRow(r, r.i + 1);
            continue;
        }
        // The row's pairs in this block.
        const int stop = std::min(r.rowEnd - place, m);
        Pair2 ai = {r.axi, r.ayi};
        // The row's potential (or the potential's chain) and virial side by side.
        Pair2 uw = {Grouped ? r.rowU : r.potential, r.rowW};
        for (; q < stop; ++q) {
            const int j = partners[q];
            if (flagged && b_.flag[q] != 0) {
                if (!FlaggedPair(place + q, q, r.i, j)) {
                    r.axi = ai[0];
                    r.ayi = ai[1];
                    rows_ = r;
                    if constexpr (Grouped) {
                        rows_.rowU = uw[0];
                    } else {
                        rows_.potential = uw[0];
                    }
                    return false;
                }
            }
            const Pair2 f = LoadPair(bfxy + 2 * q);
            ai += f;
            if (!Several || j < to) {
                StorePair(acc + 2 * j, LoadPair(acc + 2 * j) - f);
            }
            uw += LoadPair(buw + 2 * q);
        }
        r.axi = ai[0];
        r.ayi = ai[1];
        if constexpr (Grouped) {
            r.rowU = uw[0];
        } else {
            r.potential = uw[0];
        }
        r.rowW = uw[1];
    }
    rows_ = r;
    return true;
}

// The forces of the earlier parts' pairs with this part's particles come first in their
// sums, in the pair loop's order (made here: the earlier part makes them again for its own
// particles); a particle with such a pair inside the hard core is held.
void PartRun::TakeCrossings() {
    for (int u = 0; u < part_; ++u) {
        const std::vector<ListedPassScratch::Crossing>& crossing =
            (*p_.crossing)[static_cast<std::size_t>(u)];
        const std::size_t reaching = static_cast<std::size_t>(u) * p_.parts + part_;
        for (const int k : (*p_.reaching)[reaching]) {
            const ListedPassScratch::Crossing& c = crossing[static_cast<std::size_t>(k)];
            const int j = p_.partners[c.place];
            Real fx = 0, fy = 0;
            const bool flagged = CrossingProducts(p_, c.i, j, fx, fy);
            p_.acc[2 * j] -= fx;
            p_.acc[2 * j + 1] -= fy;
            if (flagged) {
                p_.marks[j] |= Held;
            }
        }
    }
}

bool PartRun::Run() {
    if (!p_.sumsZeroed) {
        std::fill(p_.acc + 2 * from_, p_.acc + 2 * to_, 0.0);
    }
    if (from_ >= to_) {
        return true;
    }
    if (p_.crossing != nullptr) {
        TakeCrossings();
    }
    const bool several = p_.marks != nullptr;
    if (p_.grouped && p_.list.Owners() != nullptr) {
        return several ? RunSparse<true>() : RunSparse<false>();
    }
    StartRow(rows_, from_);
    const int end = p_.list.First(to_);
    for (int place = p_.list.First(from_); place < end; place += BlockPairs) {
        const int m = std::min(BlockPairs, end - place);
        BlockSeparations(p_.list, p_.x, p_.y, place, m, rows_.i, b_.dx, b_.dy);
        const bool done =
            several
                ? (p_.grouped ? Scatter<true, true>(place, m) : Scatter<true, false>(place, m))
                : (p_.grouped ? Scatter<false, true>(place, m) : Scatter<false, false>(place, m));
        if (!done) {
            // The pair loop's accelerations up to the pair.
            p_.ax[rows_.i] = rows_.axi;
            p_.ay[rows_.i] = rows_.ayi;
            for (int k = rows_.i + 1; k < to_; ++k) {
                p_.ax[k] = p_.acc[2 * k];
                p_.ay[k] = p_.acc[2 * k + 1];
            }
            return false;
        }
    }
    for (;;) {
        FinishRow(rows_);
        if (rows_.i + 1 >= to_) {
            break;
        }
        StartRow(rows_, rows_.i + 1);
    }
    FlushGroup(rows_);
    return true;
}

// Particles from .. to - 1, whose pairs are all done: their accelerations stored, kicks and
// sums into their groups' (sums by groups only).
void PartRun::Finish(int from, int to) {
    for (int i = from; i < to; ++i) {
        const Real ax = p_.acc[2 * i], ay = p_.acc[2 * i + 1];
        p_.acc[2 * i] = p_.acc[2 * i + 1] = 0; // read once: ready for the next pass
        p_.ax[i] = ax;
        p_.ay[i] = ay;
        const std::size_t g = static_cast<std::size_t>((i - 1) / SumGroup);
        Real* sums = p_.groupSums + 4 * g;
        KickRow(i, ax, ay, sums[SumK], sums[SumV], p_.groupFlags[g]);
    }
}

// The pass over a sparse list (most particles without pairs): the pairs walked by their
// owners, without the rows, each pair's force added to both sums at once; each row's
// potential and virial into its group's when the next row begins (a row without pairs adds
// nothing); then the particles whose pairs are done, in order.
template <bool Several> bool PartRun::RunSparse() {
    const int g0 = (from_ - 1) / SumGroup, g1 = (to_ - 2) / SumGroup + 1;
    std::fill(p_.groupSums + 4 * static_cast<std::size_t>(g0),
              p_.groupSums + 4 * static_cast<std::size_t>(g1), 0.0);
    std::fill(p_.groupFlags + g0, p_.groupFlags + g1, 0);
    const int* __restrict owners = p_.list.Owners();
    const int* __restrict partners = p_.partners;
    const Real* __restrict x = p_.x;
    const Real* __restrict y = p_.y;
    Real* __restrict acc = p_.acc;
    const int end = p_.list.First(to_);
    int done = from_, row = 0;
    Pair2 rowUW = {0, 0}; // the row's potential and virial
    const auto closeRow = [&] {
        if (row > 0) {
            Real* sums = p_.groupSums + 4 * static_cast<std::size_t>((row - 1) / SumGroup);
            sums[SumU] += rowUW[0];
            sums[SumW] += rowUW[1];
        }
    };
    for (int place = p_.list.First(from_); place < end; place += BlockPairs) {
        const int m = std::min(BlockPairs, end - place);
        for (int q = 0; q < m; ++q) {
            b_.dx[q] = x[owners[place + q]] - x[partners[place + q]];
            b_.dy[q] = y[owners[place + q]] - y[partners[place + q]];
        }
        const bool flagged = BlockQuantities(b_.dx, b_.dy, m, p_.width, p_.height, p_.radius,
                                             b_.fxy, b_.uw, b_.flag);
        for (int q = 0; q < m; ++q) {
            const int i = owners[place + q], j = partners[place + q];
            if (i != row) {
                closeRow();
                row = i;
                rowUW = Pair2{0, 0};
            }
            if (flagged && b_.flag[q] != 0 && !FlaggedPair(place + q, q, i, j)) {
                for (int k = done; k < to_; ++k) { // the accelerations so far
                    p_.ax[k] = acc[2 * k];
                    p_.ay[k] = acc[2 * k + 1];
                }
                return false;
            }
            const Pair2 f = LoadPair(b_.fxy + 2 * q);
            StorePair(acc + 2 * i, LoadPair(acc + 2 * i) + f);
            if (!Several || j < to_) {
                StorePair(acc + 2 * j, LoadPair(acc + 2 * j) - f);
            }
            rowUW += LoadPair(b_.uw + 2 * q);
        }
        // Every row before the block's last is complete.
        Finish(done, row);
        done = row;
    }
    closeRow();
    Finish(done, to_);
    return true;
}

} // namespace listed
