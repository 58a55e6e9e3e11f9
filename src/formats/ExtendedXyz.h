#pragma once

#include "formats/OutputFile.h"

#include <string>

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
