#pragma once

#include "formats/LabRecord.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What an activity lets a hand-in hold. A record beyond it is refused whole, from its rows
// alone, before anything of it is replayed.
struct ActivityLimits {
    double maxParticles = 250;      // # of Particles of any row
    double maxStepsPerRun = 100000; // a run's or movie frame's # of Time Intervals, a
                                    // sweep point's or equilibration's TimeToEquilibrium
    double maxSweepPoints = 100;    // P-T point rows
    double maxParticleSteps = 1e9;  // the record's work: particles x steps over its rows
    // The inputs the activity fixes, by ljlab-run's names (LockableInputs), and their values.
    std::map<std::string, double> locked;
    // The inputs the teacher gave this student a value of their own for (a spread), the same.
    std::map<std::string, double> assigned;
    std::optional<std::uint64_t> seed; // the one seed allowed; none: any
};

// The names an activity may lock: particles, density, radius, time_step, max_velocity (every
// row), steps (runs and movies), equilibrate (sweep points and equilibrations), temperature
// (equilibrations' temperature_target).
const std::vector<std::string>& LockableInputs();

// What one command costs beside its steps (its results, the particles' places, the
// buttons), as particle-steps: about 5 us, as much as 1000 particle-steps of a dilute fluid.
inline constexpr double CommandParticleSteps = 1000;

// The work of row k as the limits count it: its particles times the steps it takes (a
// configuration one, a sweep point twice its TimeToEquilibrium and one, an equilibration its
// TimeToEquilibrium, a movie all its
// frames' steps, none when it cannot be replayed), and CommandParticleSteps for each
// command (a movie's every frame).
double RowParticleSteps(const std::vector<LabRow>& rows, std::size_t k);

// The rows against the limits: each row's problem (empty where it has none), the first
// problem ("row 3: ..."; empty when the record is allowed) and the record's work.
// A locked name that LockableInputs does not hold is the caller's fault
// (std::invalid_argument).
struct LimitCheck {
    std::vector<std::string> rows;
    std::string problem;
    double particleSteps = 0;
};
LimitCheck CheckLimits(const std::vector<LabRow>& rows, const ActivityLimits& limits);
