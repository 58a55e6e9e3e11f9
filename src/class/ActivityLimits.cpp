/*
 * Judges a lab record's rows against an activity's limits and adds up the work of replaying them.
 * CheckLimits walks the rows in order: RowProblem finds the first limit a row breaks, the running
 * count of sweep points comes next, and RowParticleSteps adds the row's work to a total that is
 * compared last. The Locks table ties each lockable name to its input and to the kinds of row it
 * binds; LockableInputs and the lock checks both read it. Upper limits are tested as !(value <=
 * limit), so that a NaN is refused too.
 */
#include "class/ActivityLimits.h"

#include "class/MoviePlan.h"
#include "measure/FullPrecision.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

bool EveryRow(RecordKind) {
    return true;
}
bool RunsAndMovies(RecordKind kind) {
    return kind == RecordKind::Run || kind == RecordKind::Movie;
}
bool SettlingRows(RecordKind kind) {
    return kind == RecordKind::SweepPoint || kind == RecordKind::Equilibration;
}
bool Equilibrations(RecordKind kind) {
    return kind == RecordKind::Equilibration;
}

// Where a row holds an input that is not one of its seven: the temperature_target column.
constexpr std::size_t TargetColumn = 7;

// A lockable input: its name, its place in a row's inputs (or TargetColumn) and the rows that
// use it.
struct Lock {
    const char* name;
    std::size_t input;
    bool (*applies)(RecordKind);
};
constexpr Lock Locks[] = {
    {"particles", 1, EveryRow},       {"density", 0, EveryRow},
    {"radius", 2, EveryRow},          {"time_step", 3, EveryRow},
    {"max_velocity", 4, EveryRow},    {"steps", 5, RunsAndMovies},
    {"equilibrate", 6, SettlingRows}, {"temperature", TargetColumn, Equilibrations}};

double Held(const LabRow& row, std::size_t input) {
    return input == TargetColumn ? row.temperatureTarget : row.inputs[input];
}

const char* CaptionOf(std::size_t input) {
    return input == TargetColumn ? "temperature_target" : InputCaptions()[input];
}

const Lock& LockNamed(const std::string& name) {
    for (const Lock& lock : Locks) {
        if (name == lock.name) {
            return lock;
        }
    }
    throw std::invalid_argument("an activity cannot lock '" + name + "': no such input");
}

// A count as work counts it: none below 1, without end where it is no number.
double Count(double value) {
    // Infinity makes the record's total fail any finite work limit. With zero particles the
    // product is NaN, which fails the same test in CheckLimits.
    if (std::isnan(value)) {
        return std::numeric_limits<double>::infinity();
    }
    return value > 0 ? value : 0;
}

// A number in a message: a whole one in all its digits (100000, not 1e+05).
std::string Figure(double value) {
    // The bound keeps the cast within long long's range. Fractions, larger numbers, NaN and
    // infinities go to FullPrecision.
    if (value == std::floor(value) && std::abs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    return FullPrecision(value);
}

std::string Beyond(const char* what, double value, double most) {
    return std::string(what) + " " + Figure(value) + ", the activity allows at most " +
           Figure(most);
}

// The steps of one of the row's runs: a run's or frame's, a sweep point's each half, an
// equilibration's.
double RunSteps(const LabRow& row) {
    // A configuration takes no steps, so RowProblem leaves that kind out before it compares this
    // number.
    return SettlingRows(row.kind) ? row.inputs[6] : row.inputs[5];
}

// The first of `fixed` the row does not hold, said as "Density 0.2" and then `why`.
std::string FixedProblem(const LabRow& row, const std::map<std::string, double>& fixed,
                         const char* why) {
    for (const auto& [name, value] : fixed) {
        // The name is looked up before the row's kind is considered, so an unknown name throws
        // even where the lock would not apply.
        const Lock& lock = LockNamed(name);
        const double given = Held(row, lock.input);
        // The match is exact, without a tolerance, and the negated form also catches a NaN input.
        if (lock.applies(row.kind) && !(given == value)) {
            return std::string(CaptionOf(lock.input)) + " " + Figure(given) + why + Figure(value);
        }
    }
    return "";
}

std::string LockProblem(const LabRow& row, const ActivityLimits& limits) {
    std::string problem = FixedProblem(row, limits.locked, ", which the activity fixes at ");
    // The activity's own locks are tried before the student's assigned values, and only the first
    // mismatch is reported.
    if (problem.empty()) {
        problem = FixedProblem(row, limits.assigned, ", the teacher gave this student ");
    }
    return problem;
}

std::string RowProblem(const LabRow& row, const ActivityLimits& limits) {
    if (!(row.inputs[1] <= limits.maxParticles)) {
        return Beyond("# of Particles", row.inputs[1], limits.maxParticles);
    }
    if (row.kind != RecordKind::Configuration && !(RunSteps(row) <= limits.maxStepsPerRun)) {
        return Beyond("steps a run", RunSteps(row), limits.maxStepsPerRun);
    }
    if (limits.seed && row.seed != *limits.seed) {
        return "seed " + std::to_string(row.seed) + ", the activity gives " +
               std::to_string(*limits.seed);
    }
    return LockProblem(row, limits);
}

} // namespace

const std::vector<std::string>& LockableInputs() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Lock& lock : Locks) {
            all.emplace_back(lock.name);
        }
        return all;
    }();
    return names;
}

// k must be a valid index. A sweep point of 100 particles with inputs[6] at 500 costs 100 * (2 *
// 500 + 1) + 1000 = 101100.
double RowParticleSteps(const std::vector<LabRow>& rows, std::size_t k) {
    const LabRow& row = rows[k];
    const double particles = Count(row.inputs[1]);
    switch (row.kind) {
    case RecordKind::Configuration:
        return particles + CommandParticleSteps;
    case RecordKind::Run:
        return particles * Count(row.inputs[5]) + CommandParticleSteps;
    case RecordKind::Equilibration:
        return particles * Count(row.inputs[6]) + CommandParticleSteps;
    case RecordKind::SweepPoint:
        return particles * (2 * Count(row.inputs[6]) + 1) + CommandParticleSteps;
    case RecordKind::Movie:
        break;
    }
    const MoviePlan movie = PlanMovie(rows, k);
    if (!movie.problem.empty()) {
        return 0;
    }
    // A part frame at the end costs a whole command: 250 steps at 100 a frame make 3 frames, which
    // add 3000. The cast keeps the fraction that ceil needs.
    const double frames = std::ceil(movie.steps / static_cast<double>(movie.frame));
    return particles * movie.steps + frames * CommandParticleSteps;
}

LimitCheck CheckLimits(const std::vector<LabRow>& rows, const ActivityLimits& limits) {
    LimitCheck check;
    double points = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::string problem = RowProblem(rows[k], limits);
        // A sweep point counts even when its row is refused for something else, so with a limit of
        // 100 the 101st is always over. A problem RowProblem found is kept in preference to this
        // one.
        points += rows[k].kind == RecordKind::SweepPoint ? 1 : 0;
        if (problem.empty() && rows[k].kind == RecordKind::SweepPoint &&
            !(points <= limits.maxSweepPoints)) {
            problem = Beyond("P-T point", points, limits.maxSweepPoints);
        }
        // This has to come before the push_back below, which moves the text out of `problem`.
        if (check.problem.empty() && !problem.empty()) {
            check.problem = "row " + std::to_string(k + 1) + ": " + problem;
        }
        check.rows.push_back(std::move(problem));
        check.particleSteps += RowParticleSteps(rows, k);
    }
    // The total is judged only when no row has a problem, so a row's message takes precedence.
    if (check.problem.empty() && !(check.particleSteps <= limits.maxParticleSteps)) {
        check.problem = "more work than the activity allows: " +
                        Beyond("particle-steps", check.particleSteps, limits.maxParticleSteps);
    }
    return check;
}
