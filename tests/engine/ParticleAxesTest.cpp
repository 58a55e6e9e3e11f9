#include "engine/SimulationState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

using Axis = ParticleArray ParticleAxes::*;
using PairOf = const AxisPair& (ParticleAxes::*)() const;
struct PairCase {
    const char* name;
    Axis first, second;
    PairOf pair;
};
constexpr PairCase Pairs[] = {
    {"positions", &ParticleAxes::X, &ParticleAxes::Y, &ParticleAxes::Positions},
    {"velocities", &ParticleAxes::VX, &ParticleAxes::VY, &ParticleAxes::Velocities},
    {"accelerations", &ParticleAxes::AX, &ParticleAxes::AY, &ParticleAxes::Accelerations},
};

bool Within(const Real* p, const AxisPair& pair) {
    return p >= pair.Block() && p < pair.Block() + 2 * pair.Stride();
}

// Both axes start on a 64-byte line of the pair's block, the second a stride after the
// first, with room for every particle before it.
void ExpectOneBlock(const ParticleAxes& s, const PairCase& c) {
    const ParticleArray &x = s.*c.first, &y = s.*c.second;
    const AxisPair& pair = (s.*c.pair)();
    EXPECT_EQ(x.Base(), pair.Block()) << c.name;
    EXPECT_EQ(y.Base(), x.Base() + pair.Stride()) << c.name;
    EXPECT_GT(pair.Stride(), x.Capacity()) << c.name;
    EXPECT_TRUE(Within(y.Base() + y.Capacity(), pair)) << c.name;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(y.Base()) % 64, 0u) << c.name;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(x.Base()) % 64, 0u) << c.name;
}

// Particle k of every array holds a value of its own.
void Fill(SimulationState& s, int n) {
    int value = 0;
    for (ParticleArray* a :
         {&s.X, &s.Y, &s.VX, &s.VY, &s.AX, &s.AY, &s.X0, &s.Y0, &s.VX0, &s.VY0}) {
        for (int k = 1; k <= n; ++k) {
            (*a)[k] = ++value;
        }
    }
}

TEST(ParticleAxes, EachPairIsOneBlockAndKeepsItsValuesWhenGrown) {
    SimulationState s;
    for (const PairCase& c : Pairs) {
        ExpectOneBlock(s, c);
    }
    Fill(s, MaxParticles);
    const SimulationState small = s;
    GrowParticleArrays(s, 100000);
    for (const PairCase& c : Pairs) {
        ExpectOneBlock(s, c);
        const ParticleArray &x = s.*c.first, &y = s.*c.second;
        EXPECT_EQ(x.Capacity(), 100000) << c.name;
        for (int k = 1; k <= MaxParticles; ++k) {
            ASSERT_EQ(x[k], (small.*c.first)[k]) << c.name << " " << k;
            ASSERT_EQ(y[k], (small.*c.second)[k]) << c.name << " " << k;
        }
        EXPECT_EQ(x[MaxParticles + 1], 0) << c.name;
        EXPECT_EQ(y[100000], 0) << c.name;
    }
}

// A copy (made or assigned) is equal and owns blocks of its own; a move hands its blocks over.
TEST(ParticleAxes, CopiesOwnTheirBlocksAndMovesHandThemOver) {
    SimulationState s;
    GrowParticleArrays(s, 1000);
    Fill(s, 1000);
    const SimulationState made = s;
    SimulationState assigned;
    GrowParticleArrays(assigned, 5000); // larger: its arrays take the source's capacity
    assigned = s;
    const SimulationState* copies[] = {&made, &assigned};
    for (const SimulationState* copy : copies) {
        for (const PairCase& c : Pairs) {
            ExpectOneBlock(*copy, c);
            EXPECT_NE((copy->*c.pair)().Block(), (s.*c.pair)().Block()) << c.name;
            EXPECT_EQ(copy->*c.first, s.*c.first) << c.name;
            EXPECT_EQ(copy->*c.second, s.*c.second) << c.name;
        }
        EXPECT_EQ(copy->X0, s.X0);
        EXPECT_EQ(copy->VY0, s.VY0);
    }
    assigned.X[7] = -1;
    assigned.VY[1000] = -1;
    EXPECT_EQ(s.X[7], made.X[7]);
    EXPECT_EQ(s.VY[1000], made.VY[1000]);

    const Real* block = s.Positions().Block();
    SimulationState moved = std::move(s);
    EXPECT_EQ(moved.Positions().Block(), block);
    EXPECT_EQ(moved.X, made.X);
    s = std::move(moved); // back into the moved-from state, which still works
    EXPECT_EQ(s.Positions().Block(), block);
    EXPECT_EQ(s.Y, made.Y);
    ExpectOneBlock(moved, Pairs[0]); // NOLINT(bugprone-use-after-move): on purpose
    moved = SimulationState{};
    EXPECT_EQ(moved.X.Capacity(), MaxParticles);
}

// An axis given an array of another capacity takes that capacity and stays in its pair; the
// other axis keeps its values, and slots let go of read 0 when grown back.
TEST(ParticleAxes, AnAxisAssignedToStaysInItsPair) {
    SimulationState s;
    Fill(s, MaxParticles);
    const ParticleArray y = s.Y;
    EXPECT_FALSE(Within(y.data(), s.Positions()));

    ParticleArray large(3000);
    large[3000] = 5;
    s.X = large;
    ExpectOneBlock(s, Pairs[0]);
    EXPECT_EQ(s.X, large);
    EXPECT_EQ(s.Y, y);

    s.X = ParticleArray(10);
    EXPECT_EQ(s.X.Capacity(), 10);
    s.X.Grow(3000);
    EXPECT_EQ(s.X, ParticleArray(3000));
    EXPECT_EQ(s.Y, y);
}

} // namespace
