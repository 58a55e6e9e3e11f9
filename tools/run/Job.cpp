#include "run/Job.h"

#include "engine/ArithmeticFault.h"
#include "engine/SimulationState.h"
#include "engine/System.h"
#include "formats/ExtendedXyz.h"
#include "formats/LammpsData.h"
#include "formats/OutputFile.h"
#include "formats/StateFile.h"
#include "lab/RunLoop.h"
#include "lab/RunRecords.h"
#include "lab/StepCost.h"
#include "lab/StepCount.h"
#include "lab/SystemSetUp.h"
#include "measure/Equilibrium.h"
#include "measure/FullPrecision.h"
#include "measure/NumberFormat.h"
#include "measure/RunSamples.h"
#include "measure/Unwrapper.h"
#include "run/Interrupt.h"
#include "run/Progress.h"
#include "run/Report.h"
#include "run/Summary.h"
#include "run/ThermoLog.h"

#include <cmath>
#include <memory>
#include <optional>

namespace {

ReportFields Description(const SimulationState& s, const JobOptions& o, std::int32_t seed,
                         bool densityFromBox) {
    const std::string view = s.ViewWidth > 0
                                 ? std::to_string(s.ViewWidth) + "x" + std::to_string(s.ViewHeight)
                                 : std::string("unknown");
    ReportFields d = {
        {"program", std::string("ljlab-run")},
        {"version", std::string(LJLAB_VERSION)},
        {"command_line", o.commandLine},
        {"command", std::string(CommandName(o.command))},
        {"particles", static_cast<long long>(s.ParticleCount)},
        {"density", s.Density},
        {"radius", s.ParticleRadius},
        {"time_step", s.TimeStep},
        {"view", view},
        {"threads", static_cast<long long>(o.threads)},
        {"digits", o.digits == 0 ? ReportValue(std::string("full"))
                                 : ReportValue(static_cast<long long>(o.digits))},
        {"summary", static_cast<long long>(o.summary)},
        {"discard", static_cast<long long>(o.discard)},
    };
    if (!o.threadsGiven) {
        d.insert(d.begin() + 10, {"threads_from", std::string("the machine's cores")});
    }
    if (o.loadState.empty()) {
        // A run from a state file keeps the file's velocities and draws no random number:
        // neither the bound nor the seed acts there.
        d.insert(d.begin() + 8, {"max_velocity", s.MaxVelocity});
        d.insert(d.begin() + 10, {"seed", static_cast<long long>(seed)});
    }
    if (o.command == Command::Run) {
        d.push_back({"runs", static_cast<long long>(o.runs)});
        d.push_back({"steps", static_cast<long long>(o.steps)});
        if (!o.loadState.empty()) {
            d.push_back({"load_state", o.loadState});
            if (densityFromBox) {
                d.push_back({"density_from", std::string("N/(Lx Ly): the state file gives none")});
            }
        }
    } else {
        d.push_back({"points", static_cast<long long>(o.points)});
        d.push_back({"equilibrate", static_cast<long long>(o.equilibrate)});
        d.push_back({"repeat", static_cast<long long>(o.repeat)});
        d.push_back({"keep_going", static_cast<long long>(o.keepGoing)});
        std::string bounds;
        for (const double v : o.velocityBounds) {
            if (!bounds.empty()) {
                bounds += ',';
            }
            bounds += FullPrecision(v);
        }
        d.push_back({"velocity_bounds", bounds.empty() ? std::string("random") : bounds});
    }
    for (const auto& [option, path] : OutputOptions(o)) {
        if (!path->empty()) {
            d.push_back({std::string(option + 2), *path});
        }
    }
    if (o.dumpEvery > 0) {
        d.push_back({"dump-every", static_cast<long long>(o.dumpEvery)});
    }
    if (o.thermoEvery > 0) {
        d.push_back({"thermo-every", static_cast<long long>(o.thermoEvery)});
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

// The energy watch: a run whose energy moved by more than 5 % of K0 is named on the error
// stream (the exit code stays that of the equilibrium test).
void WarnIfEnergyMoved(const std::string& what, const RunResults& r, std::FILE* err) {
    const std::string warning = EnergyMovedWarning(what, r, "--time-step");
    if (!warning.empty()) {
        std::fprintf(err, "ljlab-run: warning: %s\n", warning.c_str());
    }
}

// Loads a state file, with the inputs it was made with unless options give them. Returns
// whether a density was given (by the file or the option).
bool SetUpFromState(SimulationState& s, const JobOptions& o) {
    return SetUpFromState(s, ReadStateFile(o.loadState), o.loadState, o.inputs, o.viewWidth,
                          o.viewHeight, o.given, OptionNames());
}

// What a job's time steps feed besides the engine: the progress bar, the unwrapped
// displacements, the trajectory, the thermo lines and the distributions' samples; and the
// interrupt, looked at after every step.
struct Observers : StepObserver {
    Progress progress;
    Unwrapper unwrapper;
    std::unique_ptr<XyzDump> dump;
    int dumpEvery = 0;
    std::unique_ptr<ThermoLog> thermo;
    int thermoEvery = 0;
    std::unique_ptr<RunSamples> samples; // only when --rdf or --speeds asks for them
    long long step = 0;                  // steps since the job began, continuing a loaded state's
    long long group = 0;                 // the run or point the steps belong to
    std::string phase;                   // "run 3", "point 2 (equilibration)"

    Observers(double totalSteps, bool progressLines, int dumpEvery, int thermoEvery)
        : progress(totalSteps, progressLines), dumpEvery(dumpEvery), thermoEvery(thermoEvery) {}

    void AfterStep(SimulationState& s, const StepTaken& taken) override {
        ++step;
        unwrapper.Step(s);
        if (samples) {
            samples->Sample(s);
        }
        progress.Step();
        if (dump && step % dumpEvery == 0) {
            dump->Frame(s, step);
        }
        if (thermo && step % thermoEvery == 0) {
            thermo->Line(s, group, step, taken.kinetic, taken.potential);
        }
        if (const int signal = InterruptSignal()) {
            throw Interrupted(signal, "step " + std::to_string(taken.k) + " of " +
                                          std::to_string(taken.n) + " of " + phase);
        }
    }
    // A run or point's steps begin (its equilibration, then its measured steps).
    void Begin(SimulationState& s) override {
        unwrapper.Start(s);
        if (samples) {
            samples->Begin(s);
        }
    }
    void Name(long long number, const std::string& what) {
        group = number;
        phase = what;
    }
};

// Names the phase of the steps that follow ("point 2 (equilibration)"), for the message of
// an interrupt; begun before the job's observers.
struct PhaseName : StepObserver {
    Observers& obs;
    long long number;
    std::string name;

    PhaseName(Observers& o, long long n, std::string what)
        : obs(o), number(n), name(std::move(what)) {}
    void Begin(SimulationState&) override { obs.Name(number, name); }
    void AfterStep(SimulationState&, const StepTaken&) override {}
};

// The distributions of each run or point, kept as CSV rows until the job ends.
struct DistributionTables {
    std::string speeds, pairs;

    void Add(const SimulationState& s, const Observers& obs, double temperature) {
        if (!obs.samples) {
            return;
        }
        const std::string lead = std::to_string(obs.group) + ",";
        speeds += SpeedTableRows(obs.samples->Speeds(), temperature, lead);
        pairs += PairTableRows(obs.samples->Distances(), s.ParticleCount,
                               static_cast<double>(s.BoxWidth) * s.BoxHeight, lead);
    }
    void Save(const JobOptions& o, const std::string& group) const {
        if (!o.speeds.empty()) {
            WriteFileAtomically(o.speeds, group + "," + SpeedTableHeader + "\n" + speeds);
        }
        if (!o.rdf.empty()) {
            WriteFileAtomically(o.rdf, group + "," + PairTableHeader + "\n" + pairs);
        }
    }
};

// A run out of equilibrium is reported with the numbers behind the verdict.
void ReportEquilibrium(const SimulationState& s, const RunOutcome& outcome, const std::string& what,
                       std::FILE* err) {
    if (!outcome.inEquilibrium) {
        std::fprintf(err, "%s\n%s\n", NotInEquilibriumMessage,
                     NotInEquilibriumDetail(s, outcome, what).c_str());
    }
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
    void Summaries(const std::vector<std::string>& keep, RowOrder order) {
        for (const auto& group : groups) {
            const std::vector<ReportFields> summary = SummaryRows(group, o.discard, keep, order);
            for (std::size_t k = 0; k < summary.size(); ++k) {
                ReportFields shown = summary[k];
                shown.insert(shown.begin(), {"kind", std::string(k == 0 ? "mean" : "stderr")});
                report.Row(shown);
            }
        }
    }
};

int Runs(SimulationState& s, const JobOptions& o, Rows& rows, Observers& obs,
         DistributionTables& tables, std::FILE* err) {
    rows.groups.emplace_back();
    for (int run = 1; run <= o.runs; ++run) {
        const std::string name = "run " + std::to_string(run);
        PhaseName phase(obs, run, name);
        const RunOutcome outcome = MeasureRun(s, o.steps, {&phase, &obs});
        ReportEquilibrium(s, outcome, name, err);
        WarnIfEnergyMoved(name, outcome.results, err);
        rows.Add(RunRecord(run, outcome, obs.unwrapper.MeanSquaredDisplacement(s)), "run");
        tables.Add(s, obs, s.Temperature);
        if (!outcome.inEquilibrium) {
            return ExitNotInEquilibrium;
        }
    }
    return ExitDone;
}

int Sweep(SimulationState& s, const JobOptions& o, Rows& rows, Observers& obs,
          DistributionTables& tables, std::FILE* err) {
    int code = ExitDone;
    long long point = 0;
    for (int bound = 1; bound <= o.points; ++bound) {
        const Real V =
            o.velocityBounds.empty() ? SweepVelocityBound(s) : o.velocityBounds[bound - 1];
        rows.groups.emplace_back();
        for (int copy = 1; copy <= o.repeat; ++copy) {
            ++point;
            const std::string name = "point " + std::to_string(point);
            PhaseName settling(obs, point, name + " (equilibration)"), measured(obs, point, name);
            const RunOutcome outcome = SweepPoint(s, V, o.equilibrate, {&settling, &obs},
                                                  o.equilibrate, {&measured, &obs});
            ReportEquilibrium(s, outcome, name, err);
            WarnIfEnergyMoved(name, outcome.results, err);
            rows.Add(PointRecord(point, V, s, outcome, obs.unwrapper.MeanSquaredDisplacement(s)),
                     "point");
            tables.Add(s, obs, s.Temperature);
            if (!outcome.inEquilibrium) {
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
void SaveFiles(const SimulationState& s, const JobOptions& o, long long stepsPerRun) {
    if (!o.saveState.empty()) {
        const std::string problem = UnloadableStateProblem(s);
        if (!problem.empty()) {
            throw OutputFileError("--save-state: '" + Quoted(o.saveState) +
                                  "' is not written: " + problem);
        }
        WriteFileAtomically(o.saveState, StateFileText(s, "ljlab-run " LJLAB_VERSION));
    }
    if (!o.saveLammpsData.empty()) {
        WriteFileAtomically(o.saveLammpsData, LammpsDataText(s));
    }
    if (!o.saveLammpsInput.empty()) {
        WriteFileAtomically(o.saveLammpsInput,
                            LammpsInputText(s, o.saveLammpsData, o.saveLammpsInput, stepsPerRun));
    }
}

// Why an output path may not be written, empty when it may: the standard output carries
// the table and the standard error the messages, which a file written there would spoil.
std::string OutputProblem(const std::string& path, std::FILE* out, std::FILE* err) {
    if (WritesToOpenFile(path, fileno(out))) {
        return "is the standard output, where the table goes";
    }
    if (WritesToOpenFile(path, fileno(err))) {
        return "is the standard error, where the messages go";
    }
    return OutputPathProblem(path);
}

// Every output path is checked before any work: one message naming each bad one.
void CheckOutputPaths(const JobOptions& o, std::FILE* out, std::FILE* err) {
    std::string problems;
    for (const auto& [option, path] : OutputOptions(o)) {
        if (path->empty()) {
            continue;
        }
        const std::string problem = OutputProblem(*path, out, err);
        if (!problem.empty()) {
            problems += std::string(problems.empty() ? "" : "\n") + option + ": '" +
                        QuotedPath(*path) + "' " + problem;
        }
    }
    if (!problems.empty()) {
        throw OutputFileError("nothing was computed: " +
                              std::string(problems.find('\n') == std::string::npos ? "" : "\n") +
                              problems);
    }
}

} // namespace

int RunJob(const JobOptions& o, std::FILE* out, std::FILE* err) {
    CheckOutputPaths(o, out, err);
    // Seeds from the clock fit the option's range, so that any printed seed can be given back.
    // The job's one system (its arrays on the heap: a million particles fit).
    const auto state = std::make_unique<SimulationState>();
    SimulationState& s = *state;
    const std::int32_t seed = o.seed ? *o.seed : std::int32_t(s.Random.SeedFromClock());
    s.Random.Seed(static_cast<std::uint64_t>(seed));
    s.Threads = o.threads; // not printed: the results are the same for any count
    bool densityFromBox = false;
    long long firstStep = 0; // a loaded state continues its own count (its time over the step)
    if (!o.loadState.empty()) {
        densityFromBox = !SetUpFromState(s, o);
        firstStep = LoadedStepCount(s, o.loadState);
    } else {
        SetUpLattice(s, o.inputs, o.viewWidth, o.viewHeight, OptionNames());
    }
    for (const std::string& warning : StepCostWarnings(s, OptionNames())) {
        std::fprintf(err, "ljlab-run: warning: %s\n", warning.c_str());
    }
    Report report(out, o.json, o.digits, o.metadata, err);
    ReportFields description = Description(s, o, seed, densityFromBox);
    report.Describe(description);
    const double total = o.command == Command::Run
                             ? double(o.runs) * o.steps
                             : double(o.points) * o.repeat * 2 * o.equilibrate;
    const std::string group = o.command == Command::Run ? "run" : "point";
    Observers obs(total, o.progress, o.dumpEvery, o.thermoEvery);
    obs.step = firstStep;
    if (!o.dump.empty()) {
        obs.dump = std::make_unique<XyzDump>(o.dump);
        obs.dump->Frame(s, obs.step);
    }
    if (!o.thermo.empty()) {
        obs.thermo = std::make_unique<ThermoLog>(o.thermo, group);
    }
    if (!o.rdf.empty() || !o.speeds.empty()) {
        obs.samples = std::make_unique<RunSamples>();
        obs.samples->LimitPairRange(LargestPairRange);
    }
    DistributionTables tables;
    Rows rows{report, o, {}};
    int code = ExitDone;
    std::optional<Interrupted> interrupted;
    try {
        code = o.command == Command::Run ? Runs(s, o, rows, obs, tables, err)
                                         : Sweep(s, o, rows, obs, tables, err);
    } catch (const Interrupted& stop) {
        // Everything asked for is written below, for the state reached.
        interrupted = stop;
        code = 128 + stop.Signal();
    }
    if (o.summary && !interrupted) {
        if (o.command == Command::Run) {
            rows.Summaries({}, RowOrder::Consecutive);
        } else {
            rows.Summaries({"velocity_bound"}, RowOrder::Independent);
        }
    }
    if (interrupted) {
        const std::string what = std::string("at ") + interrupted->Where() + " (" +
                                 SignalName(interrupted->Signal()) + ")";
        description.push_back({"interrupted", what});
        report.Interrupted(description, what);
    }
    report.Finish();
    if (obs.dump) {
        obs.dump->Commit();
    }
    if (obs.thermo) {
        obs.thermo->Commit();
    }
    tables.Save(o, group);
    SaveFiles(s, o, o.command == Command::Run ? o.steps : o.equilibrate);
    return code;
}
