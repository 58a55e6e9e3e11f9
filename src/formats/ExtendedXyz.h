#pragma once

#include "engine/ParticleArray.h"
#include "measure/OutputFile.h"

#include <memory>
#include <string>

// Follows the simulation state's particles across the periodic edges, to give the mean
// squared displacement that the wrapped positions hide. A particle that moved by more
// than half a box side in one step is taken to have crossed the edge.
class Unwrapper {
  public:
    // The positions now are the run's reference; no edge crossed yet.
    void Start();
    // After each time step.
    void Step();
    // Mean over the particles of the squared displacement since Start, unwrapped.
    double MeanSquaredDisplacement() const;

  private:
    ParticleArray lastX_, lastY_, startX_, startY_, crossX_, crossY_;
};

// Positions and velocities of the simulation state as extended XYZ (the format OVITO, ASE
// and VMD read): per frame the count, a line with the box (Lattice), the properties and the
// time, then one line per particle. Written to a temporary file and moved into place by
// Commit.
class XyzDump {
  public:
    explicit XyzDump(const std::string& path) : file_(path) {}
    void Frame(long long step);
    void Commit() { file_.Commit(); }

  private:
    OutputFile file_;
};

// A LAMMPS input script that continues the system of `dataFile` (written beside it by
// --save-lammps-data): 2d, units lj, lj/cut 2.0 unshifted, NVE velocity Verlet, the same
// time step, thermo output of temperature, potential energy and pressure, `steps` steps.
std::string LammpsInputText(const std::string& dataFile, const std::string& scriptFile,
                            long long steps);
