// ljlab-run as a researcher uses it: interrupts that keep the work, paths checked first,
// files ASE and pandas read as they are, thermo lines, distributions, usage edges.
#include "ToolRunner.h"

#include <cmath>
#include <map>

namespace {

// The CSV file's columns by name, as numbers.
std::map<std::string, std::vector<double>> Columns(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> names;
    std::map<std::string, std::vector<double>> columns;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, ',');) {
            cells.push_back(cell);
        }
        if (names.empty()) {
            names = cells;
            for (const std::string& name : names) {
                columns[name]; // a header without rows still names its columns
            }
            continue;
        }
        for (std::size_t k = 0; k < cells.size() && k < names.size(); ++k) {
            columns[names[k]].push_back(std::strtod(cells[k].c_str(), nullptr));
        }
    }
    return columns;
}

// Whether Debian's python has the modules (a python3 earlier on the PATH may not).
bool PythonHas(const char* modules) {
    return std::system(
               ("/usr/bin/python3 -c 'import " + std::string(modules) + "' 2>/dev/null").c_str()) ==
           0;
}

class Research : public RunTool {
  protected:
    // Starts a long job in the background, sends `signals` once progress shows it is
    // computing, and returns its exit code.
    int Interrupt(const std::string& arguments, const std::string& signals) {
        const std::string script =
            // The last job's messages go first: their progress must not pass for this one's
            // (signals sent before the program could catch them would be lost).
            "cd '" + dir.string() + "' || exit 1\nrm -f err.txt\n'" LJLAB_RUN_TOOL "' --progress " +
            arguments +
            " >out.txt 2>err.txt & pid=$!\n"
            "for i in $(seq 600); do grep -q elapsed err.txt 2>/dev/null && break; sleep 0.1; "
            "done\n" +
            signals +
            "\n"
            // A job that outlives its signals by two minutes is ended (137): the test fails
            // instead of waiting for ever.
            "for i in $(seq 1200); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
            "kill -KILL $pid 2>/dev/null\n"
            "wait $pid; echo $? >'" +
            dir.string() + "/rc.txt'\n";
        { std::ofstream(dir / "job.sh") << script; }
        EXPECT_EQ(std::system(("bash '" + (dir / "job.sh").string() + "'").c_str()), 0);
        return std::stoi(ReadText(dir / "rc.txt"));
    }
    void ExpectNoTemporaryFile() {
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
        }
    }
};

TEST_F(Research, AnInterruptWritesEverythingForTheStateReached) {
    const std::string outputs =
        "--seed 1 --particles 20000 --density 0.5 --save-state s.state --save-lammps-data "
        "l.data --save-lammps-input l.in --dump t.xyz --dump-every 20 --thermo th.csv "
        "--thermo-every 10 --metadata m.json --rdf g.csv --speeds v.csv run --runs 100000 "
        "--steps 50";
    ASSERT_EQ(Interrupt(outputs, "kill -INT $pid"), 130) << ReadText(dir / "err.txt");
    ExpectNoTemporaryFile();
    const std::string meta = ReadText(dir / "m.json");
    EXPECT_NE(meta.find("\"interrupted\": \"at step "), std::string::npos) << meta;
    EXPECT_NE(meta.find("(SIGINT)"), std::string::npos);
    for (const char* file : {"l.data", "l.in", "g.csv", "v.csv"}) {
        EXPECT_TRUE(fs::exists(dir / file)) << file;
    }
    // The state reached continues, and the thermo log ends where it did: at the last tenth
    // step before the interrupt (none if it came sooner, as on a machine busy with more).
    const ToolResult more = Run("run --load-state s.state --steps 1");
    EXPECT_EQ(more.exitCode, 0) << more.err;
    long long stepInRun = 0, run = 0;
    const std::size_t at = meta.find("\"interrupted\": \"at step ");
    ASSERT_EQ(std::sscanf(meta.c_str() + at, "\"interrupted\": \"at step %lld of 50 of run %lld",
                          &stepInRun, &run),
              2)
        << meta;
    const long long reached = (run - 1) * 50 + stepInRun;
    const auto thermo = Columns(ReadText(dir / "th.csv"));
    ASSERT_EQ(thermo.count("step"), 1u);
    const std::vector<double>& steps = thermo.at("step");
    EXPECT_EQ(steps.size(), static_cast<std::size_t>(reached / 10));
    if (!steps.empty()) {
        EXPECT_EQ(steps.back(), static_cast<double>(reached - reached % 10));
    }
    // Every trajectory frame is whole: the count line, the comment, the particles.
    std::istringstream xyz(ReadText(dir / "t.xyz"));
    int frames = 0;
    for (std::string line; std::getline(xyz, line);) {
        ASSERT_EQ(line, "20000");
        std::getline(xyz, line);
        for (int k = 0; k < 20000; ++k) {
            ASSERT_TRUE(std::getline(xyz, line)) << "frame " << frames << " is cut";
        }
        ++frames;
    }
    EXPECT_GE(frames, 1);

    // SIGTERM: the same, with 143.
    ASSERT_EQ(Interrupt(outputs, "kill -TERM $pid"), 143);
    EXPECT_NE(ReadText(dir / "m.json").find("(SIGTERM)"), std::string::npos);
    // Two at once: the program ends at once and leaves no temporary file.
    fs::remove(dir / "s.state");
    EXPECT_EQ(Interrupt(outputs, "kill -INT $pid; kill -INT $pid"), 130);
    ExpectNoTemporaryFile();
}

TEST_F(Research, EveryBadOutputPathIsNamedBeforeAnyStep) {
    const ToolResult r = Run("--particles 1000000 --save-state no/dir/s.state --thermo "
                             "gone/t.csv --thermo-every 1 --metadata . run --steps 100000");
    EXPECT_EQ(r.exitCode, 1);
    for (const char* named : {"--save-state: 'no/dir/s.state' is in a folder that does not exist",
                              "--thermo: 'gone/t.csv'", "--metadata: '.' is a folder"}) {
        EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
    }
    EXPECT_TRUE(r.out.empty());
}

TEST_F(Research, TrajectoriesReadInAseWithVelocitiesMassesAndContinuingSteps) {
    ASSERT_EQ(
        Run("--seed 1 --dump t1.xyz --dump-every 5 --save-state s.state run --steps 10").exitCode,
        0);
    ASSERT_EQ(Run("--dump t2.xyz --dump-every 5 run --load-state s.state --steps 10").exitCode, 0);
    const std::string t2 = ReadText(dir / "t2.xyz");
    EXPECT_NE(t2.find(" Step=10\n"), std::string::npos);
    EXPECT_NE(t2.find(" Step=20\n"), std::string::npos);
    if (!PythonHas("ase, numpy")) {
        GTEST_SKIP() << "python3-ase is not installed";
    }
    const std::string script =
        "import ase.io, numpy\n"
        "frames = ase.io.read('t1.xyz', index=':')\n"
        "assert len(frames) == 3, len(frames)\n"
        "last = frames[-1]\n"
        "lines = [l.split() for l in open('s.state') if not l.startswith('#')][1:]\n"
        "v = numpy.array([[float(l[2]), float(l[3]), 0.0] for l in lines])\n"
        "assert numpy.array_equal(last.get_velocities(), v)\n"
        "assert numpy.array_equal(last.get_masses(), numpy.ones(50))\n"
        "assert numpy.allclose(last.cell.lengths(), [43, 23, 1])\n"
        "assert list(last.pbc) == [True, True, False]\n"
        "assert last.info['Step'] == 10 and ase.io.read('t2.xyz', index=0).info['Step'] == 10\n"
        "print('ok')\n";
    { std::ofstream(dir / "read.py") << script; }
    EXPECT_EQ(
        std::system(("cd '" + dir.string() + "' && /usr/bin/python3 read.py >py.txt 2>&1").c_str()),
        0)
        << ReadText(dir / "py.txt");
}

TEST_F(Research, ThermoLinesAverageToTheRunsRowAndEndAtTheFinalState) {
    const ToolResult r = Run("--seed 3 --density 0.5 --thermo th.csv --thermo-every 1 "
                             "--save-state s.state run --runs 2 --steps 40");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto rows = Columns(r.out);
    const auto thermo = Columns(ReadText(dir / "th.csv"));
    ASSERT_EQ(thermo.at("step").size(), 80u);
    EXPECT_EQ(thermo.at("step").back(), 80);
    for (const char* column : {"temperature", "pressure"}) {
        double mean = 0;
        for (std::size_t k = 40; k < 80; ++k) {
            mean += thermo.at(column)[k] / 40;
        }
        EXPECT_NEAR(mean, rows.at(column)[1], 1e-12 * std::fabs(mean)) << column;
    }
    // The last line is the saved state's kinetic energy per particle.
    std::istringstream state(ReadText(dir / "s.state"));
    double kinetic = 0;
    int n = 0;
    for (std::string line; std::getline(state, line);) {
        std::istringstream cells(line);
        double x, y, vx, vy;
        if (line[0] != '#' && (cells >> x >> y >> vx >> vy)) {
            kinetic += 0.5 * (vx * vx + vy * vy);
            ++n;
        }
    }
    EXPECT_NEAR(thermo.at("temperature").back(), kinetic / n, 1e-13);
    EXPECT_EQ(thermo.at("etotal_per_particle").back(),
              thermo.at("ke_per_particle").back() + thermo.at("pe_per_particle").back());
    if (PythonHas("pandas")) {
        const std::string read = "cd '" + dir.string() +
                                 "' && /usr/bin/python3 -c \"import pandas; "
                                 "assert len(pandas.read_csv('th.csv')) == 80\"";
        EXPECT_EQ(std::system(read.c_str()), 0);
    }
}

TEST_F(Research, DistributionsOfASquareLatticeAtUnitSpeed) {
    // 9 x 9 particles 10/9 apart (off the bins' edges), each at speed 1 in its own
    // direction, for one short step.
    const double a = 10.0 / 9;
    std::string text = "# radius 0.1\n# time_step 0.0001\n81 10 10\n";
    for (int k = 0; k < 81; ++k) {
        const double angle = 0.1 * k;
        const int column = k % 9, row = k / 9;
        text += std::to_string((column + 0.5) * a) + " " + std::to_string((row + 0.5) * a) + " " +
                std::to_string(std::cos(angle)) + " " + std::to_string(std::sin(angle)) + "\n";
    }
    { std::ofstream(dir / "lattice.state") << text; }
    const ToolResult r = Run("--rdf g.csv --speeds v.csv run --load-state lattice.state --steps 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto g = Columns(ReadText(dir / "g.csv"));
    const auto& gr = g.at("g");
    const std::size_t peak =
        static_cast<std::size_t>(std::max_element(gr.begin(), gr.end()) - gr.begin());
    EXPECT_LE(g.at("r_low")[peak], a);
    EXPECT_GT(g.at("r_high")[peak], a);
    EXPECT_EQ(g.at("r_high").back(), 5); // half the box side
    const auto v = Columns(ReadText(dir / "v.csv"));
    const auto& density = v.at("density");
    const std::size_t top = static_cast<std::size_t>(
        std::max_element(density.begin(), density.end()) - density.begin());
    EXPECT_LE(v.at("speed_low")[top], 1.0);
    EXPECT_GT(v.at("speed_high")[top], 1.0);
    EXPECT_NEAR(density[top] * (v.at("speed_high")[top] - v.at("speed_low")[top]), 1, 1e-12);
    EXPECT_EQ(v.at("run")[0], 1);
}

TEST_F(Research, UsageEdges) {
    ASSERT_EQ(Run("--seed 1 --save-state s.state run --steps 5").exitCode, 0);
    struct Case {
        const char* arguments;
        int exitCode;
        const char* message;
    } const cases[] = {
        {"--load-state s.state run --steps 2", 0, ""},
        {"--steps 2 --seed 1 run", 0, ""},
        {"--seed 1 run --runs 3 --discard 1", 2, "--discard: it leaves rows out of --summary"},
        {"--seed 1 run --runs 2 --summary --discard 2", 2, "leaves none of the 2 runs"},
        {"--particles 99999999999 run", 2, "is out of range: give a number from 1 to 1000000"},
        {"run --steps 0", 2, "'0' is out of range: give a number from 1"},
        {"--density 1e999 run", 2, "is out of range: too large or too small"},
        {"--thermo t.csv run", 2, "give --thermo-every K as well"},
        {"--thermo-every 5 run", 2, "give --thermo FILE as well"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << ": " << r.err;
    }
    // JSON lines hold the rows only; the description goes to standard error or --metadata.
    const ToolResult json = Run("--json --seed 1 run --runs 3");
    ASSERT_EQ(json.exitCode, 0);
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 3);
    EXPECT_EQ(json.out.rfind("{\"run\":1,", 0), 0u) << json.out;
    EXPECT_NE(json.err.find("\"command_line\""), std::string::npos);
    // The header records what ran.
    const ToolResult header = Run("--seed 1 --digits 5 run --runs 3 --summary --discard 1");
    for (const char* line : {"# command_line: ", "--digits 5 run --runs 3 --summary --discard 1\n",
                             "# digits: 5\n", "# summary: 1\n", "# discard: 1\n"}) {
        EXPECT_NE(header.out.find(line), std::string::npos) << line;
    }
}

} // namespace
