#include "engine/PartCuts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void PartCuts::Recut(int groups, int parts) {
    const std::size_t n = static_cast<std::size_t>(std::max(parts, 1));
    std::vector<double> speed(n, 1.0);
    const bool timed = Parts() == parts && cuts.back() == groups &&
                       std::all_of(seconds.begin(), seconds.end(), [](double s) { return s > 0; });
    if (timed) {
        for (std::size_t t = 0; t < n; ++t) {
            speed[t] = (cuts[t + 1] - cuts[t]) / seconds[t];
        }
    }
    const double total = std::accumulate(speed.begin(), speed.end(), 0.0);
    std::vector<int> next(n + 1, 0);
    double before = 0;
    for (std::size_t t = 1; t < n; ++t) {
        before += speed[t - 1];
        // The cut at which every part would take as long, or halfway to it from the last cut
        // (a thread's speed changes, and one slow pass should not move the cuts all the way).
        const double even = groups * before / total;
        const int at = static_cast<int>(std::lround(timed ? 0.5 * (cuts[t] + even) : even));
        // At least one group a part (while there are as many groups as parts).
        const int low = next[t - 1] + (groups >= parts ? 1 : 0);
        const int high = groups - (groups >= parts ? parts - static_cast<int>(t) : 0);
        next[t] = std::clamp(at, low, std::max(low, high));
    }
    next[n] = groups;
    cuts = std::move(next);
    seconds.assign(n, 0.0);
}
