#include "engine/RebuildDecision.h"
#include "engine/TargetClones.h"

#include "engine/PairModel.h"
#include "engine/Threads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Where particles are sparse the skin grows as 1 / sqrt(density): about 0.8 at density 0.05,
// down to MinSkin at density 0.36 (every denser fluid takes MinSkin).
Real SparseSkin(Real density) {
    return 0.2 * std::sqrt(0.8 / density);
}

// Whether `width` fits MinWidths times along a side of `length`.
bool FitsAlong(int length, Real width) {
    return length / width >= RebuildDecision::MinWidths;
}

// Whether each particle is inside the box and closer than `limit` to where it was at the
// last build (bx, by; null: only the box counts): in vector registers, for all at once.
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

Real RebuildDecision::SkinFor(int N, int BoxWidth, int BoxHeight) {
    const Real density = N / (static_cast<Real>(BoxWidth) * BoxHeight);
    if (!(density > 0 && density < std::numeric_limits<Real>::infinity())) {
        return MinSkin;
    }
    return std::clamp(SparseSkin(density), MinSkin, MaxSkin);
}

bool RebuildDecision::Fits(int BoxWidth, int BoxHeight, Real width) {
    return FitsAlong(BoxWidth, width) && FitsAlong(BoxHeight, width);
}

double RebuildDecision::PairsPerStep(int N, int BoxWidth, int BoxHeight, Real reach) {
    const double every = 0.5 * N * (N - 1.0);
    const Real width = reach + SkinFor(N, BoxWidth, BoxHeight);
    if (!Fits(BoxWidth, BoxHeight, width)) {
        return every;
    }
    const double density = N / (static_cast<double>(BoxWidth) * BoxHeight);
    return std::min(every, 0.5 * N * density * std::numbers::pi * width * width);
}

RebuildDecision::Verdict RebuildDecision::Check(const ParticleArray& X, const ParticleArray& Y,
                                                int N, int BoxWidth, int BoxHeight, Real reach,
                                                int threads) const {
    if (!Fits(BoxWidth, BoxHeight, reach + SkinFor(N, BoxWidth, BoxHeight))) {
        return Verdict::NoNearList;
    }
    const bool same = BuiltFor(N, BoxWidth, BoxHeight, reach);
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

RebuildDecision::Verdict RebuildDecision::CheckMoved(int N, int BoxWidth, int BoxHeight, Real reach,
                                                     bool far) const {
    if (!Fits(BoxWidth, BoxHeight, reach + SkinFor(N, BoxWidth, BoxHeight))) {
        return Verdict::NoNearList;
    }
    return !BuiltFor(N, BoxWidth, BoxHeight, reach) || far ? Verdict::Rebuild : Verdict::Serves;
}

void RebuildDecision::NoteBuild(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                                int BoxHeight, Real reach, int threads) {
    n_ = N;
    width_ = BoxWidth;
    height_ = BoxHeight;
    reach_ = reach;
    const Real skin = SkinFor(N, BoxWidth, BoxHeight);
    // A position in single precision is off by at most max(width, height) 2^-24 on each axis.
    moveLimit_ = 0.5 * skin * 0.999 - std::max(BoxWidth, BoxHeight) * 0x1p-22;
    const std::size_t n = static_cast<std::size_t>(std::max(N, 0));
    // The positions of the build in single precision, for finding the pairs and for the
    // move test; they end in zeros, since candidates read in whole blocks read those beyond
    // N. Copied in parts, on the pass's threads.
    nearX_.resize(n + Pad);
    nearY_.resize(n + Pad);
    std::fill(nearX_.begin() + static_cast<std::ptrdiff_t>(n), nearX_.end(), 0.0f);
    std::fill(nearY_.begin() + static_cast<std::ptrdiff_t>(n), nearY_.end(), 0.0f);
    ForParts(0, N, ThreadsFor(N, threads), [&](int, int from, int to) {
        const Real* x = X.data();
        const Real* y = Y.data();
        for (int k = from; k < to; ++k) {
            const std::size_t at = static_cast<std::size_t>(k);
            nearX_[at] = static_cast<float>(x[k]);
            nearY_[at] = static_cast<float>(y[k]);
        }
    });
}
