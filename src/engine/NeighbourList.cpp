#include "engine/NeighbourList.h"
#include "engine/TargetClones.h"

#include "engine/PairModel.h"
#include "engine/Threads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The list serves boxes at least this many reach + skin widths along each side.
constexpr int MinWidths = 3;

// Folds a single-precision separation component into the nearest image, as MinimumImage
// does in double precision.
inline float FoldNear(float d, float length) {
    const float down = d > length / 2 ? length : 0.0f;
    const float up = d < -length / 2 ? length : 0.0f;
    return (d - down) + up;
}

// Marks with 0xFF each candidate k (at cx[k], cy[k]) closer to (xi, yi) than sqrt(bound),
// with 0 the others: in single precision (twice as many to a vector register), whole blocks
// of candidates at a time. The caller widens the bound by more than the rounding.
LJLAB_TARGET_CLONES void MarkClose(float xi, float yi, const float* __restrict cx,
                                   const float* __restrict cy, int blocks, float width,
                                   float height, float bound, unsigned char* __restrict mark) {
    for (int k = 0; k < blocks * NeighbourList::MarkBlock; ++k) {
        const float dx = FoldNear(xi - cx[k], width);
        const float dy = FoldNear(yi - cy[k], height);
        mark[k] = dx * dx + dy * dy < bound ? 0xFF : 0;
    }
}

// The single-precision bound that marks every pair closer than `width` in double precision:
// positions, differences and folds in a box of side up to `side` are off by less than
// 1e-6 * side each way in single precision; extra pairs cost little, missing ones would
// change results.
float NearBound(Real width, int side) {
    const Real widened = width * (1 + 1e-6) + 1e-6 * side;
    return static_cast<float>(widened * widened * (1 + 1e-6));
}

// Sorts a short run of partners into ascending order.
void SortShort(int* begin, int* end) {
    for (int* p = begin + 1; p < end; ++p) {
        const int value = *p;
        int* q = p;
        for (; q > begin && q[-1] > value; --q) {
            *q = q[-1];
        }
        *q = value;
    }
}

// Candidates of a cell build are looked at this many at a time (one vector register of
// single-precision numbers with AVX-512); the cells' arrays hold this many more.
constexpr int Lanes = 16;
static_assert(CellGrid::Pad >= Lanes, "the cells' arrays hold a whole read past their end");

// What a cell build reads: cell c's members at start[c] .. start[c + 1] - 1, in ascending
// order, with their single-precision positions; each particle's cell and position (particle
// k at k - 1).
struct Cells {
    const int* start;
    const int* members;
    const float* x;
    const float* y;
    const int* cellOf;
    const float* nearX;
    const float* nearY;
    int columns, rows;
    float width, height, bound;
};

// A run of places in the cell order.
struct Span {
    int begin, end;
};

// The 3 x 3 cells around particle i's as runs of places: each row of three cells lies side
// by side in the cell order, except where it wraps around the box (then two runs). Returns
// how many runs.
inline int SpansAround(const Cells& c, int i, std::array<Span, 6>& spans) {
    const int cell = c.cellOf[i - 1];
    const int cx = cell % c.columns, cy = cell / c.columns;
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        const int y = cy + dy;
        const int* row = c.start + (y < 0 ? y + c.rows : y >= c.rows ? y - c.rows : y) * c.columns;
        if (cx == 0) {
            spans[static_cast<std::size_t>(count++)] = {row[0], row[2]};
            spans[static_cast<std::size_t>(count++)] = {row[c.columns - 1], row[c.columns]};
        } else if (cx == c.columns - 1) {
            spans[static_cast<std::size_t>(count++)] = {row[cx - 1], row[c.columns]};
            spans[static_cast<std::size_t>(count++)] = {row[0], row[1]};
        } else {
            spans[static_cast<std::size_t>(count++)] = {row[cx - 1], row[cx + 2]};
        }
    }
    return count;
}

// Sorts up to Lanes distinct partners into ascending order by counting, for each, the smaller
// ones: no branch that depends on the values, which an insertion sort mispredicts often.
inline void SortByRank(int* values, int count) {
    int v[Lanes], sorted[Lanes];
    for (int l = 0; l < Lanes; ++l) {
        v[l] = l < count ? values[l] : std::numeric_limits<int>::max();
    }
    for (int k = 0; k < count; ++k) {
        int rank = 0;
        for (int l = 0; l < count; ++l) {
            rank += v[l] < v[k] ? 1 : 0;
        }
        sorted[rank] = v[k];
    }
    std::copy(sorted, sorted + count, values);
}

// Writes to `out` the members later than i and closer to it than sqrt(bound) of the runs, in
// ascending order; Lanes candidates at a time (no branch per candidate or per cell: the tests
// go either way about as often). Returns how many it wrote.
LJLAB_TARGET_CLONES int ListRow(const Cells& c, int i, const Span* spans, int count,
                                int* __restrict out) {
    const float xi = c.nearX[i - 1], yi = c.nearY[i - 1];
    int kept = 0;
    for (int s = 0; s < count; ++s) {
        for (int q = spans[s].begin; q < spans[s].end; q += Lanes) {
            unsigned char mark[Lanes];
            for (int l = 0; l < Lanes; ++l) {
                const float dx = FoldNear(xi - c.x[q + l], c.width);
                const float dy = FoldNear(yi - c.y[q + l], c.height);
                mark[l] = ((dx * dx + dy * dy < c.bound) & (c.members[q + l] > i)) ? 0xFF : 0;
            }
            const int valid = std::min(Lanes, spans[s].end - q);
#if defined(__SSE2__)
            unsigned bits = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mark))));
            bits &= (1u << valid) - 1;
            while (bits != 0) {
                out[kept++] = c.members[q + __builtin_ctz(bits)];
                bits &= bits - 1;
            }
#else
            for (int l = 0; l < valid; ++l) {
                out[kept] = c.members[q + l];
                kept += mark[l] != 0 ? 1 : 0;
            }
#endif
        }
    }
    if (kept <= Lanes) {
        SortByRank(out, kept);
    } else {
        SortShort(out, out + kept);
    }
    return kept;
}

// Appends first + k for every marked k < count to out; returns how many it appended.
int AppendMarked(const unsigned char* mark, int count, int first, int* out) {
    int appended = 0;
#if defined(__SSE2__)
    // Sixteen marks at a time, as the bits of one word: only the few marked ones are visited.
    for (int k = 0; k < count; k += 16) {
        unsigned bits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mark + k))));
        if (count - k < 16) {
            bits &= (1u << (count - k)) - 1;
        }
        while (bits != 0) {
            out[appended++] = first + k + __builtin_ctz(bits);
            bits &= bits - 1;
        }
    }
#else
    for (int k = 0; k < count; ++k) {
        out[appended] = first + k;
        appended += mark[k] != 0 ? 1 : 0;
    }
#endif
    return appended;
}

// How many cells of at least `width` fit along a side of `length`, with room to spare for
// the rounding of a particle's cell: a pair closer than `width` is always in the same or
// in neighbouring cells.
int CellsAlong(int length, Real width) {
    const Real cell = width * (1 + 1e-5) + 1e-5 * length;
    return static_cast<int>(length / cell);
}

// Whether `width` fits MinWidths times along a side of `length`.
bool Fits(int length, Real width) {
    return length / width >= MinWidths;
}

// Whether each particle is inside the box and closer than `limit` to where it was at the
// last build: in vector registers, for all particles at once.
LJLAB_TARGET_CLONES void CompareWithBuild(const Real* __restrict x, const Real* __restrict y,
                                          const float* __restrict bx, const float* __restrict by,
                                          int N, int BoxWidth, int BoxHeight, Real limit,
                                          bool& inside, bool& moved) {
    const Real limit2 = limit * limit;
    int outside = 0;
    int far = 0;
    for (int k = 0; k < N; ++k) {
        outside |= !((x[k] >= 0) & (x[k] <= BoxWidth) & (y[k] >= 0) & (y[k] <= BoxHeight));
        if (bx == nullptr) {
            continue;
        }
        Real dx = x[k] - bx[k];
        Real dy = y[k] - by[k];
        MinimumImage(dx, dy, BoxWidth, BoxHeight);
        far |= !(dx * dx + dy * dy < limit2);
    }
    inside = outside == 0;
    moved = far != 0;
}

} // namespace

Real NeighbourList::SkinFor(int N, int BoxWidth, int BoxHeight) {
    const Real density = N / (static_cast<Real>(BoxWidth) * BoxHeight);
    if (!(density > 0 && density < std::numeric_limits<Real>::infinity())) {
        return MinSkin;
    }
    return std::clamp(SkinAtDense * std::sqrt(0.8 / density), MinSkin, MaxSkin);
}

double NeighbourList::PairsPerStep(int N, int BoxWidth, int BoxHeight, Real reach) {
    const double every = 0.5 * N * (N - 1.0);
    const Real width = reach + SkinFor(N, BoxWidth, BoxHeight);
    if (!(Fits(BoxWidth, width) && Fits(BoxHeight, width))) {
        return every;
    }
    const double density = N / (static_cast<double>(BoxWidth) * BoxHeight);
    return std::min(every, 0.5 * N * density * std::numbers::pi * width * width);
}

NeighbourList::Verdict NeighbourList::Check(const ParticleArray& X, const ParticleArray& Y, int N,
                                            int BoxWidth, int BoxHeight, Real reach,
                                            int threads) const {
    const Real width = reach + SkinFor(N, BoxWidth, BoxHeight);
    if (!(Fits(BoxWidth, width) && Fits(BoxHeight, width))) {
        return Verdict::NoNearList;
    }
    const bool same = N == n_ && BoxWidth == width_ && BoxHeight == height_ && reach == reach_;
    // Each particle may have moved up to half the skin (a little less, for rounding). A list
    // made for another system is compared with the positions themselves: only whether they
    // are inside the box counts then.
    const float* bx = same ? nearX_.data() : nullptr;
    const float* by = same ? nearY_.data() : nullptr;
    const int parts = ThreadsFor(N, threads);
    std::array<char, MaxParts> inside, moved; // the first `parts` are filled
    ForParts(0, N, parts, [&](int t, int from, int to) {
        bool in = true, far = false;
        CompareWithBuild(X.data() + from, Y.data() + from, same ? bx + from : nullptr,
                         same ? by + from : nullptr, to - from, BoxWidth, BoxHeight, moveLimit_, in,
                         far);
        inside[static_cast<std::size_t>(t)] = in;
        moved[static_cast<std::size_t>(t)] = far;
    });
    if (std::find(inside.begin(), inside.begin() + parts, 0) != inside.begin() + parts) {
        return Verdict::NoNearList; // a position outside the box folds differently: no shortcuts
    }
    const bool far = std::find(moved.begin(), moved.begin() + parts, 1) != moved.begin() + parts;
    return !same || far ? Verdict::Rebuild : Verdict::Serves;
}

void NeighbourList::Build(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                          int BoxHeight, Real reach, int threads) {
    // About as many pairs as the last list of these particles had, or as a uniform fluid has
    // (at most 32 a particle: a crowded box's list grows as it needs).
    const Real width = reach + SkinFor(N, BoxWidth, BoxHeight);
    const Real uniform = 0.5 * N * (N / (static_cast<Real>(BoxWidth) * BoxHeight)) *
                         std::numbers::pi * width * width;
    expectedPairs_ = N == n_ && !everyPair_ ? PairCount() : std::min(uniform, 32.0 * N);
    everyPair_ = false;
    n_ = N;
    width_ = BoxWidth;
    height_ = BoxHeight;
    reach_ = reach;
    skin_ = SkinFor(N, BoxWidth, BoxHeight);
    // A position in single precision is off by at most max(width, height) 2^-24 on each axis.
    moveLimit_ = 0.5 * skin_ * 0.999 - std::max(BoxWidth, BoxHeight) * 0x1p-22;
    ++builds_;
    const std::size_t n = static_cast<std::size_t>(std::max(N, 0));
    // The positions of the build in single precision, for finding the pairs and for the
    // move test; they end in zeros, since candidates read in whole blocks read those beyond
    // N. Copied in parts, on the pass's threads.
    nearX_.resize(n + MarkBlock);
    nearY_.resize(n + MarkBlock);
    std::fill(nearX_.begin() + static_cast<std::ptrdiff_t>(n), nearX_.end(), 0.0f);
    std::fill(nearY_.begin() + static_cast<std::ptrdiff_t>(n), nearY_.end(), 0.0f);
    const int parts = ThreadsFor(N, threads);
    ForParts(0, N, parts, [&](int, int from, int to) {
        const Real* x = X.data();
        const Real* y = Y.data();
        for (int k = from; k < to; ++k) {
            const std::size_t at = static_cast<std::size_t>(k);
            nearX_[at] = static_cast<float>(x[k]);
            nearY_[at] = static_cast<float>(y[k]);
        }
    });
    first_.resize(n + 2);
    const float bound = NearBound(width, std::max(BoxWidth, BoxHeight));
    const int columns = CellsAlong(BoxWidth, width);
    const int rows = CellsAlong(BoxHeight, width);
    byCells_ = N >= CellsFrom && columns >= MinWidths && rows >= MinWidths;
    columns_ = columns;
    rows_ = rows;
    if (byCells_) {
        BuildByCells(X.data(), Y.data(), N, BoxWidth, BoxHeight, bound, columns, rows, threads);
    } else {
        BuildByScan(N, BoxWidth, BoxHeight, bound);
    }
    ListOwners(N, parts);
}

void NeighbourList::ListOwners(int N, int parts) {
    const int count = first_[static_cast<std::size_t>(N) + 1];
    hasOwners_ = count < 2 * static_cast<long long>(N);
    if (!hasOwners_) {
        UninitVector<int>().swap(owners_);
        return;
    }
    owners_.resize(static_cast<std::size_t>(count));
    ForParts(1, N + 1, parts, [&](int, int from, int to) {
        for (int i = from; i < to; ++i) {
            std::fill(owners_.begin() + First(i), owners_.begin() + First(i + 1), i);
        }
    });
}

void NeighbourList::BuildByScan(int N, int BoxWidth, int BoxHeight, float bound) {
    mark_.resize(static_cast<std::size_t>(std::max(N, 0)) + MarkBlock);
    // Particle k is at k - 1 in the copies: the candidates j > i start at i.
    int count = 0;
    for (int i = 1; i <= N; ++i) {
        first_[static_cast<std::size_t>(i)] = count;
        const int candidates = N - i;
        if (partners_.size() < static_cast<std::size_t>(count + candidates)) {
            partners_.resize(std::max(2 * partners_.size(), std::size_t(count + candidates)));
        }
        const int blocks = (candidates + MarkBlock - 1) / MarkBlock;
        MarkClose(nearX_[static_cast<std::size_t>(i - 1)], nearY_[static_cast<std::size_t>(i - 1)],
                  nearX_.data() + i, nearY_.data() + i, blocks, static_cast<float>(BoxWidth),
                  static_cast<float>(BoxHeight), bound, mark_.data());
        count += AppendMarked(mark_.data(), candidates, i + 1, partners_.data() + count);
    }
    first_[static_cast<std::size_t>(std::max(N, 0) + 1)] = count;
}

void NeighbourList::BuildByCells(const Real* x, const Real* y, int N, int BoxWidth, int BoxHeight,
                                 float bound, int columns, int rows, int threads) {
    ++cellBuilds_;
    const int parts = ThreadsFor(N, threads);
    grid_.Sort(x, y, nearX_, nearY_, N, BoxWidth, BoxHeight, columns, rows, parts);
    // Each part of the particles lists its partners on its own, the first into the list
    // itself (room for all reserved), the others beside it; then those are appended. So a
    // build holds one list and the later parts' share of one, not two lists.
    found_.resize(static_cast<std::size_t>(parts));
    partners_.clear();
    partners_.reserve(static_cast<std::size_t>(1.1 * expectedPairs_) + 64);
    ForParts(1, N + 1, parts, [&](int t, int from, int to) {
        ListFromCells(from, to, columns, rows, BoxWidth, BoxHeight, bound,
                      t == 0 ? partners_ : found_[static_cast<std::size_t>(t)]);
    });
    std::vector<int> offset(static_cast<std::size_t>(parts) + 1, 0);
    offset[1] = static_cast<int>(partners_.size());
    for (int t = 1; t < parts; ++t) {
        offset[static_cast<std::size_t>(t) + 1] =
            offset[static_cast<std::size_t>(t)] +
            static_cast<int>(found_[static_cast<std::size_t>(t)].size());
    }
    const int count = offset.back();
    first_[static_cast<std::size_t>(N) + 1] = count;
    if (parts > 1) {
        partners_.resize(static_cast<std::size_t>(count));
        ForParts(1, N + 1, parts, [&](int t, int from, int to) {
            if (t == 0) {
                return; // in place
            }
            const int shift = offset[static_cast<std::size_t>(t)];
            for (int i = from; i < to; ++i) {
                first_[static_cast<std::size_t>(i)] += shift;
            }
            const UninitVector<int>& part = found_[static_cast<std::size_t>(t)];
            std::copy(part.begin(), part.end(), partners_.begin() + shift);
        });
    }
    // The parts' lists are not kept between builds: a large system's memory is mostly pairs.
    for (UninitVector<int>& part : found_) {
        UninitVector<int>().swap(part);
    }
}

void NeighbourList::ListFromCells(int from, int to, int columns, int rows, int BoxWidth,
                                  int BoxHeight, float bound, UninitVector<int>& list) {
    // The rows go to a vector of this thread's own: the parts' vectors lie side by side, and
    // their sizes, written at every row, would share cache lines among the threads.
    UninitVector<int> out;
    out.swap(list);
    out.clear();
    // About as many pairs as expected for these particles, with room to spare.
    const double share = static_cast<double>(to - from) / std::max(n_, 1);
    out.reserve(static_cast<std::size_t>(1.1 * share * expectedPairs_) + 64);
    const Cells cells{grid_.Starts(),
                      grid_.Members(),
                      grid_.MemberX(),
                      grid_.MemberY(),
                      grid_.CellsOf(),
                      nearX_.data(),
                      nearY_.data(),
                      columns,
                      rows,
                      static_cast<float>(BoxWidth),
                      static_cast<float>(BoxHeight),
                      bound};
    for (int i = from; i < to; ++i) {
        const std::size_t start = out.size();
        first_[static_cast<std::size_t>(i)] = static_cast<int>(start);
        std::array<Span, 6> spans;
        const int count = SpansAround(cells, i, spans);
        int candidates = 0;
        for (int s = 0; s < count; ++s) {
            candidates +=
                spans[static_cast<std::size_t>(s)].end - spans[static_cast<std::size_t>(s)].begin;
        }
        // Room for every candidate and one write beyond (a lane that is not kept).
        out.resize(start + static_cast<std::size_t>(candidates) + 1);
        const int kept = ListRow(cells, i, spans.data(), count, out.data() + start);
        out.resize(start + static_cast<std::size_t>(kept));
    }
    list.swap(out);
}

void NeighbourList::IncomingPlaces(int k, std::vector<int>& places) const {
    places.clear();
    const int cell = grid_.CellsOf()[k - 1];
    const int cx = cell % columns_, cy = cell / columns_;
    for (int dy = -1; dy <= 1; ++dy) {
        const int y = (cy + dy + rows_) % rows_;
        for (int dx = -1; dx <= 1; ++dx) {
            const int c = y * columns_ + (cx + dx + columns_) % columns_;
            // Members in ascending order: those before k come first.
            for (int q = grid_.Starts()[c]; q < grid_.Starts()[c + 1]; ++q) {
                const int i = grid_.Members()[q];
                if (i >= k) {
                    break;
                }
                const int* from = partners_.data() + First(i);
                const int* to = partners_.data() + First(i + 1);
                const int* at = std::lower_bound(from, to, k);
                if (at != to && *at == k) {
                    places.push_back(static_cast<int>(at - partners_.data()));
                }
            }
        }
    }
    // A place grows with i: ascending places are ascending i.
    std::sort(places.begin(), places.end());
}

void NeighbourList::BuildEveryPair(int N) {
    n_ = N;
    width_ = height_ = -1; // no box: a list of near pairs is built anew after this one
    everyPair_ = true;
    byCells_ = false;
    hasOwners_ = false;
    ++builds_;
    const std::size_t n = static_cast<std::size_t>(std::max(N, 0));
    first_.resize(n + 2);
    partners_.resize(std::max<std::size_t>(n * (n + 1) / 2, 1));
    int count = 0;
    for (int i = 1; i <= N; ++i) {
        first_[static_cast<std::size_t>(i)] = count;
        for (int j = i + 1; j <= N; ++j) {
            partners_[static_cast<std::size_t>(count++)] = j;
        }
    }
    first_[static_cast<std::size_t>(N) + 1] = count;
}

bool NeighbourList::Update(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                           int BoxHeight, Real reach, int threads) {
    return Act(Check(X, Y, N, BoxWidth, BoxHeight, reach, threads), X, Y, N, BoxWidth, BoxHeight,
               reach, threads);
}

bool NeighbourList::UpdateMoved(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                                int BoxHeight, Real reach, int threads, bool far) {
    const Real width = reach + SkinFor(N, BoxWidth, BoxHeight);
    const Verdict verdict = !(Fits(BoxWidth, width) && Fits(BoxHeight, width)) ? Verdict::NoNearList
                            : !MadeFor(N, BoxWidth, BoxHeight, reach) || far   ? Verdict::Rebuild
                                                                               : Verdict::Serves;
    return Act(verdict, X, Y, N, BoxWidth, BoxHeight, reach, threads);
}

bool NeighbourList::Act(Verdict verdict, const ParticleArray& X, const ParticleArray& Y, int N,
                        int BoxWidth, int BoxHeight, Real reach, int threads) {
    if (verdict == Verdict::NoNearList) {
        // No list of near pairs can serve: a small system lists every pair instead, which
        // serves any positions for as long as the count stays.
        if (N > EveryPairUpTo) {
            return false;
        }
        if (!(everyPair_ && N == n_)) {
            BuildEveryPair(N);
        }
        return true;
    }
    if (verdict == Verdict::Rebuild) {
        Build(X, Y, N, BoxWidth, BoxHeight, reach, threads);
    }
    return true;
}
