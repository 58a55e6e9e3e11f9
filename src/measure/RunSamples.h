#pragma once

#include "measure/Distributions.h"
#include "measure/Unwrapper.h"

// What the Measurements window shows beyond the run's results, sampled after every time
// step of the simulation state while it is wanted: the speeds, the pair distances, and the
// particles followed across the edges.
class RunSamples {
  public:
    // The samples of a new run start here. With `fade` below 1 (a movie frame after
    // another of the same system) the samples so far stay, weighted by `fade`; the
    // histograms keep their ranges then.
    void Begin(SimulationState& s, double fade = 0);
    // The pair distances reach half the shorter box side, or `most` when that is less
    // (a large system's g(r) need not span its box).
    void LimitPairRange(double most) { pairRange_ = most; }
    // One snapshot of the state (after a time step, or of a fresh configuration): the
    // speeds every time, the pair distances at the run's first and every 10th.
    // The state's list of wraps is taken (and emptied) by the unwrapper.
    void Sample(SimulationState& s);

    const Histogram& Speeds() const { return speeds_; }
    const Histogram& Distances() const { return distances_; }
    const Unwrapper& Unwrapped() const { return unwrapper_; }
    // Snapshots taken since the program started: a test's way of seeing that nothing is
    // computed while the samples are not wanted.
    long long SampleCount() const { return sampleCount_; }
    // Snapshots since Begin (the unwrapped displacement and crossings need a run of them).
    int RunSnapshots() const { return runSnapshots_; }
    // Whether the samples belong to a system of this count and box.
    bool Matches(int N, int Lx, int Ly) const { return N == n_ && Lx == lx_ && Ly == ly_; }

  private:
    Histogram speeds_, distances_;
    Unwrapper unwrapper_;
    long long sampleCount_ = 0;
    int runSnapshots_ = 0;
    int n_ = 0, lx_ = 0, ly_ = 0;
    double pairRange_ = 1e300;
};

// The speed range of a histogram for the state's particles: wide enough for a
// Maxwell-Boltzmann distribution up to twice the present temperature and for the fastest
// particle now.
double SpeedRange(const SimulationState& s);
