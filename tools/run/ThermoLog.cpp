/*
 * Writes a CSV header when constructed, then one line of per-particle values for each call of
 * Line().
 */
#include "run/ThermoLog.h"

#include "engine/SimulationState.h"
#include "measure/FullPrecision.h"

ThermoLog::ThermoLog(const std::string& path, const std::string& group) : file_(path) {
    file_.Write(group + ",step,time,temperature,ke_per_particle,pe_per_particle,"
                        "etotal_per_particle,pressure\n");
}

// Time and pressure are read from `s`, so call this before the next step changes them. `ke` fills
// two columns: a kinetic energy of 72 for 100 particles gives 0.72 as both temperature and
// ke_per_particle.
void ThermoLog::Line(const SimulationState& s, long long group, long long step, double kinetic,
                     double potential) {
    const double N = s.ParticleCount;
    // In two dimensions with k_B = m = 1 the temperature is the kinetic energy per particle.
    const double ke = kinetic / N, pe = potential / N;
    file_.Write(std::to_string(group) + "," + std::to_string(step) + "," + FullPrecision(s.Time) +
                "," + FullPrecision(ke) + "," + FullPrecision(ke) + "," + FullPrecision(pe) + "," +
                FullPrecision(ke + pe) + "," + FullPrecision(s.StepPressure) + "\n");
}
