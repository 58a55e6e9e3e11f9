#pragma once

#include "engine/System.h"
#include "lab/PlanObserver.h"
#include "lab/RecordFields.h"
#include "lab/RunLoop.h"
#include "lab/RunPlan.h"
#include "measure/RunSamples.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct SimulationState;

// What a long piece of work tells its caller, and asks it, between time steps. `done` counts
// the work's steps so far, of `total`.
struct WorkHooks {
    long long every = 0; // `observe` after every `every` steps (0: never)
    std::function<void(long long done, long long total, const StepTaken&)> observe;
    long long progressEvery = 0; // `progress` after every `progressEvery` steps (0: never)
    std::function<void(long long done, long long total)> progress;
    long long stopEvery = 1; // `stopRequested` after every `stopEvery` steps
    std::function<bool()> stopRequested;
    std::function<void(const PlanWarning&)> warn; // no equilibrium, the energy moved
};

// The work stopped because `stopRequested` said so, at the end of the step `Where()` names;
// the state reached is kept.
class WorkStopped : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A distribution as columns, each named as ljlab-run's tables name it.
struct Columns {
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;
};

// One system of the Python face, over the engine and the run loop every face shares; it
// computes nothing of its own. Its particle arrays are sized once, when it is made, and never
// move while it lives (the module's arrays are views of them).
class NotebookSystem {
  public:
    // The lattice of Initial Configuration, in the design's view, with velocities drawn from
    // `seed` (from the clock when none is given). Refusals throw UsageError.
    NotebookSystem(const SystemInputs& inputs, std::optional<std::int32_t> seed, int threads);
    // The particles of a state file, with the inputs it was made with (the design's where it
    // names none), as ljlab-run --load-state reads it.
    NotebookSystem(const std::string& statePath, int threads);
    ~NotebookSystem();

    // `runs` measured runs of `steps` steps each; a record per run (ljlab-run's run rows) is
    // added to `records` as it ends. The runs stop after one out of equilibrium. A target's
    // equilibration comes first.
    void Run(int steps, int runs, bool sample, const WorkHooks& hooks,
             std::vector<ReportFields>& records,
             std::optional<TemperatureTarget> target = std::nullopt);
    // The P-T sweep: a record per point (ljlab-run's sweep rows); with `temperatures`, one
    // point each (PlanDriver::Sweep). The records of both end with the box's actual_density.
    void Sweep(const SweepPlan& plan, bool sample, const WorkHooks& hooks,
               std::vector<ReportFields>& records, const std::vector<double>& temperatures = {});

    const SimulationState& State() const { return *state_; }
    void SetThreads(int threads);
    long long StepNumber() const { return step_; }
    std::int32_t Seed() const { return seed_; }
    bool FromStateFile() const { return fromState_; }
    // N/(Lx Ly): the density the box holds (the lattice's whole sides make it differ from the
    // density asked for), as ljlab-run's actual_density.
    double ActualDensity() const;
    // Where the last piece of work that threw stopped ("step 37 of 100 of run 2").
    const std::string& StoppedAt() const { return stoppedAt_; }
    // The speed distribution and g(r) of the last run or point sampled, or of the particles
    // now when none was.
    Columns Speeds() const;
    Columns PairDistribution() const;

    void SaveState(const std::string& path) const;
    // The LAMMPS data file and, unless `scriptPath` is empty, its script: both or, on any
    // failure, neither.
    void WriteLammps(const std::string& dataPath, const std::string& scriptPath,
                     long long steps) const;

  private:
    class Keeper;
    class BusyGuard;
    template <class F>
    void Work(bool sample, const WorkHooks& hooks, std::vector<ReportFields>& records, F plan);
    void Samples(RunSamples& samples) const;

    std::unique_ptr<SimulationState> state_;
    std::int32_t seed_ = 0;
    bool fromState_ = false;
    long long step_ = 0; // steps since the lattice, or the loaded state's time over its step
    std::shared_ptr<const RunSamples> samples_; // of the last run or point sampled
    Real samplesTemperature_ = 0;
    std::string stoppedAt_;
    mutable std::atomic<bool> busy_{false};
};
