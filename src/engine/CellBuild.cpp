#include "engine/CellBuild.h"
#include "engine/TargetClones.h"

#include "engine/FloatNear.h"
#include "engine/Threads.h"

#include <algorithm>
#include <array>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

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

// Lists the partners of particles from .. to - 1 in `list`, their starts in `first` counted
// from the start of `list`, with room for about `expected` of them.
void ListFromCells(const Cells& cells, int from, int to, double expected, std::vector<int>& first,
                   UninitVector<int>& list) {
    // The rows go to a vector of this thread's own: the parts' vectors lie side by side, and
    // their sizes, written at every row, would share cache lines among the threads.
    UninitVector<int> out;
    out.swap(list);
    out.clear();
    out.reserve(static_cast<std::size_t>(1.1 * expected) + 64);
    for (int i = from; i < to; ++i) {
        const std::size_t start = out.size();
        first[static_cast<std::size_t>(i)] = static_cast<int>(start);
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

} // namespace

int CellBuilder::CellsAlong(int length, Real width) {
    const Real cell = width * (1 + 1e-5) + 1e-5 * length;
    return static_cast<int>(length / cell);
}

void CellBuilder::Build(const Real* x, const Real* y, const std::vector<float>& nearX,
                        const std::vector<float>& nearY, int N, int BoxWidth, int BoxHeight,
                        float bound, int columns, int rows, int threads, double expectedPairs,
                        ListedPairs& pairs) {
    std::vector<int>& first = pairs.first;
    UninitVector<int>& partners = pairs.partners;
    first.resize(static_cast<std::size_t>(std::max(N, 0)) + 2);
    const int parts = ThreadsFor(N, threads);
    grid_.Sort(x, y, nearX, nearY, N, BoxWidth, BoxHeight, columns, rows, parts);
    const Cells cells{grid_.Starts(),
                      grid_.Members(),
                      grid_.MemberX(),
                      grid_.MemberY(),
                      grid_.CellsOf(),
                      nearX.data(),
                      nearY.data(),
                      columns,
                      rows,
                      static_cast<float>(BoxWidth),
                      static_cast<float>(BoxHeight),
                      bound};
    // Each part of the particles lists its partners on its own, the first into the list
    // itself (room for all reserved), the others beside it; then those are appended. So a
    // build holds one list and the later parts' share of one, not two lists.
    found_.resize(static_cast<std::size_t>(parts));
    partners.clear();
    partners.reserve(static_cast<std::size_t>(1.1 * expectedPairs) + 64);
    ForParts(1, N + 1, parts, [&](int t, int from, int to) {
        // About as many pairs as expected for these particles, with room to spare.
        const double share = static_cast<double>(to - from) / std::max(N, 1);
        ListFromCells(cells, from, to, share * expectedPairs, first,
                      t == 0 ? partners : found_[static_cast<std::size_t>(t)]);
    });
    std::vector<int> offset(static_cast<std::size_t>(parts) + 1, 0);
    offset[1] = static_cast<int>(partners.size());
    for (int t = 1; t < parts; ++t) {
        offset[static_cast<std::size_t>(t) + 1] =
            offset[static_cast<std::size_t>(t)] +
            static_cast<int>(found_[static_cast<std::size_t>(t)].size());
    }
    const int count = offset.back();
    first[static_cast<std::size_t>(N) + 1] = count;
    if (parts > 1) {
        partners.resize(static_cast<std::size_t>(count));
        ForParts(1, N + 1, parts, [&](int t, int from, int to) {
            if (t == 0) {
                return; // in place
            }
            const int shift = offset[static_cast<std::size_t>(t)];
            for (int i = from; i < to; ++i) {
                first[static_cast<std::size_t>(i)] += shift;
            }
            const UninitVector<int>& part = found_[static_cast<std::size_t>(t)];
            std::copy(part.begin(), part.end(), partners.begin() + shift);
        });
    }
    // The parts' lists are not kept between builds: a large system's memory is mostly pairs.
    for (UninitVector<int>& part : found_) {
        UninitVector<int>().swap(part);
    }
}
