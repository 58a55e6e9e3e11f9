#pragma once

#include "engine/Real.h"

#include <cassert>
#include <vector>

// The window's particle capacity: the arrays hold this many unless sized for more.
inline constexpr int MaxParticles = 250;
// The most particles a system may have at all (the command line's limit).
inline constexpr int MaxToolParticles = 1000000;

// Reals numbered 1 to Capacity(), as the physics is written: MaxParticles of them unless
// grown for a larger system. Indices outside 1..Capacity() are caught by an assertion in
// debug and sanitizer builds. The storage has one unused slot before element 1, so that
// loops indexed from 1 get a pointer to a real element (Base), never one before the array.
class ParticleArray {
  public:
    ParticleArray() : values_(MaxParticles + 1) {}

    Real& operator[](int k) {
        assert(k >= 1 && k <= Capacity());
        return values_[static_cast<std::size_t>(k)];
    }
    const Real& operator[](int k) const {
        assert(k >= 1 && k <= Capacity());
        return values_[static_cast<std::size_t>(k)];
    }
    // Element 1 is data()[0]; for loops that want plain pointers.
    Real* data() { return values_.data() + 1; }
    const Real* data() const { return values_.data() + 1; }
    // Element k is Base()[k], for loops indexed from 1 (Base()[0] is the unused slot).
    Real* Base() { return values_.data(); }
    const Real* Base() const { return values_.data(); }

    int Capacity() const { return static_cast<int>(values_.size()) - 1; }
    // Makes room for particles 1 to n (new ones 0); never shrinks.
    void Grow(int n) {
        if (n > Capacity()) {
            values_.resize(static_cast<std::size_t>(n) + 1);
        }
    }

    bool operator==(const ParticleArray&) const = default;

  private:
    std::vector<Real> values_;
};

// Refuses a particle count above the window's capacity, MaxParticles (throws
// std::out_of_range).
void RequireCountWithinCapacity(int particleCount);
// Refuses a particle count that would reach past the array (throws std::out_of_range).
void RequireCountWithinCapacity(int particleCount, const ParticleArray& array);
