// A state file's particles into a state, and the check that a state's file would load back.
#include "formats/StateFile.h"

#include "engine/ArithmeticFault.h"
#include "engine/ForcePass.h"
#include "engine/InitialConfiguration.h"
#include "engine/NeighbourList.h"
#include "engine/SimulationState.h"
#include "formats/UsageError.h"
#include "measure/FullPrecision.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// A coordinate as the periodic box sees it: in [0, side), a side's length counting as 0.
double Periodic(double x, double side) {
    const double inside = IntoBox(x, side);
    return inside == side ? 0.0 : inside;
}

// The first two particles (the lower first) at one point of the periodic box, or {0, 0}.
std::pair<int, int> CoincidentPair(const ParticleArray& X, const ParticleArray& Y, int n, int width,
                                   int height) {
    struct Point {
        double x, y;
        int k;
    };
    std::vector<Point> points(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        points[static_cast<std::size_t>(k - 1)] = {Periodic(X[k], width), Periodic(Y[k], height),
                                                   k};
    }
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.k < b.k;
    });
    for (std::size_t k = 1; k < points.size(); ++k) {
        const Point &a = points[k - 1], &b = points[k];
        if (a.x == b.x && a.y == b.y) {
            return {a.k, b.k};
        }
    }
    return {0, 0};
}

// Two particles at one point of the periodic box (their pair force divides by zero): refused,
// naming the lines.
void RefuseCoincident(const StateFileData& loaded) {
    const auto [a, b] = CoincidentPair(loaded.x, loaded.y, loaded.n, loaded.width, loaded.height);
    if (a == 0) {
        return;
    }
    const auto line = [&](int particle) {
        return particle <= static_cast<int>(loaded.lines.size())
                   ? std::to_string(loaded.lines[static_cast<std::size_t>(particle - 1)])
                   : std::to_string(particle);
    };
    throw UsageError("state file '" + Quoted(loaded.name) + "', lines " + line(a) + " and " +
                     line(b) + ": two particles at the same position");
}

} // namespace

void ApplyState(SimulationState& s, const StateFileData& loaded) {
    RefuseCoincident(loaded);
    // Energies first: a fault here leaves the state untouched.
    Real kinetic = 0;
    for (int k = 1; k <= loaded.n; ++k) {
        kinetic += 0.5 * (loaded.vx[k] * loaded.vx[k] + loaded.vy[k] * loaded.vy[k]);
    }
    const Real potential =
        ConfigurationPotential(loaded.x, loaded.y, loaded.n, loaded.width, loaded.height,
                               s.Neighbours, s.ParticleRadius, s.Threads);
    if (!std::isfinite(kinetic + potential)) {
        ThrowOverflow();
    }
    s.ParticleCount = loaded.n;
    s.BoxWidth = loaded.width;
    s.BoxHeight = loaded.height;
    s.RowCount = 0; // no lattice
    s.X = loaded.x, s.Y = loaded.y, s.VX = loaded.vx, s.VY = loaded.vy;
    s.AX = loaded.ax, s.AY = loaded.ay;
    GrowParticleArrays(s, loaded.n);
    if (!loaded.accelerationsGiven) {
        // The accelerations of the positions, as a force pass gives them (a radius of 0
        // exchanges no pair); its pressure terms are zeroed below.
        Real potentialSum = 0;
        ComputeAccelerations(s, s.ParticleCount, 0.0, potentialSum);
    }
    s.Time = loaded.inputs.time.value_or(0);
    ZeroRunSums(s);
    s.InitialKinetic = kinetic;
    s.InitialPotential = potential;
    s.InitialEnergy = s.InitialKinetic + s.InitialPotential;
}

void LoadStateText(SimulationState& s, const std::string& text, const std::string& name) {
    ApplyState(s, ParseStateText(text, name));
}

namespace {

// The first number of the particles that is not finite, named (empty when all are).
std::string NonFiniteProblem(const SimulationState& s) {
    const ParticleArray* values[] = {&s.X, &s.Y, &s.VX, &s.VY, &s.AX, &s.AY};
    const char* names[] = {"x", "y", "vx", "vy", "ax", "ay"};
    for (int k = 1; k <= s.ParticleCount; ++k) {
        for (int v = 0; v < 6; ++v) {
            if (!std::isfinite((*values[v])[k])) {
                return "particle " + std::to_string(k) + "'s " + names[v] + " is " +
                       FullPrecision((*values[v])[k]) + ": a state file holds finite numbers only";
            }
        }
    }
    return {};
}

} // namespace

std::string UnloadableStateProblem(const SimulationState& s) {
    if (std::string problem = NonFiniteProblem(s); !problem.empty()) {
        return problem;
    }
    const int n = s.ParticleCount;
    // The positions a reader gets, checked as ApplyState checks them.
    ParticleArray x, y;
    x.Grow(n);
    y.Grow(n);
    Real kinetic = 0;
    for (int k = 1; k <= n; ++k) {
        x[k] = IntoBox(s.X[k], s.BoxWidth);
        y[k] = IntoBox(s.Y[k], s.BoxHeight);
        kinetic += 0.5 * (s.VX[k] * s.VX[k] + s.VY[k] * s.VY[k]);
    }
    const auto [a, b] = CoincidentPair(x, y, n, s.BoxWidth, s.BoxHeight);
    if (a != 0) {
        return "particles " + std::to_string(a) + " and " + std::to_string(b) +
               " lie at one point of the periodic box (whole box lengths apart), and a state "
               "file of two particles at one position does not load";
    }
    NeighbourList list;
    Real potential = 0;
    try {
        potential = ConfigurationPotential(x, y, n, s.BoxWidth, s.BoxHeight, list, s.ParticleRadius,
                                           s.Threads);
    } catch (const ArithmeticFault& fault) {
        return std::string("the energy of its positions ends in \"") + fault.what() +
               "\", as loading the file would";
    }
    if (!std::isfinite(kinetic + potential)) {
        return "the energy of the particles (kinetic " + FullPrecision(kinetic) + ", potential " +
               FullPrecision(potential) +
               ") is beyond the doubles, and a state file of them does "
               "not load";
    }
    return {};
}
