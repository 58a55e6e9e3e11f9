/*
 * Runs the command-line tool for 100 steps, saving one final state both as the tool's own state
 * file and as a LAMMPS data file, and checks the two against each other. The first test compares
 * the particle lines as text; the second lets LAMMPS itself load the file where it is installed.
 * The fixture repeats the run in a new folder for each test.
 */
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

class LammpsData : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = NewTestFolder("ljlab-lammps-test");
        const ToolResult r =
            RunToolIn("run --seed 4 --steps 100 --save-state s.txt --save-lammps-data d.data", dir);
        // A fatal failure here keeps the test body from running on empty texts.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        data = ReadText(dir / "d.data");
        state = ReadText(dir / "s.txt");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string data, state;
};

// The lines of a text, but the '#' comment lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Only a '#' at the start of a line drops it, so "Atoms # atomic" stays, as do blank
        // lines.
        if (line.rfind('#', 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST_F(LammpsData, SectionsAndExactValues) {
    const std::vector<std::string> d = Lines(data);
    const std::vector<std::string> s = Lines(state);
    // One leading line and 50 particles, so particle k is s[k].
    ASSERT_EQ(s.size(), 51u);
    for (const char* line : {"50 atoms", "1 atom types", "0 43 xlo xhi", "0 23 ylo yhi",
                             "-0.5 0.5 zlo zhi", "Masses", "1 1", "Atoms # atomic", "Velocities"}) {
        EXPECT_NE(std::find(d.begin(), d.end(), line), d.end()) << line;
    }
    // The + 2 passes the heading and the blank line below it.
    const auto atoms = std::find(d.begin(), d.end(), "Atoms # atomic") + 2;
    const auto velocities = std::find(d.begin(), d.end(), "Velocities") + 2;
    for (int k = 1; k <= 50; ++k) {
        std::istringstream particle(s[k]);
        // Kept as strings, so both files must show the same digits, not merely close values.
        std::string x, y, vx, vy;
        particle >> x >> y >> vx >> vy;
        std::ostringstream atom, velocity;
        atom << k << " 1 " << x << ' ' << y << " 0";
        velocity << k << ' ' << vx << ' ' << vy << " 0";
        EXPECT_EQ(atoms[k - 1], atom.str());
        EXPECT_EQ(velocities[k - 1], velocity.str());
    }
}

TEST_F(LammpsData, TheEngineReadsItBack) {
    if (!fs::exists("/usr/bin/lmp")) {
        GTEST_SKIP() << "lmp is not installed";
    }
    std::ofstream input(dir / "in.read");
    input << "units lj\ndimension 2\nboundary p p p\natom_style atomic\n"
             "read_data d.data\nmass 1 1.0\npair_style lj/cut 2.0\npair_coeff 1 1 1.0 1.0\n"
             "run 0\n";
    // Flushes the script to disk before lmp opens it.
    input.close();
    // The cd lets the script's relative d.data resolve.
    const std::string command =
        "cd '" + dir.string() + "' && /usr/bin/lmp -in in.read -log none -screen out.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "out.txt");
    const std::string out = ReadText(dir / "out.txt");
    // LAMMPS reports what it read, so a section passed over would show here.
    EXPECT_NE(out.find("50 atoms"), std::string::npos) << out;
    EXPECT_NE(out.find("50 velocities"), std::string::npos) << out;
}

} // namespace
