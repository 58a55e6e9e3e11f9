/*
 * Each step enters the blocking sums and a running partial block; a full block is stored as its
 * mean.
 */
#include "engine/StepSeries.h"

void StepSeries::Clear() {
    blocks_.Clear();
    kept_.clear(); // keeps its capacity: a movie clears it every frame
    blockLength_ = 1;
    partialSum_ = 0;
    partialCount_ = 0;
}

void StepSeries::Add(double value) {
    blocks_.Add(value);
    partialSum_ += value;
    if (++partialCount_ < blockLength_) {
        return;
    }
    kept_.push_back(partialSum_ / static_cast<double>(blockLength_));
    partialSum_ = 0;
    partialCount_ = 0;
    if (kept_.size() < 2 * KeptMost) {
        return;
    }
    // Merging in place works because slot k reads slots 2k and 2k+1, which no earlier turn has
    // overwritten: 4096 means become 2048. The partial block is empty here, so the length can
    // double.
    for (std::size_t k = 0; k < KeptMost; ++k) {
        kept_[k] = 0.5 * (kept_[2 * k] + kept_[2 * k + 1]);
    }
    kept_.resize(KeptMost);
    blockLength_ *= 2;
}
