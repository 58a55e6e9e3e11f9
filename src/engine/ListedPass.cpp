// The listed pass and its threads, in one picture.
//
// The particles 1..N are cut into `parts` runs of whole sum groups (1024 particles each),
// one per thread; a part owns its rows (particles) and walks their pairs (i, j), i < j, in
// list order, each pair's force added to both particles at once. A pair whose j lies in a
// later part would add to another thread's particle, so it is taken out beforehand:
//   1. MarkFromEarlierParts (once per list build): marks every particle with a pair from an
//      earlier part, and lists those pairs by the part they reach into.
//   2. CrossingForces: the products of all those pairs, shared evenly among the threads;
//      each part then starts its particles' sums with them (TakeCrossings), so that every
//      particle's sum keeps the pair loop's order whatever the thread count.
//   3. PartRun::Run, one per thread: its own pairs; a pair inside the hard core that
//      touches a marked (or held) particle is not decided here: its particles are held and
//      the exchange waits. A row whose pairs are done gets its second half-kick at once.
//   4. AfterParts (one thread): the waiting exchanges in pair order, then each held
//      particle's acceleration made again from its pairs, then the groups' sums that
//      changed. The per-group sums are added in group order at the end.
// No thread writes what another reads in the same phase; the phases meet at the joins of
// ForParts. On one part steps 1, 2 and 4 do nothing.

#include "engine/ListedPass.h"

#include "engine/ArithmeticFault.h"
#include "engine/PairBlock.h"
#include "engine/PairModel.h"
#include "engine/SumOrder.h"
#include "engine/Threads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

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

// The force products of the pair (i, j) alone, as BlockQuantities makes them.
inline void PairProducts(const Real* x, const Real* y, int i, int j, int BoxWidth, int BoxHeight,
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
    unsigned char* marks; // null on one part
    const std::vector<std::vector<NeighbourList::PassScratch::Crossing>>* crossing; // or null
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

inline void PartRun::StartRow(Rows& r, int i) const {
    r.i = i;
    r.rowEnd = p_.list.First(i + 1);
    r.axi = p_.acc[2 * i];
    r.ayi = p_.acc[2 * i + 1];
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

// Row r.i is complete: its acceleration is stored, its sums go to the group's, and unless it
// is taken up again after the parts, it gets its second half-kick.
inline void PartRun::FinishRow(Rows& r) const {
    const int i = r.i;
    p_.ax[i] = r.axi;
    p_.ay[i] = r.ayi;
    r.groupU += r.rowU;
    r.groupW += r.rowW;
    if (!p_.kick.apply) {
        return;
    }
    if (p_.marks != nullptr && (p_.marks[i] & Held) != 0) {
        r.groupFlag |= TermSumsAgain;
        return;
    }
    const Real dt = p_.kick.dt;
    const Real vx = p_.vx[i] + 0.5 * r.axi * dt;
    const Real vy = p_.vy[i] + 0.5 * r.ayi * dt;
    p_.vx[i] = vx;
    p_.vy[i] = vy;
    r.groupK += 0.5 * (vx * vx + vy * vy);
    r.groupV += p_.x[i] * r.axi + p_.y[i] * r.ayi;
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
            if (several) {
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
// sums, in the pair loop's order; a particle with such a pair inside the hard core is held.
void PartRun::TakeCrossings() {
    for (int u = 0; u < part_; ++u) {
        for (const NeighbourList::PassScratch::Crossing& c :
             (*p_.crossing)[static_cast<std::size_t>(u)]) {
            const int j = p_.partners[c.place];
            if (j >= from_ && j < to_) {
                p_.acc[2 * j] -= c.fx;
                p_.acc[2 * j + 1] -= c.fy;
                if (c.flag != 0) {
                    p_.marks[j] |= Held;
                }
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
        p_.ax[i] = ax;
        p_.ay[i] = ay;
        Real* sums = p_.groupSums + 4 * static_cast<std::size_t>((i - 1) / SumGroup);
        if (!p_.kick.apply) {
            continue;
        }
        if (p_.marks != nullptr && (p_.marks[i] & Held) != 0) {
            p_.groupFlags[(i - 1) / SumGroup] |= TermSumsAgain;
            continue;
        }
        const Real dt = p_.kick.dt;
        const Real vx = p_.vx[i] + 0.5 * ax * dt;
        const Real vy = p_.vy[i] + 0.5 * ay * dt;
        p_.vx[i] = vx;
        p_.vy[i] = vy;
        sums[SumK] += 0.5 * (vx * vx + vy * vy);
        sums[SumV] += p_.x[i] * ax + p_.y[i] * ay;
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

// After the parts: the waiting pairs' exchanges in pair order; then the held particles'
// accelerations made again in the pair loop's order (without the exchanged pairs), their
// kicks; then the groups that need it summed again.
class AfterParts {
  public:
    AfterParts(const Pass& pass, NeighbourList::PassScratch& scratch, int parts)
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
    NeighbourList::PassScratch& s_;
    int parts_;
    std::vector<Exchange> exchanged_;
};

void AfterParts::Exchanges(PressureTerms& terms) {
    for (int t = 0; t < parts_; ++t) {
        const std::vector<Exchange>& done = s_.exchanged[static_cast<std::size_t>(t)];
        exchanged_.insert(exchanged_.end(), done.begin(), done.end());
    }
    const int* partners = p_.partners;
    for (int t = 0; t < parts_; ++t) {
        for (const int place : s_.waiting[static_cast<std::size_t>(t)]) {
            const int i = p_.list.Owner(place), j = partners[place];
            Real dx = p_.x[i] - p_.x[j], dy = p_.y[i] - p_.y[j];
            MinimumImage(dx, dy, p_.width, p_.height);
            Real s = 0;
            if (ExchangeIfApproaching(p_.vx, p_.vy, i, j, dx, dy, s)) {
                ++terms.exchanges;
                exchanged_.push_back({place, -s});
                s_.groupFlags[static_cast<std::size_t>((i - 1) / SumGroup)] |= PairSumsAgain;
            }
        }
    }
    // Every exchange's impulse term in pair order, as one part sums them.
    std::sort(exchanged_.begin(), exchanged_.end());
    for (const Exchange& e : exchanged_) {
        terms.collision += e.second;
    }
}

// Particle k's acceleration again: its pairs (i, k) in ascending i subtracted, then its own
// pairs added, the exchanged ones left out; then its kick.
void AfterParts::Particle(int k, std::vector<int>& places) {
    Real fx = 0, fy = 0, u = 0, w = 0;
    Real ax = 0, ay = 0;
    p_.list.IncomingPlaces(k, places);
    for (const int place : places) {
        if (!Exchanged(place)) {
            PairProducts(p_.x, p_.y, p_.list.Owner(place), k, p_.width, p_.height, fx, fy, u, w);
            ax -= fx;
            ay -= fy;
        }
    }
    for (int place = p_.list.First(k); place < p_.list.First(k + 1); ++place) {
        if (!Exchanged(place)) {
            PairProducts(p_.x, p_.y, k, p_.partners[place], p_.width, p_.height, fx, fy, u, w);
            ax += fx;
            ay += fy;
        }
    }
    p_.ax[k] = ax;
    p_.ay[k] = ay;
    if (p_.kick.apply) {
        p_.vx[k] += 0.5 * ax * p_.kick.dt;
        p_.vy[k] += 0.5 * ay * p_.kick.dt;
    }
}

void AfterParts::PairSums(int g) {
    Real groupU = 0, groupW = 0, fx = 0, fy = 0, u = 0, w = 0;
    const int last = std::min(p_.N, GroupFirst(g + 1) - 1);
    for (int i = GroupFirst(g); i <= last; ++i) {
        Real rowU = 0, rowW = 0;
        for (int place = p_.list.First(i); place < p_.list.First(i + 1); ++place) {
            if (!Exchanged(place)) {
                PairProducts(p_.x, p_.y, i, p_.partners[place], p_.width, p_.height, fx, fy, u, w);
                rowU += u;
                rowW += w;
            }
        }
        groupU += rowU;
        groupW += rowW;
    }
    s_.groupSums[4 * static_cast<std::size_t>(g) + SumU] = groupU;
    s_.groupSums[4 * static_cast<std::size_t>(g) + SumW] = groupW;
}

void AfterParts::TermSums(int g) {
    Real kinetic = 0, virial = 0;
    const int last = std::min(p_.N, GroupFirst(g + 1) - 1);
    for (int k = GroupFirst(g); k <= last; ++k) {
        kinetic += 0.5 * (p_.vx[k] * p_.vx[k] + p_.vy[k] * p_.vy[k]);
        virial += p_.x[k] * p_.ax[k] + p_.y[k] * p_.ay[k];
    }
    s_.groupSums[4 * static_cast<std::size_t>(g) + SumK] = kinetic;
    s_.groupSums[4 * static_cast<std::size_t>(g) + SumV] = virial;
}

void AfterParts::Run(PressureTerms& terms) {
    Exchanges(terms);
    // Only a waiting pair holds particles.
    std::size_t waiting = 0;
    for (int t = 0; t < parts_; ++t) {
        waiting += s_.waiting[static_cast<std::size_t>(t)].size();
    }
    s_.waited += static_cast<long long>(waiting);
    if (waiting == 0) {
        return;
    }
    const int groups = SumGroups(p_.N);
    ForParts(0, groups, parts_, [&](int, int g0, int g1) {
        std::vector<int> places;
        const int last = std::min(p_.N, GroupFirst(g1) - 1);
        for (int k = GroupFirst(g0); k <= last; ++k) {
            if ((p_.marks[k] & Held) != 0) {
                Particle(k, places);
                p_.marks[k] &= static_cast<unsigned char>(~Held);
            }
        }
        for (int g = g0; g < g1; ++g) {
            if ((s_.groupFlags[static_cast<std::size_t>(g)] & PairSumsAgain) != 0) {
                PairSums(g);
            }
            if ((s_.groupFlags[static_cast<std::size_t>(g)] & TermSumsAgain) != 0) {
                TermSums(g);
            }
        }
    });
}

// Marks the particles with a pair from an earlier one of `parts` parts of whole groups, and
// lists each part's pairs into a later part.
void MarkFromEarlierParts(const NeighbourList& list, int N, int parts,
                          NeighbourList::PassScratch& s) {
    s.marks.assign(static_cast<std::size_t>(N) + 1, 0);
    s.crossing.resize(static_cast<std::size_t>(parts));
    const int* partners = list.Partners();
    ForParts(0, SumGroups(N), parts, [&](int t, int g0, int g1) {
        std::vector<NeighbourList::PassScratch::Crossing>& found =
            s.crossing[static_cast<std::size_t>(t)];
        found.clear();
        const int from = GroupFirst(g0), to = std::min(N + 1, GroupFirst(g1));
        for (int i = from; i < to; ++i) {
            for (int p = list.First(i); p < list.First(i + 1); ++p) {
                if (partners[p] >= to) {
                    found.push_back({i, p, 0, 0, 0});
                }
            }
        }
    });
    for (const auto& part : s.crossing) {
        for (const auto& c : part) {
            s.marks[static_cast<std::size_t>(partners[c.place])] = FromEarlierPart;
        }
    }
}

// The force products of every part's pairs into a later part, and whether each is inside
// the hard core or at distance 0: all parts' pairs shared evenly among the threads (the
// first part has the most, the last none).
void CrossingForces(const Pass& p, NeighbourList::PassScratch& s, int parts) {
    std::vector<std::size_t> before(static_cast<std::size_t>(parts) + 1, 0);
    for (std::size_t t = 0; t < static_cast<std::size_t>(parts); ++t) {
        before[t + 1] = before[t] + s.crossing[t].size();
    }
    ForParts(0, static_cast<int>(before.back()), parts, [&](int, int from, int to) {
        std::size_t t = static_cast<std::size_t>(
            std::upper_bound(before.begin(), before.end(), static_cast<std::size_t>(from)) -
            before.begin() - 1);
        for (int at = from; at < to; ++at) {
            while (static_cast<std::size_t>(at) >= before[t + 1]) {
                ++t;
            }
            NeighbourList::PassScratch::Crossing& c =
                s.crossing[t][static_cast<std::size_t>(at) - before[t]];
            const int j = p.partners[c.place];
            Real u = 0, w = 0;
            PairProducts(p.x, p.y, c.i, j, p.width, p.height, c.fx, c.fy, u, w);
            Real dx = p.x[c.i] - p.x[j], dy = p.y[c.i] - p.y[j];
            MinimumImage(dx, dy, p.width, p.height);
            const Real r = std::sqrt(dx * dx + dy * dy);
            c.flag = ((r < p.radius) | (r == 0)) ? 1 : 0;
        }
    });
}

} // namespace

void ListedForcePass(NeighbourList& list, const ParticleArray& X, const ParticleArray& Y,
                     ParticleArray& AX, ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                     int N, int BoxWidth, int BoxHeight, Real ParticleRadius, Real& PotentialSum,
                     PressureTerms& terms, const KickRequest& kick, int parts, bool sumsZeroed) {
    NeighbourList::PassScratch& s = list.Scratch();
    const int groups = SumGroups(N);
    s.groupSums.resize(4 * static_cast<std::size_t>(groups));
    s.groupFlags.resize(static_cast<std::size_t>(groups));
    if (parts > 1 && (s.build != list.Builds() || s.parts != parts)) {
        MarkFromEarlierParts(list, N, parts, s);
        s.build = list.Builds();
        s.parts = parts;
    }
    s.waiting.resize(static_cast<std::size_t>(parts));
    s.exchanged.resize(static_cast<std::size_t>(parts));
    s.sums.resize(2 * (static_cast<std::size_t>(N) + 1));
    const Pass pass{.list = list,
                    .partners = list.Partners(),
                    .x = X.Base(),
                    .y = Y.Base(),
                    .ax = AX.Base(),
                    .ay = AY.Base(),
                    .acc = s.sums.data(),
                    .sumsZeroed = sumsZeroed,
                    .vx = VX.Base(),
                    .vy = VY.Base(),
                    .N = N,
                    .width = BoxWidth,
                    .height = BoxHeight,
                    .radius = ParticleRadius,
                    .grouped = SumsByGroups(N),
                    .kick = kick,
                    .marks = parts > 1 ? s.marks.data() : nullptr,
                    .crossing = parts > 1 ? &s.crossing : nullptr,
                    .groupSums = s.groupSums.data(),
                    .groupFlags = s.groupFlags.data()};
    if (parts > 1) {
        CrossingForces(pass, s, parts);
    }
    std::array<PressureTerms, MaxParts> partTerms;
    std::array<char, MaxParts> completed;
    Real chain = PotentialSum;
    ForParts(0, groups, parts, [&](int t, int g0, int g1) {
        const std::size_t k = static_cast<std::size_t>(t);
        s.waiting[k].clear();
        s.exchanged[k].clear();
        PartRun run(pass, t, GroupFirst(g0), std::min(N + 1, GroupFirst(g1)), chain, &s.waiting[k],
                    &s.exchanged[k]);
        completed[k] = run.Run();
        partTerms[k] = run.Terms();
        if (parts == 1) {
            chain = run.Potential();
        }
    });
    for (int t = 0; t < parts; ++t) {
        terms.exchanges += partTerms[static_cast<std::size_t>(t)].exchanges;
    }
    if (parts == 1) {
        terms.collision = partTerms[0].collision;
    }
    if (std::find(completed.begin(), completed.begin() + parts, 0) != completed.begin() + parts) {
        if (!pass.grouped) {
            PotentialSum = chain;
        }
        ThrowDivisionByZero();
    }
    if (parts > 1) {
        AfterParts(pass, s, parts).Run(terms);
    }
    // The groups' sums in order.
    Real potential = PotentialSum, kinetic = kick.apply ? *kick.kinetic : 0,
         virial = kick.apply ? *kick.virial : 0;
    for (int g = 0; g < groups; ++g) {
        const Real* sums = s.groupSums.data() + 4 * static_cast<std::size_t>(g);
        potential += sums[SumU];
        terms.pairVirial += sums[SumW];
        kinetic += sums[SumK];
        virial += sums[SumV];
    }
    PotentialSum = pass.grouped ? potential : chain;
    if (kick.apply) {
        *kick.kinetic = kinetic;
        *kick.virial = virial;
    }
}
