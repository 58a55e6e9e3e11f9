#include "run/Trajectory.h"

#include "engine/SimulationState.h"
#include "engine/Threads.h"
#include "measure/FullPrecision.h"

#include <algorithm>
#include <filesystem>

void Unwrapper::Start() {
    const SimulationState& s = State;
    for (ParticleArray* a : {&lastX_, &lastY_, &startX_, &startY_, &crossX_, &crossY_}) {
        a->Grow(s.ParticleCount);
    }
    for (int k = 1; k <= s.ParticleCount; ++k) {
        lastX_[k] = startX_[k] = s.X[k];
        lastY_[k] = startY_[k] = s.Y[k];
        crossX_[k] = crossY_[k] = 0;
    }
}

namespace {

// One coordinate of Unwrapper::Step over n particles: a jump of more than half a side is
// an edge crossing. Written without branches, so that it runs in vector registers; it runs
// after every time step, where a plain loop would cost a sparse system a fifth of its time.
__attribute__((target_clones("avx512f", "avx2", "default"))) void
CountCrossings(const double* now, double* last, double* crossings, int n, double half) {
    for (int k = 0; k < n; ++k) {
        const double d = now[k] - last[k];
        crossings[k] += static_cast<double>(d < -half) - static_cast<double>(d > half);
        last[k] = now[k];
    }
}

} // namespace

void Unwrapper::Step() {
    const SimulationState& s = State;
    // Each particle on its own: by parts on the engine's threads in a large system.
    const int n = s.ParticleCount;
    ForParts(0, n, ThreadsFor(n, s.Threads), [&](int, int from, int to) {
        CountCrossings(s.X.data() + from, lastX_.data() + from, crossX_.data() + from, to - from,
                       0.5 * s.BoxWidth);
        CountCrossings(s.Y.data() + from, lastY_.data() + from, crossY_.data() + from, to - from,
                       0.5 * s.BoxHeight);
    });
}

double Unwrapper::MeanSquaredDisplacement() const {
    const SimulationState& s = State;
    double sum = 0;
    for (int k = 1; k <= s.ParticleCount; ++k) {
        const double dx = lastX_[k] + crossX_[k] * s.BoxWidth - startX_[k];
        const double dy = lastY_[k] + crossY_[k] * s.BoxHeight - startY_[k];
        sum += dx * dx + dy * dy;
    }
    return sum / s.ParticleCount;
}

void XyzDump::Frame(long long step) {
    const SimulationState& s = State;
    std::string text = std::to_string(s.ParticleCount) + "\n";
    text += "Lattice=\"" + std::to_string(s.BoxWidth) + " 0 0 0 " + std::to_string(s.BoxHeight) +
            " 0 0 0 1\" Properties=species:S:1:pos:R:3:vel:R:3 pbc=\"T T F\" Time=" +
            FullPrecision(s.Time) + " Step=" + std::to_string(step) + "\n";
    for (int k = 1; k <= s.ParticleCount; ++k) {
        text += "Ar " + FullPrecision(s.X[k]) + " " + FullPrecision(s.Y[k]) + " 0 " +
                FullPrecision(s.VX[k]) + " " + FullPrecision(s.VY[k]) + " 0\n";
    }
    file_.Write(text);
}

std::string LammpsInputText(const std::string& dataFile, const std::string& scriptFile,
                            long long steps) {
    namespace fs = std::filesystem;
    // The data file as seen from the script's folder, where lmp is meant to run.
    const fs::path folder = fs::absolute(scriptFile).parent_path();
    const std::string data = fs::absolute(dataFile).lexically_relative(folder).string();
    const SimulationState& s = State;
    return "# LAMMPS input written by ljlab-run " LJLAB_VERSION ": continues the system of the\n"
           "# data file with the same model and time step. Run it in this folder:\n"
           "#     lmp -in " +
           fs::path(scriptFile).filename().string() +
           "\n"
           "# LAMMPS has no hard-core exchange: particles closer than the radius (" +
           FullPrecision(s.ParticleRadius) +
           ")\n"
           "# do not swap velocities here, so trajectories agree with ljlab-run only while no\n"
           "# such pair occurs. LAMMPS's temperature divides by the 2N - 2 degrees of freedom\n"
           "# (ljlab: by N, with K = N T in two dimensions).\n"
           "# For a larger copy on several cores, uncomment the replicate line and run\n"
           "#     mpirun -np P lmp -in " +
           fs::path(scriptFile).filename().string() +
           "\n"
           "units lj\n"
           "dimension 2\n"
           "boundary p p p\n"
           "atom_style atomic\n"
           "read_data " +
           data +
           "\n"
           "# replicate 4 4 1\n"
           "mass 1 1.0\n"
           "pair_style lj/cut 2.0\n"
           "pair_coeff 1 1 1.0 1.0 2.0\n"
           "pair_modify shift no\n"
           "neighbor 0.3 bin\n"
           "neigh_modify every 1 delay 0 check yes\n"
           "fix 1 all nve\n"
           "fix 2 all enforce2d\n"
           "timestep " +
           FullPrecision(s.TimeStep) +
           "\n"
           "thermo_style custom step temp pe press\n"
           "thermo_modify norm yes\n"
           "thermo " +
           std::to_string(std::max(1LL, steps / 10)) +
           "\n"
           "run " +
           std::to_string(steps) + "\n";
}
