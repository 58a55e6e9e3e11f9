#include "run/LammpsData.h"

#include "engine/SimulationState.h"
#include "measure/FullPrecision.h"

#include <cstdio>

namespace {} // namespace

std::string LammpsDataText() {
    const SimulationState& s = State;
    const std::string n = std::to_string(s.ParticleCount);
    std::string text = "LAMMPS data file written by ljlab-run " LJLAB_VERSION "\n\n";
    text += n + " atoms\n1 atom types\n\n";
    text += "0 " + std::to_string(s.BoxWidth) + " xlo xhi\n";
    text += "0 " + std::to_string(s.BoxHeight) + " ylo yhi\n";
    text += "-0.5 0.5 zlo zhi\n\n";
    text += "Masses\n\n1 1\n\n";
    text += "Atoms # atomic\n\n";
    for (int k = 1; k <= s.ParticleCount; ++k) {
        text += std::to_string(k) + " 1 " + FullPrecision(s.X[k]) + " " + FullPrecision(s.Y[k]) +
                " 0\n";
    }
    text += "\nVelocities\n\n";
    for (int k = 1; k <= s.ParticleCount; ++k) {
        text += std::to_string(k) + " " + FullPrecision(s.VX[k]) + " " + FullPrecision(s.VY[k]) +
                " 0\n";
    }
    return text;
}
