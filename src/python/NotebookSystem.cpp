#include "python/NotebookSystem.h"

#include "design/DesignTable.h"
#include "engine/ArithmeticFault.h"
#include "engine/SimulationState.h"
#include "formats/LammpsData.h"
#include "formats/OutputFile.h"
#include "formats/StateFile.h"
#include "formats/UsageError.h"
#include "lab/RunRecords.h"
#include "lab/StepCount.h"
#include "lab/SystemSetUp.h"
#include "measure/Distributions.h"
#include "measure/Equilibrium.h"
#include "measure/Unwrapper.h"

#include <algorithm>
#include <cmath>
#include <vector>

// One system does one piece of work at a time: a second thread's call is refused, never
// interleaved with the first's steps; so is a callback's call back into the system whose work
// called it (the same thread: the systems this thread works on are kept in `held`).
class NotebookSystem::BusyGuard {
  public:
    explicit BusyGuard(std::atomic<bool>& busy) : busy_(busy) {
        if (busy_.exchange(true)) {
            if (std::find(held.begin(), held.end(), &busy_) != held.end()) {
                throw std::runtime_error("this system is busy: a callback cannot call the "
                                         "system it was called from");
            }
            throw std::runtime_error("this system is busy in another thread: one system runs "
                                     "one piece of work at a time");
        }
        held.push_back(&busy_);
    }
    ~BusyGuard() {
        held.erase(std::find(held.begin(), held.end(), &busy_));
        busy_ = false;
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

  private:
    static thread_local std::vector<const std::atomic<bool>*> held;
    std::atomic<bool>& busy_;
};
thread_local std::vector<const std::atomic<bool>*> NotebookSystem::BusyGuard::held;

// What a piece of work's steps feed: the step count, the unwrapped displacement, the samples,
// the caller's hooks, and the stop check after every step.
struct NotebookSystem::Work : StepObserver {
    const WorkHooks& hooks;
    long long& step;
    long long done = 0;
    long long total;
    Unwrapper unwrapper;
    RunSamples* samples = nullptr;
    std::string phase; // "run 3", "point 2 (equilibration)"
    int k = 0, n = 0;  // the phase's last step taken, of its steps

    Work(const WorkHooks& h, long long& stepNumber, long long totalSteps)
        : hooks(h), step(stepNumber), total(totalSteps) {}

    void Begin(SimulationState& s) override {
        k = 0;
        unwrapper.Start(s);
        if (samples) {
            samples->Begin(s);
        }
    }
    void AfterStep(SimulationState& s, const StepTaken& taken) override {
        ++step;
        ++done;
        k = taken.k;
        n = taken.n;
        unwrapper.Step(s);
        if (samples) {
            samples->Sample(s);
        }
        if (hooks.every > 0 && done % hooks.every == 0 && hooks.observe) {
            hooks.observe(done, total, taken);
        }
        if (hooks.progressEvery > 0 && (done % hooks.progressEvery == 0 || done == total)) {
            hooks.progress(done, total);
        }
        if (hooks.stopRequested && done % hooks.stopEvery == 0 && hooks.stopRequested()) {
            throw WorkStopped("the end of " + Where(false));
        }
    }
    // Where the work stopped: in a step (a fault), or after one (a hook's exception).
    std::string Where(bool inStep) const {
        return inStep ? "step " + std::to_string(k + 1) + " of " + phase
                      : "step " + std::to_string(k) + " of " + std::to_string(n) + " of " + phase;
    }
    // Runs `f`, noting where it stopped when it throws.
    template <class F> void Noting(std::string& stoppedAt, F f) {
        try {
            f();
        } catch (const ArithmeticFault&) {
            stoppedAt = Where(true);
            throw;
        } catch (...) {
            stoppedAt = Where(false);
            throw;
        }
    }
};

// Names the phase of the steps that follow, begun before the work itself.
namespace {
struct PhaseName : StepObserver {
    std::string& phase;
    std::string name;
    PhaseName(std::string& p, std::string n) : phase(p), name(std::move(n)) {}
    void Begin(SimulationState&) override { phase = name; }
    void AfterStep(SimulationState&, const StepTaken&) override {}
};
} // namespace

NotebookSystem::NotebookSystem(const SystemInputs& inputs, std::optional<std::int32_t> seed,
                               int threads)
    : state_(std::make_unique<SimulationState>()) {
    SimulationState& s = *state_;
    seed_ = seed ? *seed : std::int32_t(s.Random.SeedFromClock());
    s.Random.Seed(static_cast<std::uint64_t>(seed_));
    s.Threads = threads;
    SetUpLattice(s, inputs, ViewBox.w, ViewBox.h, ArgumentNames());
}

NotebookSystem::NotebookSystem(const std::string& statePath, int threads)
    : state_(std::make_unique<SimulationState>()), fromState_(true) {
    SimulationState& s = *state_;
    s.Threads = threads;
    SetUpFromState(s, ReadStateFile(statePath, "load_state: "), statePath, DesignInputs(),
                   ViewBox.w, ViewBox.h, GivenInputs{}, ArgumentNames());
    step_ = LoadedStepCount(s, statePath);
}

NotebookSystem::~NotebookSystem() = default;

void NotebookSystem::SetThreads(int threads) {
    BusyGuard busy(busy_);
    state_->Threads = threads;
}

namespace {
// The energy watch and the verdict of a run or point named `name`, told through the hooks.
void Warn(const WorkHooks& hooks, const SimulationState& s, const RunOutcome& outcome,
          const std::string& name) {
    if (!hooks.warn) {
        return;
    }
    const std::string moved = EnergyMovedWarning(name, outcome.results, "time_step");
    if (!moved.empty()) {
        hooks.warn({RunWarning::Kind::EnergyMoved, moved});
    }
    if (!outcome.inEquilibrium) {
        hooks.warn(
            {RunWarning::Kind::NotInEquilibrium, std::string(NotInEquilibriumMessage) + " " +
                                                     NotInEquilibriumDetail(s, outcome, name)});
    }
}

// Samples of one run or point, when asked for.
std::unique_ptr<RunSamples> NewSamples(bool sample) {
    auto samples = sample ? std::make_unique<RunSamples>() : nullptr;
    if (samples) {
        samples->LimitPairRange(LargestPairRange);
    }
    return samples;
}
} // namespace

void NotebookSystem::Run(int steps, int runs, bool sample, const WorkHooks& hooks,
                         std::vector<ReportFields>& records) {
    BusyGuard busy(busy_);
    SimulationState& s = *state_;
    Work work(hooks, step_, static_cast<long long>(steps) * runs);
    work.Noting(stoppedAt_, [&] {
        for (int run = 1; run <= runs; ++run) {
            const std::string name = "run " + std::to_string(run);
            auto samples = NewSamples(sample);
            work.samples = samples.get();
            PhaseName phase(work.phase, name);
            const RunOutcome outcome = MeasureRun(s, steps, {&phase, &work});
            records.push_back(RunRecord(run, outcome, work.unwrapper.MeanSquaredDisplacement(s)));
            if (samples) {
                samples_ = std::move(samples);
                samplesTemperature_ = s.Temperature;
            }
            Warn(hooks, s, outcome, name);
            if (!outcome.inEquilibrium) {
                return;
            }
        }
    });
}

void NotebookSystem::Sweep(const SweepPlan& plan, bool sample, const WorkHooks& hooks,
                           std::vector<ReportFields>& records) {
    BusyGuard busy(busy_);
    SimulationState& s = *state_;
    Work work(hooks, step_, 2LL * plan.points * plan.repeat * plan.equilibrate);
    work.Noting(stoppedAt_, [&] {
        long long point = 0;
        for (int bound = 1; bound <= plan.points; ++bound) {
            const Real V = plan.velocityBounds.empty() ? SweepVelocityBound(s)
                                                       : plan.velocityBounds[bound - 1];
            for (int copy = 1; copy <= plan.repeat; ++copy) {
                ++point;
                const std::string name = "point " + std::to_string(point);
                auto samples = NewSamples(sample);
                work.samples = samples.get();
                PhaseName settling(work.phase, name + " (equilibration)"),
                    measured(work.phase, name);
                const RunOutcome outcome = SweepPoint(s, V, plan.equilibrate, {&settling, &work},
                                                      plan.equilibrate, {&measured, &work});
                records.push_back(
                    PointRecord(point, V, s, outcome, work.unwrapper.MeanSquaredDisplacement(s)));
                if (samples) {
                    samples_ = std::move(samples);
                    samplesTemperature_ = s.Temperature;
                }
                Warn(hooks, s, outcome, name);
                if (!outcome.inEquilibrium && !plan.keepGoing) {
                    return;
                }
            }
        }
    });
}

void NotebookSystem::Samples(RunSamples& samples) const {
    // One snapshot of the particles now, as the Measurements window shows a fresh
    // configuration; the state's list of wraps is left alone (a copy is sampled).
    SimulationState copy;
    GrowParticleArrays(copy, state_->ParticleCount);
    copy.ParticleCount = state_->ParticleCount;
    copy.BoxWidth = state_->BoxWidth;
    copy.BoxHeight = state_->BoxHeight;
    copy.X = state_->X, copy.Y = state_->Y, copy.VX = state_->VX, copy.VY = state_->VY;
    samples.LimitPairRange(LargestPairRange);
    samples.Begin(copy);
    samples.Sample(copy);
}

namespace {
// The kinetic energy per particle of the velocities now: the temperature of a snapshot
// (k_B = m = 1, two degrees of freedom).
double SnapshotTemperature(const SimulationState& s) {
    double sum = 0;
    for (int k = 1; k <= s.ParticleCount; ++k) {
        sum += s.VX[k] * s.VX[k] + s.VY[k] * s.VY[k];
    }
    return s.ParticleCount > 0 ? 0.5 * sum / s.ParticleCount : 0;
}
} // namespace

Columns NotebookSystem::Speeds() const {
    BusyGuard busy(busy_);
    RunSamples now;
    const RunSamples* samples = samples_.get();
    double T = samplesTemperature_;
    if (!samples) {
        Samples(now);
        samples = &now;
        T = SnapshotTemperature(*state_);
    }
    const Histogram& h = samples->Speeds();
    Columns c{{"speed_low", "speed_high", "density", "maxwell_boltzmann_at_centre"},
              {{}, {}, {}, {}}};
    const std::vector<double> d = DensityPerBin(h);
    for (std::size_t b = 0; b < d.size(); ++b) {
        const double low = h.BinWidth() * static_cast<double>(b), high = low + h.BinWidth();
        c.values[0].push_back(low);
        c.values[1].push_back(high);
        c.values[2].push_back(d[b]);
        c.values[3].push_back(MaxwellBoltzmann2D(0.5 * (low + high), T));
    }
    return c;
}

Columns NotebookSystem::PairDistribution() const {
    BusyGuard busy(busy_);
    RunSamples now;
    const RunSamples* samples = samples_.get();
    if (!samples) {
        Samples(now);
        samples = &now;
    }
    const Histogram& h = samples->Distances();
    const SimulationState& s = *state_;
    Columns c{{"r_low", "r_high", "g"}, {{}, {}, {}}};
    const std::vector<double> g =
        ::PairDistribution(h, s.ParticleCount, static_cast<double>(s.BoxWidth) * s.BoxHeight);
    for (std::size_t b = 0; b < g.size(); ++b) {
        const double low = h.BinWidth() * static_cast<double>(b);
        c.values[0].push_back(low);
        c.values[1].push_back(low + h.BinWidth());
        c.values[2].push_back(g[b]);
    }
    return c;
}

void NotebookSystem::SaveState(const std::string& path) const {
    BusyGuard busy(busy_);
    // A state no reader would take is not written (after a fault, or a flight too far).
    const std::string problem = UnloadableStateProblem(*state_);
    if (!problem.empty()) {
        throw OutputFileError("save_state: '" + Quoted(path) + "' is not written: " + problem);
    }
    // The bytes ljlab-run writes, so that either program continues the other's file.
    WriteFileAtomically(path, StateFileText(*state_, "ljlab-run " LJLAB_VERSION));
}

void NotebookSystem::WriteLammps(const std::string& dataPath, const std::string& scriptPath,
                                 long long steps) const {
    BusyGuard busy(busy_);
    WriteFileAtomically(dataPath, LammpsDataText(*state_));
    if (!scriptPath.empty()) {
        WriteFileAtomically(scriptPath, LammpsInputText(*state_, dataPath, scriptPath, steps));
    }
}
