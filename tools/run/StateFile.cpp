/*
 * Writes the particles of the global State as text and reads such text back into it. Loading runs
 * in stages: LoadStateFile() reads the whole file, Parse() checks it into a separate Loaded, and
 * LoadStateText() computes the energies and then assigns to State. Whatever can refuse the input
 * comes before the first assignment, so a rejected file leaves the running state as it was.
 * Particles are numbered from 1 throughout.
 */
#include "run/StateFile.h"

#include "engine/ArithmeticFault.h"
#include "engine/InitialConfiguration.h"
#include "engine/SimulationState.h"
#include "measure/NumberParse.h"
#include "run/FullPrecision.h"
#include "run/Options.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) {
        tokens.push_back(token);
    }
    return tokens;
}

// A finite real written as C's strtod reads it (the file is not locale-dependent).
bool ReadReal(const std::string& token, double& value) {
    const char* start = token.c_str();
    char* end = nullptr;
    value = std::strtod(start, &end);
    // strtod stops at the first character it can't use, so the end must be the token's end: "1.5x"
    // is refused. "1e999" is read in full but overflows to infinity, which the second test
    // refuses.
    return end == start + token.size() && std::isfinite(value);
}

// Holds a parsed file apart from State until everything in it has been accepted.
struct Loaded {
    int n = 0, width = 0, height = 0;
    ParticleArray x, y, vx, vy, ax, ay;
};

// Blank lines are skipped but still counted, so the line number in a message matches what an
// editor shows.
Loaded Parse(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    const auto refuse = [&](const std::string& problem) -> void {
        throw UsageError("state file '" + name + "', line " + std::to_string(lineNumber) + ": " +
                         problem);
    };
    // The next line that holds anything; false at the end of the text.
    const auto nextLine = [&](std::vector<std::string>& tokens) {
        while (std::getline(in, line)) {
            ++lineNumber;
            tokens = Tokens(line);
            if (!tokens.empty()) {
                return true;
            }
        }
        return false;
    };
    Loaded s;
    std::vector<std::string> tokens;
    if (!nextLine(tokens)) {
        lineNumber = 1;
        refuse("the file is empty; expected \"N Lx Ly\"");
    }
    const auto whole = [](const std::string& t) { return ParseWholeNumber(t); };
    if (tokens.size() != 3 || !whole(tokens[0]) || !whole(tokens[1]) || !whole(tokens[2])) {
        refuse("expected three whole numbers \"N Lx Ly\"");
    }
    s.n = *whole(tokens[0]);
    s.width = *whole(tokens[1]);
    s.height = *whole(tokens[2]);
    // Must come before the particle loop, which uses the count as an index into the arrays.
    if (s.n < 1 || s.n > MaxParticles) {
        refuse("the particle count must be from 1 to " + std::to_string(MaxParticles));
    }
    if (s.width < 1 || s.height < 1) {
        refuse("the box sides must be at least 1");
    }
    for (int k = 1; k <= s.n; ++k) {
        if (!nextLine(tokens)) {
            refuse("the file ends after " + std::to_string(k - 1) + " of " + std::to_string(s.n) +
                   " particle lines");
        }
        if (tokens.size() != 4 && tokens.size() != 6) {
            refuse("expected 4 or 6 numbers (x y vx vy [ax ay])");
        }
        // The zeros stand as the accelerations when a line has four numbers.
        double v[6] = {0, 0, 0, 0, 0, 0};
        for (std::size_t t = 0; t < tokens.size(); ++t) {
            if (!ReadReal(tokens[t], v[t])) {
                refuse("'" + tokens[t] + "' is not a finite number");
            }
        }
        // Both edges belong to the box: with a width of 10, x = 0 and x = 10 pass and 10.01 is
        // refused.
        if (!(v[0] >= 0 && v[0] <= s.width && v[1] >= 0 && v[1] <= s.height)) {
            refuse("the position lies outside the box");
        }
        s.x[k] = v[0], s.y[k] = v[1], s.vx[k] = v[2], s.vy[k] = v[3], s.ax[k] = v[4],
        s.ay[k] = v[5];
    }
    // Blank lines at the end are accepted, since nextLine() passes over them; another line with
    // content is not.
    if (nextLine(tokens)) {
        refuse("more particle lines than the " + std::to_string(s.n) + " announced");
    }
    return s;
}

} // namespace

// Accelerations are written too, so a loaded state goes on with them and not from zero.
std::string StateFileText() {
    const SimulationState& s = State;
    std::string text = std::to_string(s.ParticleCount) + " " + std::to_string(s.BoxWidth) + " " +
                       std::to_string(s.BoxHeight) + "\n";
    for (int k = 1; k <= s.ParticleCount; ++k) {
        text += FullPrecision(s.X[k]) + " " + FullPrecision(s.Y[k]) + " " + FullPrecision(s.VX[k]) +
                " " + FullPrecision(s.VY[k]) + " " + FullPrecision(s.AX[k]) + " " +
                FullPrecision(s.AY[k]) + "\n";
    }
    return text;
}

void LoadStateText(const std::string& text, const std::string& name) {
    const Loaded loaded = Parse(text, name);
    // Energies first: a fault here (coinciding particles) leaves the state untouched.
    Real kinetic = 0;
    for (int k = 1; k <= loaded.n; ++k) {
        kinetic += 0.5 * (loaded.vx[k] * loaded.vx[k] + loaded.vy[k] * loaded.vy[k]);
    }
    // Works on the loaded arrays, not on State, which still holds the old particles here.
    const Real potential =
        ConfigurationPotential(loaded.x, loaded.y, loaded.n, loaded.width, loaded.height);
    // Finite input can still overflow: a velocity of 1e200 is accepted by the parser, but its
    // square exceeds the range of a double.
    if (!std::isfinite(kinetic + potential)) {
        ThrowOverflow();
    }
    SimulationState& s = State;
    s.ParticleCount = loaded.n;
    s.BoxWidth = loaded.width;
    s.BoxHeight = loaded.height;
    s.RowCount = 0; // no lattice
    s.X = loaded.x, s.Y = loaded.y, s.VX = loaded.vx, s.VY = loaded.vy;
    s.AX = loaded.ax, s.AY = loaded.ay;
    // Sums left from the previous particles would otherwise mix into the averages of the loaded
    // ones.
    s.Time = s.PotentialSum = s.KineticSum = s.FluxX = s.FluxY = s.VirialSum = 0;
    s.SumDisplacementSq = s.SumVelocityCorrelation = 0;
    s.InitialKinetic = kinetic;
    s.InitialPotential = potential;
    s.InitialEnergy = s.InitialKinetic + s.InitialPotential;
}

void LoadStateFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw UsageError("--load-state: cannot open '" + path + "'");
    }
    // An empty file gives an empty string here, and Parse() then reports it by name.
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        throw UsageError("--load-state: cannot read '" + path + "'");
    }
    LoadStateText(content.str(), path);
}
