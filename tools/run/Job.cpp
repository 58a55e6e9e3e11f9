#include "run/Job.h"

#include "engine/SimulationState.h"
#include "formats/LammpsData.h"
#include "formats/OutputFile.h"
#include "formats/StateFile.h"
#include "lab/PlanDriver.h"
#include "lab/StepCost.h"
#include "lab/StepCount.h"
#include "lab/SystemSeed.h"
#include "lab/SystemSetUp.h"
#include "lab/Thermostat.h"
#include "measure/Equilibrium.h"
#include "measure/FullPrecision.h"
#include "run/Interrupt.h"
#include "run/JobObservers.h"
#include "run/Report.h"
#include "run/Summary.h"

#include <memory>
#include <optional>

namespace {

// The inputs and options every job has, in the description's order.
ReportFields InputFields(const SimulationState& s, const JobOptions& o, std::int32_t seed) {
    const std::string view = s.ViewWidth > 0
                                 ? std::to_string(s.ViewWidth) + "x" + std::to_string(s.ViewHeight)
                                 : std::string("unknown");
    // A run from a state file keeps the file's velocities and draws no random number:
    // neither the bound nor the seed acts there.
    const bool fromLattice = o.loadState.empty();
    ReportFields d = {
        {"program", std::string("ljlab-run")},
        {"version", std::string(LJLAB_VERSION)},
        {"command_line", o.commandLine},
        {"command", std::string(CommandName(o.command))},
        {"particles", static_cast<long long>(s.ParticleCount)},
        {"density", s.Density},
        {"radius", s.ParticleRadius},
        {"time_step", s.TimeStep},
    };
    if (fromLattice) {
        d.push_back({"max_velocity", s.MaxVelocity});
    }
    d.push_back({"view", view});
    if (fromLattice) {
        d.push_back({"seed", static_cast<long long>(seed)});
    }
    d.push_back({"threads", static_cast<long long>(o.threads)});
    if (!o.threadsGiven) {
        d.push_back({"threads_from", std::string("the machine's cores")});
    }
    d.push_back({"digits", o.digits == 0 ? ReportValue(std::string("full"))
                                         : ReportValue(static_cast<long long>(o.digits))});
    d.push_back({"summary", static_cast<long long>(o.summary)});
    d.push_back({"discard", static_cast<long long>(o.discard)});
    return d;
}

// The given velocity bounds (or temperatures), comma-separated, or "random".
std::string VelocityBoundsText(const std::vector<double>& bounds) {
    std::string text;
    for (const double v : bounds) {
        if (!text.empty()) {
            text += ',';
        }
        text += FullPrecision(v);
    }
    return text.empty() ? std::string("random") : text;
}

// The coupling that brings an equilibration to its target (Thermostat.h), as one text.
std::string ThermostatText() {
    return "Berendsen weak coupling, tau " + FullPrecision(Thermostat::Tau) +
           ", in the equilibration only";
}

// The command's own options: the runs and their start, or the sweep's points.
void AddCommandFields(ReportFields& d, const JobOptions& o, bool densityFromBox) {
    if (o.command == Command::Run) {
        d.push_back({"runs", static_cast<long long>(o.runs)});
        d.push_back({"steps", static_cast<long long>(o.steps)});
        if (o.temperature) {
            d.push_back({"temperature", *o.temperature});
            d.push_back({"equilibrate", static_cast<long long>(o.equilibrate)});
            d.push_back({"thermostat", ThermostatText()});
        }
        if (!o.loadState.empty()) {
            d.push_back({"load_state", o.loadState});
            if (densityFromBox) {
                d.push_back({"density_from", std::string("N/(Lx Ly): the state file gives none")});
            }
        }
        return;
    }
    d.push_back({"points", static_cast<long long>(o.points)});
    d.push_back({"equilibrate", static_cast<long long>(o.equilibrate)});
    d.push_back({"repeat", static_cast<long long>(o.repeat)});
    d.push_back({"keep_going", static_cast<long long>(o.keepGoing)});
    if (o.temperatures.empty()) {
        d.push_back({"velocity_bounds", VelocityBoundsText(o.velocityBounds)});
        return;
    }
    d.push_back({"temperatures", VelocityBoundsText(o.temperatures)});
    d.push_back({"thermostat", ThermostatText()});
}

// The files asked for and their periods.
void AddOutputFields(ReportFields& d, const JobOptions& o) {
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
}

// What the configuration gave: the box and the energies the runs are measured against.
void AddConfigurationFields(ReportFields& d, const SimulationState& s) {
    d.push_back({"RowCount", static_cast<long long>(s.RowCount)});
    d.push_back({"BoxWidth", static_cast<long long>(s.BoxWidth)});
    d.push_back({"BoxHeight", static_cast<long long>(s.BoxHeight)});
    d.push_back({"actual_density", static_cast<Real>(s.ParticleCount) /
                                       (static_cast<Real>(s.BoxWidth) * s.BoxHeight)});
    d.push_back({"InitialKinetic", s.InitialKinetic});
    d.push_back({"InitialPotential", s.InitialPotential});
    d.push_back({"InitialEnergy", s.InitialEnergy});
}

ReportFields Description(const SimulationState& s, const JobOptions& o, std::int32_t seed,
                         bool densityFromBox) {
    ReportFields d = InputFields(s, o, seed);
    AddCommandFields(d, o, densityFromBox);
    AddOutputFields(d, o);
    AddConfigurationFields(d, s);
    return d;
}

// Loads a state file, with the inputs it was made with unless options give them. Returns
// whether a density was given (by the file or the option).
bool SetUpFromState(SimulationState& s, const JobOptions& o) {
    return SetUpFromState(s, ReadStateFile(o.loadState), o.loadState, o.inputs, o.viewWidth,
                          o.viewHeight, o.given, OptionNames());
}

// Prints the rows as they come (with a leading "kind" column when a summary follows) and
// keeps them, in groups, for the summary; the verdicts and warnings go to the error stream
// before their row (the exit code stays that of the equilibrium test).
class Rows : public PlanObserver {
  public:
    Rows(Report& report, const JobOptions& o, std::FILE* err) : report_(report), o_(o), err_(err) {}

    void Warn(const PlanWarning& warning) override {
        if (warning.kind == PlanWarning::Kind::NotInEquilibrium) {
            std::fprintf(err_, "%s\n%s\n", NotInEquilibriumMessage, warning.text.c_str());
        } else {
            std::fprintf(err_, "ljlab-run: warning: %s\n", warning.text.c_str());
        }
    }
    void AtEnd(SimulationState&, const MeasuredEnd& end) override {
        if (end.opensGroup) {
            groups_.emplace_back();
        }
        Add(end.record, end.KindName());
    }
    void Summaries(const std::vector<std::string>& keep, RowOrder order) {
        for (const auto& group : groups_) {
            const std::vector<ReportFields> summary = SummaryRows(group, o_.discard, keep, order);
            for (std::size_t k = 0; k < summary.size(); ++k) {
                ReportFields shown = summary[k];
                shown.insert(shown.begin(), {"kind", std::string(k == 0 ? "mean" : "stderr")});
                report_.Row(shown);
            }
        }
    }

  private:
    void Add(const ReportFields& row, const char* kind) {
        if (o_.summary) {
            ReportFields shown = row;
            shown.insert(shown.begin(), {"kind", std::string(kind)});
            report_.Row(shown);
            groups_.back().push_back(row);
        } else {
            report_.Row(row);
        }
    }

    Report& report_;
    const JobOptions& o_;
    std::FILE* err_;
    std::vector<std::vector<ReportFields>> groups_;
};

// The job's runs or sweep points through the plan's driver: the exit code of their verdicts.
int Work(SimulationState& s, const JobOptions& o, long long& step, PlanObservers observers) {
    const bool sample = !o.rdf.empty() || !o.speeds.empty();
    PlanDriver driver(s, step, std::move(observers), {sample, "--time-step"});
    std::optional<TemperatureTarget> target;
    if (o.temperature) {
        target = TemperatureTarget{*o.temperature, o.equilibrate};
    }
    const bool inEquilibrium =
        o.command == Command::Run
            ? driver.Run({o.steps, o.runs}, target)
            : driver.Sweep({o.points, o.equilibrate, o.repeat, o.velocityBounds, o.keepGoing},
                           o.temperatures);
    return inEquilibrium ? ExitDone : ExitNotInEquilibrium;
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

// Where a job starts: whether the density came from the box (a state file without one),
// and the first step's number (a loaded state continues its own count, its time over dt).
struct JobStart {
    bool densityFromBox = false;
    long long firstStep = 0;
};

// The job's system, from its state file or on the lattice; what a step may cost warned of.
JobStart SetUp(SimulationState& s, const JobOptions& o, std::FILE* err) {
    JobStart start;
    if (!o.loadState.empty()) {
        start.densityFromBox = !SetUpFromState(s, o);
        start.firstStep = LoadedStepCount(s, o.loadState);
    } else {
        SetUpLattice(s, o.inputs, o.viewWidth, o.viewHeight, OptionNames());
    }
    for (const std::string& warning : StepCostWarnings(s, OptionNames())) {
        std::fprintf(err, "ljlab-run: warning: %s\n", warning.c_str());
    }
    return start;
}

// The steps of the whole job, which the progress lines count.
double TotalSteps(const JobOptions& o) {
    const double settling = o.temperature ? o.equilibrate : 0;
    return o.command == Command::Run ? double(o.runs) * o.steps + settling
                                     : double(o.points) * o.repeat * 2 * o.equilibrate;
}

// Work, or the signal that stopped it (`interrupted`, and the exit code 128 + the signal):
// everything asked for is still written afterwards, for the state reached.
int WorkUntilStopped(SimulationState& s, const JobOptions& o, long long& step,
                     const PlanObservers& observers, std::optional<Interrupted>& interrupted) {
    try {
        return Work(s, o, step, observers);
    } catch (const Interrupted& stop) {
        interrupted = stop;
        return 128 + stop.Signal();
    }
}

// The summaries after the rows, or where the job was interrupted; then the report's end.
void FinishReport(Report& report, Rows& rows, ReportFields& description, const JobOptions& o,
                  const std::optional<Interrupted>& interrupted) {
    if (o.summary && !interrupted) {
        if (o.command == Command::Run) {
            rows.Summaries({"temperature_target"}, RowOrder::Consecutive);
        } else {
            rows.Summaries({"velocity_bound", "temperature_target"}, RowOrder::Independent);
        }
    }
    if (interrupted) {
        const std::string what = std::string("at ") + interrupted->Where() + " (" +
                                 SignalName(interrupted->Signal()) + ")";
        description.push_back({"interrupted", what});
        report.Interrupted(description, what);
    }
    report.Finish();
}

} // namespace

int RunJob(const JobOptions& o, std::FILE* out, std::FILE* err) {
    CheckOutputPaths(o, out, err);
    // The job's one system (its arrays on the heap: a million particles fit).
    const auto state = std::make_unique<SimulationState>();
    SimulationState& s = *state;
    const std::int32_t seed = SeedOrClock(s.Random, o.seed);
    s.Threads = o.threads; // not printed: the results are the same for any count
    const JobStart start = SetUp(s, o, err);
    Report report(out, o.json, o.digits, o.metadata, err);
    ReportFields description = Description(s, o, seed, start.densityFromBox);
    report.Describe(description);
    StepOutputs outputs(o, s, TotalSteps(o), start.firstStep);
    PlanObservers observers = outputs.Observers();
    Rows rows(report, o, err);
    DistributionTables tables;
    observers.insert(observers.end(), {&rows, &tables});
    long long step = start.firstStep;
    std::optional<Interrupted> interrupted;
    const int code = WorkUntilStopped(s, o, step, observers, interrupted);
    FinishReport(report, rows, description, o, interrupted);
    outputs.Commit();
    tables.Save(o, o.command == Command::Run ? "run" : "point");
    SaveFiles(s, o, o.command == Command::Run ? o.steps : o.equilibrate);
    return code;
}
