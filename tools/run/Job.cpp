#include "run/Job.h"

#include "engine/Random.h"
#include "engine/SimulationState.h"
#include "engine/System.h"
#include "measure/Equilibrium.h"
#include "measure/RunBracket.h"
#include "run/AtomicFile.h"
#include "run/LammpsData.h"
#include "run/Progress.h"
#include "run/Report.h"
#include "run/StateFile.h"

namespace {

constexpr const char* NotInEquilibriumMessage =
    "System is not in equilibrium!Please reinitialize the system!";

ReportFields Description(const JobOptions& o, std::int32_t seed) {
    const SimulationState& s = State;
    ReportFields d = {
        {"program", std::string("ljlab-run")},
        {"version", std::string(LJLAB_VERSION)},
        {"command", o.command},
        {"particles", static_cast<long long>(s.ParticleCount)},
        {"density", o.inputs.Density},
        {"radius", o.inputs.ParticleRadius},
        {"time_step", o.inputs.TimeStep},
        {"max_velocity", o.inputs.MaxVelocity},
        {"view", std::to_string(o.viewWidth) + "x" + std::to_string(o.viewHeight)},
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
    }
    d.push_back({"RowCount", static_cast<long long>(s.RowCount)});
    d.push_back({"BoxWidth", static_cast<long long>(s.BoxWidth)});
    d.push_back({"BoxHeight", static_cast<long long>(s.BoxHeight)});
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
                           {"virial_2t", r.VirialRatio}});
}

// n time steps of the whole system.
void Steps(int n, Progress& progress) {
    SimulationState& s = State;
    for (int k = 1; k <= n; ++k) {
        StepSystem(s.ParticleCount, s.KineticSum, s.PotentialSum);
        progress.Step();
    }
}

bool CheckEquilibrium(std::FILE* err) {
    const SimulationState& s = State;
    if (OutOfEquilibrium(s.KineticSum, s.PotentialSum, s.InitialEnergy)) {
        std::fprintf(err, "%s\n", NotInEquilibriumMessage);
        return false;
    }
    return true;
}

int Runs(const JobOptions& o, Report& report, std::FILE* err) {
    Progress progress(double(o.runs) * o.steps);
    for (int run = 1; run <= o.runs; ++run) {
        BeginRun();
        Steps(o.steps, progress);
        EndRunCorrelations();
        ReportFields row = {{"run", static_cast<long long>(run)}};
        AppendResults(row, StateResults(o.steps));
        report.Row(row);
        if (!CheckEquilibrium(err)) {
            return ExitNotInEquilibrium;
        }
    }
    return ExitDone;
}

int Sweep(const JobOptions& o, Report& report, std::FILE* err) {
    SimulationState& s = State;
    Progress progress(double(o.points) * 2 * o.equilibrate);
    for (int point = 1; point <= o.points; ++point) {
        const Real V = s.MaxVelocity * RandomUniform();
        ReconfigureSystem(V);
        Steps(o.equilibrate, progress);
        BeginRun();
        Steps(o.equilibrate, progress);
        EndRunCorrelations();
        const RunResults results = StateResults(o.equilibrate);
        ReportFields row = {{"point", static_cast<long long>(point)},
                            {"velocity_bound", V},
                            {"chart_temperature", s.Temperature},
                            {"chart_pressure", 0.5 * (s.PressureVirial + s.PressureFlux)}};
        AppendResults(row, results);
        report.Row(row);
        if (!CheckEquilibrium(err)) {
            return ExitNotInEquilibrium;
        }
    }
    return ExitDone;
}

} // namespace

int RunJob(const JobOptions& o, std::FILE* out, std::FILE* err) {
    // Seeds from the clock fit the option's range, so that any printed seed can be given back.
    const std::int32_t seed = o.seed ? *o.seed : std::int32_t(SeedRandomFromClock() % 2147483647);
    SeedRandom(static_cast<std::uint64_t>(seed));
    State = SimulationState{};
    if (!o.loadState.empty()) {
        State.Density = o.inputs.Density;
        State.ParticleRadius = o.inputs.ParticleRadius;
        State.MaxVelocity = o.inputs.MaxVelocity;
        State.TimeStep = o.inputs.TimeStep;
        State.TimeStepSquared = o.inputs.TimeStep * o.inputs.TimeStep;
        LoadStateFile(o.loadState);
    } else {
        SetUpSystem(o.inputs, o.viewWidth, o.viewHeight);
    }
    Report report(out, o.json);
    report.Describe(Description(o, seed));
    const int code = o.command == "run" ? Runs(o, report, err) : Sweep(o, report, err);
    if (code != ExitDone) {
        return code;
    }
    if (!o.saveState.empty()) {
        WriteFileAtomically(o.saveState, StateFileText());
    }
    if (!o.saveLammpsData.empty()) {
        WriteFileAtomically(o.saveLammpsData, LammpsDataText());
    }
    return ExitDone;
}
