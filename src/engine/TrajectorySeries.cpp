#include "engine/TrajectorySeries.h"

#include <utility>

void TrajectorySeries::Clear() {
    older_.Clear();
    newer_.Clear();
    count_ = 0;
    olderStart_ = 0;
    newerStart_ = FirstTurn;
}

void TrajectorySeries::Add(double value) {
    if (count_ == 2 * newerStart_) {
        // The newer holds the latest half: it becomes the one read, and a new one starts.
        std::swap(older_, newer_);
        newer_.Clear();
        olderStart_ = newerStart_;
        newerStart_ = count_;
    }
    older_.Add(value);
    if (count_ >= newerStart_) {
        newer_.Add(value);
    }
    ++count_;
}
