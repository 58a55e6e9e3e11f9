#pragma once

#include "engine/Real.h"

#include <array>
#include <cassert>

inline constexpr int MaxParticles = 250;

// A fixed array of MaxParticles reals numbered 1 to MaxParticles, as the physics is written.
// Indices outside 1..MaxParticles are caught by an assertion in debug and sanitizer builds.
class ParticleArray {
  public:
    Real& operator[](int k) {
        assert(k >= 1 && k <= MaxParticles);
        return values_[static_cast<std::size_t>(k - 1)];
    }
    const Real& operator[](int k) const {
        assert(k >= 1 && k <= MaxParticles);
        return values_[static_cast<std::size_t>(k - 1)];
    }
    // Element 1 is data()[0]; for loops that want plain pointers.
    Real* data() { return values_.data(); }
    const Real* data() const { return values_.data(); }

    bool operator==(const ParticleArray&) const = default;

  private:
    std::array<Real, MaxParticles> values_{};
};

// Refuses a particle count that would reach past the arrays (throws std::out_of_range).
void RequireCountWithinCapacity(int particleCount);
