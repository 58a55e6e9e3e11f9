#include "engine/BoxGeometry.h"
#include "engine/InitialConfiguration.h"
#include "engine/SimulationState.h"
#include "engine/VerletStep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ios>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// FNV-1a (64 bits) over the bit patterns of numbers, each from its lowest byte up: the same
// on every machine with IEEE doubles, and changed by any changed bit, a -0 for a +0 included.
class BitHash {
  public:
    void Add(std::uint64_t bits) {
        for (int b = 0; b < 64; b += 8) {
            value_ ^= (bits >> b) & 0xFF;
            value_ *= 0x100000001b3ULL;
        }
    }
    void Add(Real r) {
        std::uint64_t bits = 0; // std::bit_cast, which the browser build's library lacks
        static_assert(sizeof bits == sizeof r);
        std::memcpy(&bits, &r, sizeof bits);
        Add(bits);
    }
    std::uint64_t Value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// A seeded system from the lattice, stepped `steps` times by the engine's own step.
struct PinnedRun {
    const char* name;
    int n;
    Real density;
    Real radius;
    Real vmax;
    int steps;
    std::uint64_t hash; // of the positions, velocities and the run's sums after the steps
};

std::uint64_t RunAndHash(const PinnedRun& run, int threads) {
    SimulationState s;
    s.Random.Seed(static_cast<std::uint64_t>(run.n));
    GrowParticleArrays(s, run.n);
    s.ParticleCount = run.n;
    s.Density = run.density;
    s.ParticleRadius = run.radius;
    s.TimeStep = 0.002;
    s.TimeStepSquared = s.TimeStep * s.TimeStep;
    s.Threads = threads;
    ComputeBoxGeometry(run.n, run.density, 592, 316, s.RowCount, s.BoxWidth, s.BoxHeight);
    InitialConfiguration(s, run.vmax);
    for (int step = 0; step < run.steps; ++step) {
        VerletStep(s, run.n, s.PotentialSum, s.KineticSum);
    }
    BitHash h;
    for (const ParticleArray* a : {&s.X, &s.Y, &s.VX, &s.VY}) {
        for (int k = 1; k <= run.n; ++k) {
            h.Add((*a)[k]);
        }
    }
    for (const Real sum : {s.PotentialSum, s.KineticSum, s.VirialSum, s.PairVirialSum,
                           s.CollisionSum, s.FluxX, s.FluxY, s.Time}) {
        h.Add(sum);
    }
    h.Add(static_cast<std::uint64_t>(s.ExchangeCount));
    return h.Value();
}

std::string Hex(std::uint64_t v) {
    std::ostringstream out;
    out << "0x" << std::hex << v;
    return out.str();
}

// Each path of the step pinned by the bits it gives (not only by agreeing with another path,
// which a change made to both at once would keep): the window's dense system over 10^4
// steps; systems of 10^4 (gathered on one thread, in parts on several), 2 10^4 sparse
// (pairs walked by their owners) and 10^5 (the fused large step). The thread count changes
// no bit, so one hash serves both.
const PinnedRun PinnedRuns[] = {
    {"Window250Dense", 250, 0.8, 0.9, 4, 10000, 0xf30ae36c3f00a005},
    {"Gathered10000Dense", 10000, 0.8, 0.9, 5, 200, 0xf497db39f178bc36},
    {"Sparse20000", 20000, 0.05, 0.9, 5, 400, 0xde2f6bcc80e4647f},
    {"Large100000Dense", 100000, 0.8, 0.9, 5, 60, 0x0b445dbd9c870648},
};

void PrintTo(const PinnedRun& run, std::ostream* out) {
    *out << run.name << " (" << run.n << " particles, " << run.steps << " steps)";
}

class DeterminismHash : public ::testing::TestWithParam<PinnedRun> {};

TEST_P(DeterminismHash, SeededRunKeepsItsBitsOnOneAndFourThreads) {
    const PinnedRun& run = GetParam();
    for (const int threads : {1, 4}) {
        EXPECT_EQ(Hex(RunAndHash(run, threads)), Hex(run.hash)) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Pinned, DeterminismHash, ::testing::ValuesIn(PinnedRuns),
                         [](const ::testing::TestParamInfo<PinnedRun>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
