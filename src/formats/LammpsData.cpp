/*
 * Turns a simulation state into two texts for LAMMPS: a data file holding the particles, and an
 * input script that reads it and runs on. Both are built as strings from the state; nothing here
 * opens a file, so the caller writes them. The script names the data file by a path relative to
 * its own folder, and its time step and quoted radius come from the same state, so both texts
 * should be made from one unchanged state.
 */
#include "formats/LammpsData.h"

#include "engine/SimulationState.h"
#include "measure/FullPrecision.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

std::string LammpsDataText(const SimulationState& s) {
    const std::string n = std::to_string(s.ParticleCount);
    // LAMMPS skips the first line of a data file, so this title must stay ahead of the atom count.
    std::string text = "LAMMPS data file written by ljlab-run " LJLAB_VERSION "\n\n";
    text += n + " atoms\n1 atom types\n\n";
    text += "0 " + std::to_string(s.BoxWidth) + " xlo xhi\n";
    text += "0 " + std::to_string(s.BoxHeight) + " ylo yhi\n";
    text += "-0.5 0.5 zlo zhi\n\n";
    text += "Masses\n\n1 1\n\n";
    text += "Atoms # atomic\n\n";
    for (int k = 1; k <= s.ParticleCount; ++k) {
        // Particles are stored from index 1, so k serves as the atom id unchanged. The 1 after it
        // is the atom type, the closing 0 is z.
        text += std::to_string(k) + " 1 " + FullPrecision(s.X[k]) + " " + FullPrecision(s.Y[k]) +
                " 0\n";
    }
    text += "\nVelocities\n\n";
    // LAMMPS matches velocities to atoms by id and needs the Atoms section first, so the ids
    // repeat those above.
    for (int k = 1; k <= s.ParticleCount; ++k) {
        text += std::to_string(k) + " " + FullPrecision(s.VX[k]) + " " + FullPrecision(s.VY[k]) +
                " 0\n";
    }
    return text;
}

namespace {

// The script's opening comment: how to run it, and where LAMMPS and ljlab-run part.
std::string LammpsInputComment(const SimulationState& s, const std::string& scriptName) {
    return "# LAMMPS input written by ljlab-run " LJLAB_VERSION ": continues the system of the\n"
           "# data file with the same model and time step. Run it in this folder:\n"
           "#     lmp -in " +
           scriptName +
           "\n"
           "# LAMMPS has no hard-core exchange: particles closer than the radius (" +
           FullPrecision(s.ParticleRadius) +
           ")\n"
           "# do not swap velocities here, so trajectories agree with ljlab-run only while no\n"
           "# such pair occurs. The temperature counts 2N degrees of freedom, as ljlab-run\n"
           "# does (K = N T; LAMMPS's default in 2D is 2N - 2). press, the virial pressure\n"
           "# K/A + sum(r . F)/(2A), is printed for single steps in the thermo lines; its mean\n"
           "# over every step of the run (fix pave, printed at the end) is ljlab-run's\n"
           "# pressure column. The trajectories themselves part after a few thousand steps\n"
           "# by chaos alone (rounding differences grow exponentially), so compare averages\n"
           "# over long runs, not positions, beyond that.\n"
           "# For a larger system, make it with ljlab-run (--particles N, up to 10^6) and\n"
           "# write its own data file and script (copies made by replicate would move in\n"
           "# lockstep and add no statistics); on several cores run\n"
           "#     mpirun -np P lmp -in " +
           scriptName + "\n";
}

// The script's commands: the model and box, the data file read, and `steps` steps run
// with the pressure averaged over them.
std::string LammpsInputCommands(const SimulationState& s, const std::string& data,
                                long long steps) {
    // The units, dimension, boundary and atom style must precede read_data, which creates the box.
    // The averaging fix samples each step and reports once, at the last: 1000 steps give "1 1000
    // 1000", and thermo lines every 100. With 5 steps, 5 / 10 is 0, so max makes the interval 1;
    // it likewise keeps the fix's arguments positive for 0 steps.
    return "units lj\n"
           "dimension 2\n"
           "boundary p p p\n"
           "atom_style atomic\n"
           "read_data " +
           data +
           "\n"
           "mass 1 1.0\n"
           "pair_style lj/cut 2.0\n"
           "pair_coeff 1 1 1.0 1.0 2.0\n"
           "pair_modify shift no\n"
           "neighbor 0.3 bin\n"
           "neigh_modify every 1 delay 0 check yes\n"
           "fix 1 all nve\n"
           "fix 2 all enforce2d\n"
           "compute_modify thermo_temp extra/dof 0\n"
           "timestep " +
           FullPrecision(s.TimeStep) +
           "\n"
           "fix pave all ave/time 1 " +
           std::to_string(std::max(1LL, steps)) + " " + std::to_string(std::max(1LL, steps)) +
           " c_thermo_press\n"
           "thermo_style custom step temp pe press\n"
           "thermo_modify norm yes\n"
           "thermo " +
           std::to_string(std::max(1LL, steps / 10)) +
           "\n"
           "run " +
           std::to_string(steps) +
           "\n"
           "print \"mean press over the steps of the run: $(f_pave:%.17g)\"\n";
}

} // namespace

std::string LammpsInputText(const SimulationState& s, const std::string& dataFile,
                            const std::string& scriptFile, long long steps) {
    namespace fs = std::filesystem;
    // The data file as seen from the script's folder, where lmp is meant to run.
    const fs::path folder = fs::absolute(scriptFile).parent_path();
    // Compares the paths as text, without following symlinks: from /w, data out/a.data and script
    // out/run/in.lj give "../a.data".
    const std::string data = fs::absolute(dataFile).lexically_relative(folder).string();
    return LammpsInputComment(s, fs::path(scriptFile).filename().string()) +
           LammpsInputCommands(s, data, steps);
}
