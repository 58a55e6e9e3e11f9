#pragma once

#include "engine/ParticleArray.h"

#include <vector>

// When a neighbour list is built again: what it was last built for (the system, and the
// positions then in single precision), the skin it was built with and how far a particle may
// move before the list could miss a pair; and whether a list of near pairs can serve at all.
class RebuildDecision {
  public:
    enum class Verdict {
        Serves,     // the list holds every pair within reach
        Rebuild,    // a new list of near pairs will
        NoNearList, // no list of near pairs can serve (a box too small, a position outside)
    };
    // The verdict for these positions, each compared with the box and, where the last build
    // was for this system, with its position then (on up to `threads` threads).
    Verdict Check(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                  int BoxHeight, Real reach, int threads) const;
    // The verdict for positions all inside the box that the caller compared with BuiltX()
    // and BuiltY(): `far` when one has moved MoveLimit() or more.
    Verdict CheckMoved(int N, int BoxWidth, int BoxHeight, Real reach, bool far) const;
    // Whether the last build was of near pairs for this system.
    bool BuiltFor(int N, int BoxWidth, int BoxHeight, Real reach) const {
        return N == n_ && BoxWidth == width_ && BoxHeight == height_ && reach == reach_;
    }

    // A build of near pairs for these positions: notes the system, keeps the positions in
    // single precision (copied on up to `threads` threads) and sets the skin and move limit.
    void NoteBuild(const ParticleArray& X, const ParticleArray& Y, int N, int BoxWidth,
                   int BoxHeight, Real reach, int threads);
    // A build of every pair of N particles: for no box, so that a list of near pairs is
    // built anew after it.
    void NoteEveryPair(int N) {
        n_ = N;
        width_ = height_ = -1;
    }
    // The particle count of the last build (-1 before the first).
    int Particles() const { return n_; }
    // The positions of the last build of near pairs, particle k at k - 1, then Pad zeros.
    const std::vector<float>& BuiltX() const { return nearX_; }
    const std::vector<float>& BuiltY() const { return nearY_; }
    // How far a particle may move from its BuiltX(), BuiltY() (less than half the skin, by
    // more than those positions' rounding to single precision).
    Real MoveLimit() const { return moveLimit_; }

    // The skin of a list for N particles in this box: MinSkin where particles are dense
    // (the pairs cost the time; in a warm dense fluid a thinner one is rebuilt so often that
    // its builds cost more than its pairs save), growing as 1 / sqrt(density) where they are
    // sparse (the builds do), up to MaxSkin.
    static Real SkinFor(int N, int BoxWidth, int BoxHeight);
    static constexpr Real MinSkin = 0.3;
    static constexpr Real MaxSkin = 1.0;
    // Whether a list of near pairs of this width (reach + skin) serves the box: one at least
    // MinWidths widths along each side.
    static bool Fits(int BoxWidth, int BoxHeight, Real width);
    static constexpr int MinWidths = 3;
    // About how many pairs a force pass of N evenly spread particles in this box visits with
    // this reach: those of its list, or every pair where no list of near pairs serves.
    static double PairsPerStep(int N, int BoxWidth, int BoxHeight, Real reach);
    // The built positions end in this many zeros: builds read candidates in whole blocks.
    static constexpr int Pad = 32;

  private:
    int n_ = -1;
    int width_ = 0;
    int height_ = 0;
    Real reach_ = 0;
    Real moveLimit_ = 0;
    std::vector<float> nearX_, nearY_;
};
