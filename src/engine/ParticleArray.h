#pragma once

#include "engine/Real.h"

#include <cassert>
#include <cstddef>
#include <memory>

// The window's particle capacity: the arrays hold this many unless sized for more.
inline constexpr int MaxParticles = 250;
// The most particles a system may have at all (the command line's limit).
inline constexpr int MaxToolParticles = 1000000;

// Reals starting on a 64-byte line, freed with the alignment they were allocated with.
struct FreeLinedReals {
    void operator()(Real* reals) const noexcept;
};
using LinedReals = std::unique_ptr<Real[], FreeLinedReals>;

class AxisPair;

// Reals numbered 1 to Capacity(), as the physics is written: MaxParticles of them unless
// grown for a larger system. Indices outside 1..Capacity() are caught by an assertion in
// debug and sanitizer builds. The storage has one unused slot before element 1, so that
// loops indexed from 1 get a pointer to a real element (Base), never one before the array.
// The reals are the array's own, or one axis of an AxisPair's block; a copy always owns its
// own, and an axis assigned to stays in its pair.
class ParticleArray {
  public:
    ParticleArray() : ParticleArray(MaxParticles) {}
    explicit ParticleArray(int capacity);
    ParticleArray(const ParticleArray& other);
    // A move may allocate (out of a pair, or a fresh block), so it may throw.
    // NOLINTNEXTLINE(performance-noexcept-move-constructor)
    ParticleArray(ParticleArray&& other);
    ParticleArray& operator=(const ParticleArray& other);
    // A move may allocate (out of a pair, or a fresh block), so it may throw.
    // NOLINTNEXTLINE(performance-noexcept-move-constructor)
    ParticleArray& operator=(ParticleArray&& other);
    ~ParticleArray() = default;

    Real& operator[](int k) {
        assert(k >= 1 && k <= Capacity());
        return base_[k];
    }
    const Real& operator[](int k) const {
        assert(k >= 1 && k <= Capacity());
        return base_[k];
    }
    // Element 1 is data()[0]; for loops that want plain pointers.
    Real* data() { return base_ + 1; }
    const Real* data() const { return base_ + 1; }
    // Element k is Base()[k], for loops indexed from 1 (Base()[0] is the unused slot).
    Real* Base() { return base_; }
    const Real* Base() const { return base_; }

    int Capacity() const { return capacity_; }
    // Makes room for particles 1 to n (new ones 0); never shrinks.
    void Grow(int n);

    // The same capacity and the same values (the unused slot included).
    bool operator==(const ParticleArray& other) const;

  private:
    friend class AxisPair;
    void Steal(ParticleArray& other) noexcept;

    LinedReals own_;           // empty for an axis of a pair
    Real* base_ = nullptr;     // slot 0
    int capacity_ = -1;        // -1 once moved from, as an emptied vector
    AxisPair* pair_ = nullptr; // the pair this array is an axis of
};

// Two particle arrays, x and y, in one block: the second axis starts a fixed stride after
// the first, so that one (N, 2) view with that stride reads both. Each axis starts on a
// 64-byte line. The pair makes `first` and `second` its axes for as long as it lives; it
// belongs beside them (see ParticleAxes), and is neither copied nor moved.
class AxisPair {
  public:
    AxisPair(ParticleArray& first, ParticleArray& second);
    AxisPair(const AxisPair&) = delete;
    AxisPair& operator=(const AxisPair&) = delete;

    const ParticleArray& First() const { return first_; }
    // Reals from an element of the first axis to the same element of the second.
    std::ptrdiff_t Stride() const { return stride_; }
    // The block, 2 * Stride() reals from Block().
    const Real* Block() const { return block_.get(); }
    // Exchanges blocks (and the axes' capacities) with another pair.
    void Swap(AxisPair& other) noexcept;

  private:
    friend class ParticleArray;
    // Room for particles 1 to n on each axis; their values are kept.
    void MakeRoom(int n);
    void Seat() noexcept;

    ParticleArray& first_;
    ParticleArray& second_;
    LinedReals block_;
    int room_ = -1;
    std::ptrdiff_t stride_ = 0;
};

// Refuses a particle count above the window's capacity, MaxParticles (throws
// std::out_of_range).
void RequireCountWithinCapacity(int particleCount);
// Refuses a particle count that would reach past the array (throws std::out_of_range).
void RequireCountWithinCapacity(int particleCount, const ParticleArray& array);
