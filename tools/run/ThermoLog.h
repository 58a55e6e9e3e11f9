#pragma once

#include "formats/OutputFile.h"

#include <string>

struct SimulationState;

// LAMMPS-style thermo lines as CSV: every K-th time step, the instantaneous temperature,
// energies per particle and mechanical pressure of that step, with the run (or sweep
// point) it belongs to. Written beside its target and moved into place by Commit.
class ThermoLog {
  public:
    // `group` names the first column: "run" or "point".
    ThermoLog(const std::string& path, const std::string& group);
    // One line for the step `s` just made: its kinetic and potential energy (whole system).
    void Line(const SimulationState& s, long long group, long long step, double kinetic,
              double potential);
    void Commit() { file_.Commit(); }

  private:
    OutputFile file_;
};
