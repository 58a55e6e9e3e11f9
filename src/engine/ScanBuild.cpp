#include "engine/ScanBuild.h"
#include "engine/TargetClones.h"

#include "engine/FloatNear.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Marks with 0xFF each candidate k (at cx[k], cy[k]) closer to (xi, yi) than sqrt(bound),
// with 0 the others: in single precision, whole blocks of candidates at a time. The caller
// widens the bound by more than the rounding.
LJLAB_TARGET_CLONES void MarkClose(float xi, float yi, const float* __restrict cx,
                                   const float* __restrict cy, int blocks, float width,
                                   float height, float bound, unsigned char* __restrict mark) {
    for (int k = 0; k < blocks * ScanBuilder::MarkBlock; ++k) {
        const float dx = FoldNear(xi - cx[k], width);
        const float dy = FoldNear(yi - cy[k], height);
        mark[k] = dx * dx + dy * dy < bound ? 0xFF : 0;
    }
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

} // namespace

void ScanBuilder::Build(const float* nearX, const float* nearY, int N, int BoxWidth, int BoxHeight,
                        float bound, ListedPairs& pairs) {
    std::vector<int>& first = pairs.first;
    UninitVector<int>& partners = pairs.partners;
    first.resize(static_cast<std::size_t>(std::max(N, 0)) + 2);
    mark_.resize(static_cast<std::size_t>(std::max(N, 0)) + MarkBlock);
    // Particle k is at k - 1 in the copies: the candidates j > i start at i.
    int count = 0;
    for (int i = 1; i <= N; ++i) {
        first[static_cast<std::size_t>(i)] = count;
        const int candidates = N - i;
        if (partners.size() < static_cast<std::size_t>(count + candidates)) {
            partners.resize(std::max(2 * partners.size(), std::size_t(count + candidates)));
        }
        const int blocks = (candidates + MarkBlock - 1) / MarkBlock;
        MarkClose(nearX[i - 1], nearY[i - 1], nearX + i, nearY + i, blocks,
                  static_cast<float>(BoxWidth), static_cast<float>(BoxHeight), bound, mark_.data());
        count += AppendMarked(mark_.data(), candidates, i + 1, partners.data() + count);
    }
    first[static_cast<std::size_t>(std::max(N, 0) + 1)] = count;
}

void ListEveryPair(int N, ListedPairs& pairs) {
    const std::size_t n = static_cast<std::size_t>(std::max(N, 0));
    pairs.first.resize(n + 2);
    pairs.partners.resize(std::max<std::size_t>(n * (n + 1) / 2, 1));
    int count = 0;
    for (int i = 1; i <= N; ++i) {
        pairs.first[static_cast<std::size_t>(i)] = count;
        for (int j = i + 1; j <= N; ++j) {
            pairs.partners[static_cast<std::size_t>(count++)] = j;
        }
    }
    pairs.first[static_cast<std::size_t>(N) + 1] = count;
}
