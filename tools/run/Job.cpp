#include "run/Job.h"

#include "engine/ArithmeticFault.h"
#include "engine/Random.h"
#include "engine/SimulationState.h"
#include "engine/System.h"
#include "formats/ExtendedXyz.h"
#include "formats/LammpsData.h"
#include "formats/OutputFile.h"
#include "formats/StateFile.h"
#include "measure/Equilibrium.h"
#include "measure/FullPrecision.h"
#include "measure/RunBracket.h"
#include "measure/Unwrapper.h"
#include "run/Progress.h"
#include "run/Report.h"
#include "run/Summary.h"

#include <cmath>
#include <memory>

namespace {

constexpr const char* NotInEquilibriumMessage =
    "System is not in equilibrium!Please reinitialize the system!";

ReportFields Description(const JobOptions& o, std::int32_t seed) {
    const SimulationState& s = State;
    const std::string view = s.ViewWidth > 0
                                 ? std::to_string(s.ViewWidth) + "x" + std::to_string(s.ViewHeight)
                                 : std::string("unknown");
    ReportFields d = {
        {"program", std::string("ljlab-run")},
        {"version", std::string(LJLAB_VERSION)},
        {"command", o.command},
        {"particles", static_cast<long long>(s.ParticleCount)},
        {"density", s.Density},
        {"radius", s.ParticleRadius},
        {"time_step", s.TimeStep},
        {"max_velocity", s.MaxVelocity},
        {"view", view},
        {"seed", static_cast<long long>(seed)},
    };
    if (o.command == "run") {
        d.push_back({"runs", static_cast<long long>(o.runs)});
        d.push_back({"steps", static_cast<long long>(o.steps)});
        if (!o.loadState.empty()) {
            d.push_back({"load_state", o.loadState});
        }
    } else {
        d.push_back({"points", static_cast<long long>(o.points)});
        d.push_back({"equilibrate", static_cast<long long>(o.equilibrate)});
        d.push_back({"repeat", static_cast<long long>(o.repeat)});
    }
    d.push_back({"RowCount", static_cast<long long>(s.RowCount)});
    d.push_back({"BoxWidth", static_cast<long long>(s.BoxWidth)});
    d.push_back({"BoxHeight", static_cast<long long>(s.BoxHeight)});
    d.push_back({"actual_density", static_cast<Real>(s.ParticleCount) /
                                       (static_cast<Real>(s.BoxWidth) * s.BoxHeight)});
    d.push_back({"InitialKinetic", s.InitialKinetic});
    d.push_back({"InitialPotential", s.InitialPotential});
    d.push_back({"InitialEnergy", s.InitialEnergy});
    return d;
}

void AppendResults(ReportFields& row, const RunResults& r) {
    row.insert(row.end(), {{"total_time", r.TotalTime},
                           {"temperature", r.Temperature},
                           {"energy", r.EnergyPerParticle},
                           {"pflux", r.PressureFlux},
                           {"pvirial", r.PressureVirial},
                           {"r2", r.DisplacementSq},
                           {"z", r.VelocityCorrelation},
                           {"p_nt_minus_1", r.CompressibilityRatio},
                           {"virial_2t", r.VirialRatio},
                           {"pressure", r.Mechanical.Pressure},
                           {"pressure_se", r.Mechanical.StandardError},
                           {"compressibility_factor", r.Mechanical.CompressibilityFactor}});
}

// Builds the lattice as "Initial Configuration" does. A geometry that divides by zero is
// reported with what caused it.
void SetUpLattice(const JobOptions& o) {
    const auto explain = [&](const std::string& why) {
        throw ArithmeticFault(std::string(DivisionByZeroText) + ": " + why);
    };
    const std::string view = std::to_string(o.viewWidth) + "x" + std::to_string(o.viewHeight);
    try {
        SetUpSystem(o.inputs, o.viewWidth, o.viewHeight);
    } catch (const ArithmeticFault& fault) {
        if (State.RowCount == 0 && std::string(fault.what()) == DivisionByZeroText) {
            const int n = o.inputs.ParticleCount;
            explain(std::to_string(n) + (n == 1 ? " particle fills" : " particles fill") +
                    " less than one lattice row of a " + view + " view");
        }
        throw;
    }
    if (State.BoxWidth == 0 || State.BoxHeight == 0) {
        explain("the box is " + std::to_string(State.BoxWidth) + " x " +
                std::to_string(State.BoxHeight) + ": a side of 0 for density " +
                FullPrecision(o.inputs.Density) + " in a " + view + " view");
    }
}

// Loads a state file, with the inputs it was made with unless options give them.
void SetUpFromState(const JobOptions& o) {
    const StateFileData data = ReadStateFile(o.loadState);
    const StateFileInputs& in = data.inputs;
    const std::string file = "state file '" + Quoted(o.loadState) + "'";
    if (!o.given.density && !in.density) {
        throw UsageError("--load-state: the " + file +
                         " does not say its density (made by an older version?): give --density");
    }
    if (o.given.particles && o.inputs.ParticleCount != data.n) {
        throw UsageError("--particles: " + std::to_string(o.inputs.ParticleCount) +
                         " does not match the " + std::to_string(data.n) + " particles of the " +
                         file);
    }
    if (o.given.view && (in.viewWidth != o.viewWidth || in.viewHeight != o.viewHeight)) {
        throw UsageError("--view: " + std::to_string(o.viewWidth) + "x" +
                         std::to_string(o.viewHeight) + " does not match the view of the " + file +
                         (in.viewWidth ? "" : " (it names none)"));
    }
    SimulationState& s = State;
    s.Density = o.given.density ? o.inputs.Density : *in.density;
    s.ParticleRadius =
        o.given.radius ? o.inputs.ParticleRadius : in.radius.value_or(o.inputs.ParticleRadius);
    s.TimeStep = o.given.timeStep ? o.inputs.TimeStep : in.timeStep.value_or(o.inputs.TimeStep);
    s.MaxVelocity =
        o.given.maxVelocity ? o.inputs.MaxVelocity : in.maxVelocity.value_or(o.inputs.MaxVelocity);
    s.TimeStepSquared = s.TimeStep * s.TimeStep;
    s.ViewWidth = in.viewWidth.value_or(0);
    s.ViewHeight = in.viewHeight.value_or(0);
    ApplyState(data);
}

// What a job's time steps feed besides the engine: the progress bar, the unwrapped
// displacements and the trajectory file.
struct Observers {
    Progress progress;
    Unwrapper unwrapper;
    std::unique_ptr<XyzDump> dump;
    int dumpEvery = 0;
    long long step = 0;

    void Steps(int n) {
        SimulationState& s = State;
        for (int k = 1; k <= n; ++k) {
            StepSystem(s.ParticleCount, s.KineticSum, s.PotentialSum);
            unwrapper.Step();
            progress.Step();
            if (dump && ++step % dumpEvery == 0) {
                dump->Frame(step);
            }
        }
    }
};

// The equilibrium test of the run just finished; a failure is reported with its numbers.
bool InEquilibrium(const std::string& what, std::FILE* err) {
    const SimulationState& s = State;
    if (!OutOfEquilibrium(s.KineticSum, s.PotentialSum, s.InitialEnergy, s.InitialKinetic)) {
        return true;
    }
    const Real E = s.KineticSum + s.PotentialSum;
    const Real bound = EquilibriumBound(s.InitialEnergy, s.InitialKinetic);
    std::fprintf(err,
                 "%s\n%s: mean total energy E = %s, initial energy E0 = %s, initial kinetic "
                 "energy K0 = %s: |E - E0| = %s exceeds the bound max(|E0|, K0) = %s\n",
                 NotInEquilibriumMessage, what.c_str(), FullPrecision(E).c_str(),
                 FullPrecision(s.InitialEnergy).c_str(), FullPrecision(s.InitialKinetic).c_str(),
                 FullPrecision(std::fabs(E - s.InitialEnergy)).c_str(),
                 FullPrecision(bound).c_str());
    return false;
}

// Prints the rows as they come (with a leading "kind" column when a summary follows) and
// keeps them, in groups, for the summary.
struct Rows {
    Report& report;
    const JobOptions& o;
    std::vector<std::vector<ReportFields>> groups;

    void Add(ReportFields row, const char* kind) {
        if (o.summary) {
            ReportFields shown = row;
            shown.insert(shown.begin(), {"kind", std::string(kind)});
            report.Row(shown);
            groups.back().push_back(std::move(row));
        } else {
            report.Row(row);
        }
    }
    void Summaries(const std::vector<std::string>& keep) {
        for (const auto& group : groups) {
            const std::vector<ReportFields> summary = SummaryRows(group, o.discard, keep);
            for (std::size_t k = 0; k < summary.size(); ++k) {
                ReportFields shown = summary[k];
                shown.insert(shown.begin(), {"kind", std::string(k == 0 ? "mean" : "stderr")});
                report.Row(shown);
            }
        }
    }
};

int Runs(const JobOptions& o, Rows& rows, Observers& obs, std::FILE* err) {
    rows.groups.emplace_back();
    for (int run = 1; run <= o.runs; ++run) {
        BeginRun();
        obs.unwrapper.Start();
        obs.Steps(o.steps);
        EndRunCorrelations();
        ReportFields row = {{"run", static_cast<long long>(run)}};
        AppendResults(row, StateResults(o.steps));
        const bool ok = InEquilibrium("run " + std::to_string(run), err);
        row.push_back({"msd_unwrapped", obs.unwrapper.MeanSquaredDisplacement()});
        row.push_back({"equilibrium", static_cast<long long>(ok)});
        rows.Add(std::move(row), "run");
        if (!ok) {
            return ExitNotInEquilibrium;
        }
    }
    return ExitDone;
}

int Sweep(const JobOptions& o, Rows& rows, Observers& obs, std::FILE* err) {
    SimulationState& s = State;
    int code = ExitDone;
    long long point = 0;
    for (int bound = 1; bound <= o.points; ++bound) {
        const Real V = o.velocityBounds.empty() ? s.MaxVelocity * RandomUniform()
                                                : o.velocityBounds[bound - 1];
        rows.groups.emplace_back();
        for (int copy = 1; copy <= o.repeat; ++copy) {
            ++point;
            ReconfigureSystem(V);
            const Real E0 = s.InitialEnergy;
            obs.unwrapper.Start();
            obs.Steps(o.equilibrate);
            BeginRun();
            obs.unwrapper.Start();
            obs.Steps(o.equilibrate);
            EndRunCorrelations();
            const RunResults results = StateResults(o.equilibrate);
            ReportFields row = {{"point", point},
                                {"velocity_bound", V},
                                {"chart_temperature", s.Temperature},
                                {"chart_pressure", 0.5 * (s.PressureVirial + s.PressureFlux)}};
            AppendResults(row, results);
            const bool ok = InEquilibrium("point " + std::to_string(point), err);
            row.push_back({"msd_unwrapped", obs.unwrapper.MeanSquaredDisplacement()});
            row.push_back({"initial_energy", E0});
            row.push_back({"equilibrium", static_cast<long long>(ok)});
            rows.Add(std::move(row), "point");
            if (!ok) {
                code = ExitNotInEquilibrium;
                if (!o.keepGoing) {
                    return code;
                }
            }
        }
    }
    return code;
}

// The files asked for, with the state reached (also after a run out of equilibrium).
void SaveFiles(const JobOptions& o, long long stepsPerRun) {
    if (!o.saveState.empty()) {
        WriteFileAtomically(o.saveState, StateFileText("ljlab-run " LJLAB_VERSION));
    }
    if (!o.saveLammpsData.empty()) {
        WriteFileAtomically(o.saveLammpsData, LammpsDataText());
    }
    if (!o.saveLammpsInput.empty()) {
        WriteFileAtomically(o.saveLammpsInput,
                            LammpsInputText(o.saveLammpsData, o.saveLammpsInput, stepsPerRun));
    }
}

} // namespace

int RunJob(const JobOptions& o, std::FILE* out, std::FILE* err) {
    // Seeds from the clock fit the option's range, so that any printed seed can be given back.
    const std::int32_t seed = o.seed ? *o.seed : std::int32_t(SeedRandomFromClock() % 2147483647);
    SeedRandom(static_cast<std::uint64_t>(seed));
    State = SimulationState{};
    State.Threads = o.threads; // not printed: the results are the same for any count
    if (!o.loadState.empty()) {
        SetUpFromState(o);
    } else {
        SetUpLattice(o);
    }
    Report report(out, o.json, o.digits, o.metadata);
    report.Describe(Description(o, seed));
    const double total = o.command == "run" ? double(o.runs) * o.steps
                                            : double(o.points) * o.repeat * 2 * o.equilibrate;
    Observers obs{Progress(total), {}, nullptr, o.dumpEvery, 0};
    if (!o.dump.empty()) {
        obs.dump = std::make_unique<XyzDump>(o.dump);
        obs.dump->Frame(0);
    }
    Rows rows{report, o, {}};
    const int code = o.command == "run" ? Runs(o, rows, obs, err) : Sweep(o, rows, obs, err);
    if (o.summary) {
        rows.Summaries(o.command == "run" ? std::vector<std::string>{}
                                          : std::vector<std::string>{"velocity_bound"});
    }
    report.Finish();
    if (obs.dump) {
        obs.dump->Commit();
    }
    SaveFiles(o, o.command == "run" ? o.steps : o.equilibrate);
    return code;
}
