/*
 * Manages aligned storage for arrays numbered from 1, held either by an array itself or as one
 * half of a block shared by two axes. Element access goes through base_ in both cases, so whatever
 * replaces the storage must also reset base_. Growing or assigning an axis goes through its pair,
 * which may move both axes to a new block; pointers taken earlier are then stale.
 */
#include "engine/ParticleArray.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {
constexpr std::size_t LineBytes = 64;
constexpr std::ptrdiff_t LineReals = LineBytes / sizeof(Real);

// The reals are left uninitialized; both callers fill all of them before handing them on.
LinedReals NewReals(std::ptrdiff_t count) {
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(Real);
    return LinedReals(static_cast<Real*>(::operator new[](bytes, std::align_val_t{LineBytes})));
}

LinedReals ZeroedReals(std::ptrdiff_t count) {
    LinedReals reals = NewReals(count);
    std::fill_n(reals.get(), count, Real(0));
    return reals;
}

LinedReals CopiedReals(const Real* from, int count) {
    LinedReals reals = NewReals(count);
    std::copy_n(from, count, reals.get());
    return reals;
}
} // namespace

void FreeLinedReals::operator()(Real* reals) const noexcept {
    ::operator delete[](reals, std::align_val_t{LineBytes});
}

// One real more than the capacity, for slot 0. own_ is declared before base_, so it is already set
// when base_ reads it.
ParticleArray::ParticleArray(int capacity)
    : own_(ZeroedReals(capacity + 1)), base_(own_.get()), capacity_(capacity) {}

ParticleArray::ParticleArray(const ParticleArray& other)
    : own_(CopiedReals(other.base_, other.capacity_ + 1)), base_(own_.get()),
      capacity_(other.capacity_) {}

// A move may allocate (out of a pair, or a fresh block), so it may throw.

// NOLINTNEXTLINE(performance-noexcept-move-constructor)
ParticleArray::ParticleArray(ParticleArray&& other) {
    if (other.pair_ == nullptr) {
        Steal(other);
    } else { // an axis's reals are its pair's: copied
        own_ = CopiedReals(other.base_, other.capacity_ + 1);
        base_ = own_.get();
        capacity_ = other.capacity_;
    }
}

ParticleArray& ParticleArray::operator=(const ParticleArray& other) {
    if (this == &other) {
        return *this;
    }
    if (pair_ != nullptr) {
        // Slots past an axis's capacity stay 0, as a grown array's new elements are.
        pair_->MakeRoom(other.capacity_);
        std::copy_n(other.base_, other.capacity_ + 1, base_);
        if (capacity_ > other.capacity_) {
            std::fill(base_ + other.capacity_ + 1, base_ + capacity_ + 1, Real(0));
        }
    } else if (capacity_ != other.capacity_) {
        own_ = CopiedReals(other.base_, other.capacity_ + 1);
        base_ = own_.get();
    } else {
        // Equal capacities reuse the storage, so pointers into this array stay valid.
        std::copy_n(other.base_, other.capacity_ + 1, base_);
    }
    capacity_ = other.capacity_;
    return *this;
}

// A move may allocate (out of a pair, or a fresh block), so it may throw.

// NOLINTNEXTLINE(performance-noexcept-move-constructor)
ParticleArray& ParticleArray::operator=(ParticleArray&& other) {
    // An axis cannot give away or replace its half of a block, so the values are copied and the
    // source keeps its own.
    if (pair_ != nullptr || other.pair_ != nullptr) {
        return *this = static_cast<const ParticleArray&>(other);
    }
    if (this != &other) {
        Steal(other);
    }
    return *this;
}

// The source is left with capacity -1, so that capacity_ + 1 is 0 and copying or comparing it
// touches no reals.
void ParticleArray::Steal(ParticleArray& other) noexcept {
    own_ = std::move(other.own_);
    base_ = std::exchange(other.base_, nullptr);
    capacity_ = std::exchange(other.capacity_, -1);
}

void ParticleArray::Grow(int n) {
    if (n <= capacity_) {
        return;
    }
    if (pair_ != nullptr) {
        pair_->MakeRoom(n); // the new slots are 0 already
    } else {
        LinedReals grown = ZeroedReals(n + 1);
        std::copy_n(base_, capacity_ + 1, grown.get());
        own_ = std::move(grown);
        base_ = own_.get();
    }
    // Set last: until then capacity_ tells how many old reals to copy.
    capacity_ = n;
}

bool ParticleArray::operator==(const ParticleArray& other) const {
    return capacity_ == other.capacity_ && std::equal(base_, base_ + capacity_ + 1, other.base_);
}

AxisPair::AxisPair(ParticleArray& first, ParticleArray& second) : first_(first), second_(second) {
    MakeRoom(std::max(first.capacity_, second.capacity_));
    // The arrays' own storage is released only after MakeRoom has copied from it and pointed both
    // axes into the block.
    first_.own_.reset();
    second_.own_.reset();
    first_.pair_ = second_.pair_ = this;
}

void AxisPair::MakeRoom(int n) {
    if (n <= room_) {
        return;
    }
    // Whole 64-byte lines per axis, so that the second starts on a line as the first does.
    const std::ptrdiff_t stride = (n + 1 + LineReals - 1) / LineReals * LineReals;
    // Zeroed throughout, so slots past either axis's capacity read 0 when that axis grows into
    // them later. With 8 reals to a line, n = 250 needs 251 slots and gets a stride of 256.
    LinedReals block = ZeroedReals(2 * stride);
    std::copy_n(first_.base_, first_.capacity_ + 1, block.get());
    std::copy_n(second_.base_, second_.capacity_ + 1, block.get() + stride);
    block_ = std::move(block);
    room_ = n;
    stride_ = stride;
    Seat();
}

void AxisPair::Seat() noexcept {
    first_.base_ = block_.get();
    second_.base_ = block_.get() + stride_;
}

// The arrays stay axes of their own pairs; only the storage changes hands, so both pairs must be
// seated again. No reals are copied.
void AxisPair::Swap(AxisPair& other) noexcept {
    std::swap(block_, other.block_);
    std::swap(room_, other.room_);
    std::swap(stride_, other.stride_);
    std::swap(first_.capacity_, other.first_.capacity_);
    std::swap(second_.capacity_, other.second_.capacity_);
    Seat();
    other.Seat();
}
