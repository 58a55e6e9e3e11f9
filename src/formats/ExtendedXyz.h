#pragma once

#include "formats/OutputFile.h"

#include <string>

// Positions and velocities of the simulation state as extended XYZ (the format OVITO, ASE
// and VMD read): per frame the count, a line with the box (Lattice), the properties, the
// time and the step, then one line per particle. The particles' mass is 1, written as the
// masses column, so the momenta column holds the velocities (ASE's get_velocities() gives
// them); the species name Ar only labels them. Written to a temporary file and moved into place by
// Commit.
struct SimulationState;

class XyzDump {
  public:
    explicit XyzDump(const std::string& path) : file_(path) {}
    void Frame(const SimulationState& s, long long step);
    void Commit() { file_.Commit(); }

  private:
    OutputFile file_;
};
