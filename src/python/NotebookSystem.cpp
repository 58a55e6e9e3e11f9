#include "python/NotebookSystem.h"

#include "design/DesignTable.h"
#include "engine/SimulationState.h"
#include "formats/LammpsData.h"
#include "formats/OutputFile.h"
#include "formats/StateFile.h"
#include "formats/UsageError.h"
#include "lab/PlanDriver.h"
#include "lab/RunRecords.h"
#include "lab/StepCount.h"
#include "lab/SystemSeed.h"
#include "lab/SystemSetUp.h"
#include "measure/Distributions.h"
#include "measure/Equilibrium.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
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

namespace {
// The caller's callback, after every `every` steps of the work.
class Callback : public PlanObserver {
  public:
    explicit Callback(const WorkHooks& hooks) : PlanObserver({hooks.every}), hooks_(hooks) {}
    void AtStep(SimulationState&, const PlanStep& step) override {
        if (hooks_.observe) {
            hooks_.observe(step.done, step.total, step.taken);
        }
    }

  private:
    const WorkHooks& hooks_;
};

// The caller's progress, after every `progressEvery` steps of the work and after its last.
class ProgressHook : public PlanObserver {
  public:
    explicit ProgressHook(const WorkHooks& hooks)
        : PlanObserver({hooks.progressEvery, StepClock::Plan, true}), hooks_(hooks) {}
    void AtStep(SimulationState&, const PlanStep& step) override {
        if (hooks_.progress) {
            hooks_.progress(step.done, step.total);
        }
    }

  private:
    const WorkHooks& hooks_;
};

// The caller's stop check, after every `stopEvery` steps of the work.
class StopCheck : public PlanObserver {
  public:
    explicit StopCheck(const WorkHooks& hooks) : PlanObserver({hooks.stopEvery}), hooks_(hooks) {}
    void AtStep(SimulationState&, const PlanStep& step) override {
        if (hooks_.stopRequested && hooks_.stopRequested()) {
            throw WorkStopped("the end of " + step.Where());
        }
    }

  private:
    const WorkHooks& hooks_;
};
} // namespace

// Keeps each run's or point's record and samples, and tells the caller its warnings: the
// energy watch's before the verdict's.
class NotebookSystem::Keeper : public PlanObserver {
  public:
    Keeper(NotebookSystem& system, const WorkHooks& hooks, std::vector<ReportFields>& records)
        : system_(system), hooks_(hooks), records_(records) {}
    void Warn(const PlanWarning& warning) override { warnings_.push_back(warning); }
    void AtEnd(SimulationState& s, const MeasuredEnd& end) override {
        records_.push_back(end.record);
        records_.back().push_back({"actual_density", system_.ActualDensity()});
        if (end.samples) {
            system_.samples_ = end.samples;
            system_.samplesTemperature_ = s.Temperature;
        }
        for (const auto kind : {PlanWarning::Kind::TargetMissed, PlanWarning::Kind::EnergyMoved,
                                PlanWarning::Kind::NotInEquilibrium}) {
            for (const PlanWarning& warning : warnings_) {
                if (warning.kind == kind && hooks_.warn) {
                    hooks_.warn({warning.kind, Text(warning)});
                }
            }
        }
        warnings_.clear();
    }

  private:
    static std::string Text(const PlanWarning& warning) {
        return warning.kind == PlanWarning::Kind::NotInEquilibrium
                   ? std::string(NotInEquilibriumMessage) + " " + warning.text
                   : warning.text;
    }

    NotebookSystem& system_;
    const WorkHooks& hooks_;
    std::vector<ReportFields>& records_;
    std::vector<PlanWarning> warnings_; // of the run or point ending
};

NotebookSystem::NotebookSystem(const SystemInputs& inputs, std::optional<std::int32_t> seed,
                               int threads)
    : state_(std::make_unique<SimulationState>()) {
    SimulationState& s = *state_;
    seed_ = SeedOrClock(s.Random, seed);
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

template <class F>
void NotebookSystem::Work(bool sample, const WorkHooks& hooks, std::vector<ReportFields>& records,
                          F plan) {
    BusyGuard busy(busy_);
    Callback callback(hooks);
    ProgressHook progress(hooks);
    StopCheck stop(hooks);
    Keeper keeper(*this, hooks, records);
    PlanDriver driver(*state_, step_, {&callback, &progress, &stop, &keeper},
                      {sample, "time_step"});
    try {
        plan(driver);
    } catch (...) {
        stoppedAt_ = driver.StoppedAt();
        throw;
    }
}

void NotebookSystem::Run(int steps, int runs, bool sample, const WorkHooks& hooks,
                         std::vector<ReportFields>& records,
                         std::optional<TemperatureTarget> target) {
    Work(sample, hooks, records, [&](PlanDriver& driver) { driver.Run({steps, runs}, target); });
}

void NotebookSystem::Sweep(const SweepPlan& plan, bool sample, const WorkHooks& hooks,
                           std::vector<ReportFields>& records,
                           const std::vector<double>& temperatures) {
    Work(sample, hooks, records, [&](PlanDriver& driver) { driver.Sweep(plan, temperatures); });
}

// Takes no BusyGuard: its callers hold one already, and a second would throw.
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
    // The particle arrays count from 1. A single particle with velocity (3, 4) gives 0.5 · 25 =
    // 12.5.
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
    // The temperature must belong to the same particles as the histogram, so a snapshot brings its
    // own.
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
        // Edges come from the bin's index, so rounding does not build up. With a width of 0.1, bin
        // 3 runs from 0.3 to 0.4 and the Maxwell-Boltzmann curve is taken at 0.35.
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
    // The leading `::` reaches the free function; without it the name would find this member.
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

double NotebookSystem::ActualDensity() const {
    const SimulationState& s = *state_;
    return static_cast<Real>(s.ParticleCount) / (static_cast<Real>(s.BoxWidth) * s.BoxHeight);
}

namespace {
// Removes what a committed OutputFile put at `path`, a regular file (a device is left be).
void RemovePlaced(const std::string& path) {
    struct stat info {};
    const std::string target = ResolvedPath(path);
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::unlink(target.c_str());
    }
}
} // namespace

void NotebookSystem::WriteLammps(const std::string& dataPath, const std::string& scriptPath,
                                 long long steps) const {
    BusyGuard busy(busy_);
    // Both files: each written whole to its temporary before either is put in place, and the
    // data file taken away again should the script not go in place.
    OutputFile data(dataPath);
    data.Write(LammpsDataText(*state_));
    std::optional<OutputFile> script;
    if (!scriptPath.empty()) {
        script.emplace(scriptPath);
        script->Write(LammpsInputText(*state_, dataPath, scriptPath, steps));
    }
    data.Commit();
    if (script) {
        try {
            script->Commit();
        } catch (const OutputFileError&) {
            RemovePlaced(dataPath);
            throw;
        }
    }
}
