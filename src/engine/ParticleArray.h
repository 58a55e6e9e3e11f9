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
// debug and sanitizer builds.
class ParticleArray {
  public:
    ParticleArray() : values_(MaxParticles) {}

    Real& operator[](int k) {
        assert(k >= 1 && k <= Capacity());
        return values_[static_cast<std::size_t>(k - 1)];
    }
    const Real& operator[](int k) const {
        assert(k >= 1 && k <= Capacity());
        return values_[static_cast<std::size_t>(k - 1)];
    }
    // Element 1 is data()[0]; for loops that want plain pointers.
    Real* data() { return values_.data(); }
    const Real* data() const { return values_.data(); }

    int Capacity() const { return static_cast<int>(values_.size()); }
    // Makes room for particles 1 to n (new ones 0); never shrinks.
    void Grow(int n) {
        if (n > Capacity()) {
            values_.resize(static_cast<std::size_t>(n));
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
