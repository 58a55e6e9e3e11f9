// Time steps and sweep steps of the engine alone.
#include "engine/BoxGeometry.h"
#include "engine/InitialConfiguration.h"
#include "engine/SimulationState.h"
#include "engine/System.h"
#include "engine/VerletStep.h"
#include "measure/Correlations.h"
#include "measure/MeanError.h"
#include "measure/Results.h"

#include <benchmark/benchmark.h>

namespace {

// The system every benchmark here works on.
SimulationState State;

void Configure(int n, Real density, Real vmax) {
    SimulationState& s = State;
    s = SimulationState{};
    s.Random.Seed(1);
    GrowParticleArrays(s, n);
    s.ParticleCount = n;
    s.Density = density;
    s.ParticleRadius = 0.9;
    s.MaxVelocity = vmax;
    s.TimeStep = 0.002;
    s.TimeStepSquared = s.TimeStep * s.TimeStep;
    ComputeBoxGeometry(n, density, 592, 316, s.RowCount, s.BoxWidth, s.BoxHeight);
    InitialConfiguration(s, vmax);
}

void Step(ForcePassFunction pass = ComputeAccelerations) {
    SimulationState& s = State;
    VerletStepWith(pass, s, s.ParticleCount, s.PotentialSum, s.KineticSum);
}

// One time step: 50 particles at density 0.05 (box 43 x 23), the window's defaults.
void BM_VerletStep_50_Sparse(benchmark::State& bench) {
    Configure(50, 0.05, 5);
    for (auto _ : bench) {
        Step();
    }
    benchmark::DoNotOptimize(State.KineticSum);
}
BENCHMARK(BM_VerletStep_50_Sparse);

// One time step: 250 particles at density 0.8 (box 24 x 12).
void BM_VerletStep_250_Dense(benchmark::State& bench) {
    Configure(250, 0.8, 1);
    for (auto _ : bench) {
        Step();
    }
    benchmark::DoNotOptimize(State.KineticSum);
}
BENCHMARK(BM_VerletStep_250_Dense);

// The window's time step (StepSystem, with the per-step pressure) of both systems: what the
// browser edition's benchmark measures beside it.
void StepSystemOf(benchmark::State& bench, int n, Real density, Real vmax) {
    Configure(n, density, vmax);
    for (auto _ : bench) {
        StepSystem(State, State.ParticleCount, State.KineticSum, State.PotentialSum);
    }
    benchmark::DoNotOptimize(State.KineticSum);
}
void BM_StepSystem_50_Sparse(benchmark::State& bench) {
    StepSystemOf(bench, 50, 0.05, 5);
}
BENCHMARK(BM_StepSystem_50_Sparse);
void BM_StepSystem_250_Dense(benchmark::State& bench) {
    StepSystemOf(bench, 250, 0.8, 1);
}
BENCHMARK(BM_StepSystem_250_Dense);
void BM_StepSystem_250_Sparse(benchmark::State& bench) {
    StepSystemOf(bench, 250, 0.05, 5);
}
BENCHMARK(BM_StepSystem_250_Sparse);

// The pressure's error as a run pays for it, per step: keeping each step's value and the
// estimate at the run's end, over real per-step pressures of 250 particles (radius 0.001,
// after 20000 steps) at density 0.05 (short correlations: direct sums) and 0.8 (a slow
// tail: the Fourier transform), for runs of 1000 to 100000 steps.
const std::vector<double>& FluidPressures(Real density, Real vmax) {
    static std::vector<double> series[2];
    std::vector<double>& kept = series[density > 0.5 ? 1 : 0];
    if (kept.empty()) {
        Configure(250, density, vmax);
        State.ParticleRadius = 0.001;
        for (int k = 0; k < 120000; ++k) {
            StepSystem(State, State.ParticleCount, State.KineticSum, State.PotentialSum);
            if (k >= 20000) {
                kept.push_back(State.StepPressure);
            }
        }
    }
    return kept;
}
void BM_PressureError(benchmark::State& bench) {
    const std::vector<double>& pressures =
        FluidPressures(bench.range(0) ? 0.8 : 0.05, bench.range(0) ? 1 : 5);
    const auto steps = static_cast<std::size_t>(bench.range(1));
    StepSeries series;
    for (auto _ : bench) {
        series.Clear();
        for (std::size_t k = 0; k < steps; ++k) {
            series.Add(pressures[k]);
        }
        benchmark::DoNotOptimize(EstimateMeanError(series));
    }
    // Seconds per step of the run (printed with its prefix: "n" for nanoseconds).
    bench.counters["per_step"] = benchmark::Counter(static_cast<double>(steps),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_PressureError)
    ->ArgNames({"dense", "steps"})
    ->ArgsProduct({{0, 1}, {1000, 5000, 20000, 100000}})
    ->Unit(benchmark::kMicrosecond);

// One time step of a large system (ljlab-run's): N particles at density 0.8 (velocity bound
// 1) or 0.05 (bound 5), in the window's view shape, on 1 or 2 threads: 200 steps after 200
// steps from the lattice, so that every size is timed over the same stretch of its
// trajectory, neighbour-list builds included. Reports nanoseconds per particle and step.
void BM_LargeStep(benchmark::State& bench) {
    const int n = static_cast<int>(bench.range(0));
    const bool dense = bench.range(1) != 0;
    Configure(n, dense ? 0.8 : 0.05, dense ? 1 : 5);
    State.Threads = static_cast<int>(bench.range(2));
    for (int k = 0; k < 200; ++k) {
        Step();
    }
    const int builds = State.Neighbours.Builds();
    for (auto _ : bench) {
        Step();
    }
    benchmark::DoNotOptimize(State.KineticSum);
    bench.counters["builds_per_step"] =
        benchmark::Counter(State.Neighbours.Builds() - builds, benchmark::Counter::kAvgIterations);
    bench.counters["per_particle_step"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LargeStep)
    ->ArgNames({"N", "dense", "threads"})
    ->ArgsProduct({{1000, 4096, 10000, 100000, 1000000}, {1, 0}, {1, 2}})
    ->Iterations(200)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// A configuration of 10^6 particles at density 0.8 (lattice, velocities, energies), from a
// fresh state each time, as ljlab-run sets one up.
void BM_Configure_Million(benchmark::State& bench) {
    for (auto _ : bench) {
        Configure(1000000, 0.8, 1);
    }
    benchmark::DoNotOptimize(State.InitialEnergy);
}
BENCHMARK(BM_Configure_Million)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same two systems with the all-pairs reference loop, for comparison.
void BM_VerletStepAllPairs_50_Sparse(benchmark::State& bench) {
    Configure(50, 0.05, 5);
    for (auto _ : bench) {
        Step(ComputeAccelerationsAllPairs);
    }
    benchmark::DoNotOptimize(State.KineticSum);
}
BENCHMARK(BM_VerletStepAllPairs_50_Sparse);

void BM_VerletStepAllPairs_250_Dense(benchmark::State& bench) {
    Configure(250, 0.8, 1);
    for (auto _ : bench) {
        Step(ComputeAccelerationsAllPairs);
    }
    benchmark::DoNotOptimize(State.KineticSum);
}
BENCHMARK(BM_VerletStepAllPairs_250_Dense);

// The computing part of one sweep step with the defaults: a fresh configuration, 500
// equilibration steps, 500 measured steps, correlations and results.
void BM_SweepStep_Defaults(benchmark::State& bench) {
    Configure(50, 0.05, 5);
    SimulationState& s = State;
    s.Density = 0.05;
    for (auto _ : bench) {
        InitialConfiguration(s, s.MaxVelocity * s.Random.Uniform());
        for (int k = 0; k < 500; ++k) {
            Step();
        }
        SaveReference(s.X, s.Y, s.VX, s.VY, s.ParticleCount, s.PotentialSum, s.KineticSum, s.FluxX,
                      s.FluxY, s.VirialSum, s.SumDisplacementSq, s.SumVelocityCorrelation, s.X0,
                      s.Y0, s.VX0, s.VY0);
        for (int k = 0; k < 500; ++k) {
            Step();
        }
        AccumulateCorrelations(s.ParticleCount, s.SumDisplacementSq, s.SumVelocityCorrelation, s.X,
                               s.Y, s.VX, s.VY, s.X0, s.Y0, s.VX0, s.VY0);
        benchmark::DoNotOptimize(
            ShowResults(s.ParticleCount, 500, s.VirialSum, s.BoxWidth, s.BoxHeight, s.Time,
                        s.KineticSum, s.PotentialSum, s.FluxX, s.FluxY, s.SumDisplacementSq,
                        s.SumVelocityCorrelation, s.PressureFlux, s.PressureVirial,
                        s.EnergyPerParticle, s.Temperature, s.TimeStep, s.Density, '.'));
    }
}
BENCHMARK(BM_SweepStep_Defaults)->Unit(benchmark::kMillisecond);

} // namespace
