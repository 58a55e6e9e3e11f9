#include "engine/NeighbourList.h"

#include "engine/PairModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
__attribute__((target_clones("avx512f", "avx2", "default"))) void
MarkClose(float xi, float yi, const float* __restrict cx, const float* __restrict cy, int blocks,
          float width, float height, float bound, unsigned char* __restrict mark) {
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

// Whether `width` fits MinWidths times along a side of `length`.
bool Fits(int length, Real width) {
    return length / width >= MinWidths;
}

// Whether each particle is inside the box and closer than `limit` to where it was at the
// last build: in vector registers, for all particles at once.
__attribute__((target_clones("avx512f", "avx2", "default"))) void
CompareWithBuild(const Real* __restrict x, const Real* __restrict y, const Real* __restrict bx,
                 const Real* __restrict by, int N, int BoxWidth, int BoxHeight, Real limit,
                 bool& inside, bool& moved) {
    const Real limit2 = limit * limit;
    int outside = 0;
    int far = 0;
    for (int k = 0; k < N; ++k) {
        outside |= !((x[k] >= 0) & (x[k] <= BoxWidth) & (y[k] >= 0) & (y[k] <= BoxHeight));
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
    return std::clamp(MinSkin * std::sqrt(0.8 / density), MinSkin, MaxSkin);
}

int NeighbourList::Check(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                         int BoxHeight, Real reach) const {
    const Real width = reach + SkinFor(N, BoxWidth, BoxHeight);
    if (!(Fits(BoxWidth, width) && Fits(BoxHeight, width))) {
        return 2;
    }
    const bool same = N == n_ && BoxWidth == width_ && BoxHeight == height_ && reach == reach_;
    // Each particle may have moved up to half the skin (a little less, for rounding).
    bool inside = true;
    bool moved = false;
    CompareWithBuild(X.data(), Y.data(), builtX_.data(), builtY_.data(), N, BoxWidth, BoxHeight,
                     0.5 * skin_ * 0.999, inside, moved);
    if (!inside) {
        return 2; // a position outside the box folds differently: no shortcuts
    }
    return same && !moved ? 0 : 1;
}

void NeighbourList::Build(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                          int BoxHeight, Real reach) {
    n_ = N;
    width_ = BoxWidth;
    height_ = BoxHeight;
    reach_ = reach;
    skin_ = SkinFor(N, BoxWidth, BoxHeight);
    ++builds_;
    std::copy(X.data(), X.data() + N, builtX_.begin());
    std::copy(Y.data(), Y.data() + N, builtY_.begin());
    // The single-precision copies end in zeros: candidates read in whole blocks read those
    // beyond N.
    std::copy(X.data(), X.data() + N, nearX_.begin());
    std::copy(Y.data(), Y.data() + N, nearY_.begin());
    std::fill(nearX_.begin() + N, nearX_.end(), 0.0f);
    std::fill(nearY_.begin() + N, nearY_.end(), 0.0f);
    const float bound = NearBound(reach + skin_, std::max(BoxWidth, BoxHeight));
    partners_.resize(static_cast<std::size_t>(std::max(N, 1)) * std::max(N, 1) / 2);
    // Particle k is at k - 1 in the copies: the candidates j > i start at i.
    int count = 0;
    for (int i = 1; i <= N; ++i) {
        first_[static_cast<std::size_t>(i)] = count;
        const int candidates = N - i;
        const int blocks = (candidates + MarkBlock - 1) / MarkBlock;
        MarkClose(nearX_[static_cast<std::size_t>(i - 1)], nearY_[static_cast<std::size_t>(i - 1)],
                  nearX_.data() + i, nearY_.data() + i, blocks, static_cast<float>(BoxWidth),
                  static_cast<float>(BoxHeight), bound, mark_.data());
        count += AppendMarked(mark_.data(), candidates, i + 1, partners_.data() + count);
    }
    first_[static_cast<std::size_t>(std::max(N, 0) + 1)] = count;
    IndexByPartner(N, count);
    for (std::vector<Real>* v : {&scratch_.dx, &scratch_.dy, &scratch_.r, &scratch_.u}) {
        v->resize(static_cast<std::size_t>(count));
    }
    scratch_.fxy.resize(2 * static_cast<std::size_t>(count));
}

void NeighbourList::IndexByPartner(int N, int count) {
    std::fill(incomingFirst_.begin(), incomingFirst_.begin() + N + 2, 0);
    for (int p = 0; p < count; ++p) {
        ++incomingFirst_[static_cast<std::size_t>(partners_[static_cast<std::size_t>(p)] + 1)];
    }
    for (int k = 1; k <= N; ++k) {
        incomingFirst_[static_cast<std::size_t>(k + 1)] +=
            incomingFirst_[static_cast<std::size_t>(k)];
    }
    incoming_.resize(static_cast<std::size_t>(count));
    std::array<int, MaxParticles + 2> next = incomingFirst_;
    // In ascending p, which is ascending i.
    for (int p = 0; p < count; ++p) {
        const int j = partners_[static_cast<std::size_t>(p)];
        incoming_[static_cast<std::size_t>(next[static_cast<std::size_t>(j)]++)] = p;
    }
}

bool NeighbourList::Update(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                           int BoxHeight, Real reach) {
    const int verdict = Check(X, Y, N, BoxWidth, BoxHeight, reach);
    if (verdict == 2) {
        return false;
    }
    if (verdict == 1) {
        Build(X, Y, N, BoxWidth, BoxHeight, reach);
    }
    return true;
}
