// What a teacher and a student get out of ljlab-run: tables that load straight into the
// usual tools, sweeps at chosen bounds that finish, error bars, diffusion across the edges,
// trajectories, and a LAMMPS input that continues the same system.
#include "ToolRunner.h"

#include "measure/MeanError.h"
#include "run/Summary.h"

#include <algorithm>
#include <cmath>

namespace {

TEST_F(RunTool, MetadataLeavesAPlainTableThatPandasAndNumpyRead) {
    const ToolResult csv = Run("--seed 1 --metadata meta.json sweep --points 3 --equilibrate 50");
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out.find('#'), std::string::npos);
    EXPECT_NE(ReadText(dir / "meta.json").find("\"seed\": 1"), std::string::npos);
    { std::ofstream(dir / "table.csv") << csv.out; }
    const ToolResult json =
        Run("--seed 1 --metadata meta2.json --json sweep --points 3 --equilibrate 50");
    { std::ofstream(dir / "table.jsonl") << json.out; }
    // Debian's own python, which python3-pandas serves (a python3 earlier on the PATH may not).
    if (std::system("/usr/bin/python3 -c 'import pandas, numpy' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3-pandas is not installed";
    }
    const std::string script =
        "import pandas, numpy, json\n"
        "t = pandas.read_csv('table.csv')\n"
        "a = numpy.genfromtxt('table.csv', delimiter=',', names=True)\n"
        "j = pandas.read_json('table.jsonl', lines=True)\n"
        "m = json.load(open('meta.json'))\n"
        "assert len(t) == 3 and len(a) == 3 and len(j) == 3, (len(t), len(a), len(j))\n"
        "assert list(t['point']) == [1, 2, 3]\n"
        "assert numpy.allclose(t['temperature'], j['temperature'], rtol=1e-14, atol=0)\n"
        "assert numpy.allclose(a['temperature'], t['temperature'], rtol=1e-14, atol=0)\n"
        "assert m['points'] == 3 and m['BoxWidth'] == 43\n"
        "print('ok')\n";
    { std::ofstream(dir / "read.py") << script; }
    const std::string command =
        "cd '" + dir.string() + "' && /usr/bin/python3 read.py >py.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "py.txt");
}

TEST_F(RunTool, GivenBoundsInOrderAndASweepThatKeepsGoingPastAFailedPoint) {
    // At density 0.8 with dt = 0.015 the bound 5 heats the 50 particles until the energy
    // runs away (E0 about -7, K0 about 91, E about 160): a real failure. The others hold.
    const std::string sweep = "--seed 1 --density 0.8 --time-step 0.015 sweep --velocity-bounds "
                              "1,2,5,3 --equilibrate 200";
    const ToolResult r = Run(sweep + " --keep-going");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    const std::vector<double> given = {1, 2, 5, 3};
    std::vector<double> bounds;
    for (const std::string& cell : Column(r.out, "velocity_bound")) {
        bounds.push_back(std::stod(cell));
    }
    EXPECT_EQ(bounds, given);
    EXPECT_EQ(Column(r.out, "equilibrium"), (std::vector<std::string>{"1", "1", "0", "1"}));
    EXPECT_NE(r.err.find("point 3: mean total energy E = "), std::string::npos) << r.err;
    // Without --keep-going the sweep ends at the failed point.
    const ToolResult stopped = Run(sweep);
    EXPECT_EQ(stopped.exitCode, 3);
    EXPECT_EQ(Column(stopped.out, "point").size(), 3u);
}

TEST(Summary, IndependentSystemsGetThePlainErrorConsecutiveRunsOnlyWhenLongEnough) {
    std::vector<ReportFields> rows;
    for (const double p : {1.0, 2.0, 3.0, 4.0}) {
        rows.push_back({{"run", 1LL}, {"pressure", p}, {"pressure_se_status", std::string()}});
    }
    const auto cell = [](const ReportFields& row, std::size_t k) { return row[k].second; };
    // Four systems of their own: s / sqrt(n) = sqrt(5/3) / 2, too few to call it reliable.
    const std::vector<ReportFields> independent = SummaryRows(rows, 0, {}, RowOrder::Independent);
    ASSERT_EQ(independent.size(), 2u);
    EXPECT_EQ(cell(independent[0], 1), ReportValue{2.5});
    EXPECT_DOUBLE_EQ(std::get<double>(cell(independent[1], 1)), std::sqrt(5.0 / 3.0) / 2);
    EXPECT_EQ(cell(independent[1], 2), ReportValue{std::string("provisional")});
    // Four runs one after another cannot show whether they are correlated: no error.
    const std::vector<ReportFields> consecutive = SummaryRows(rows, 0, {}, RowOrder::Consecutive);
    EXPECT_EQ(cell(consecutive[0], 1), ReportValue{2.5});
    EXPECT_EQ(cell(consecutive[1], 1), ReportValue{});
    EXPECT_EQ(cell(consecutive[1], 2), ReportValue{std::string("too short")});
}

TEST_F(RunTool, SummaryRowsGiveTheMeanAndStandardErrorOfTheRuns) {
    const ToolResult r =
        Run("--seed 3 --radius 0.001 run --runs 31 --steps 10000 --summary --discard 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> kind = Column(r.out, "kind");
    ASSERT_EQ(kind.size(), 33u);
    EXPECT_EQ(kind[30], "run");
    EXPECT_EQ(kind[31], "mean");
    EXPECT_EQ(kind[32], "stderr");
    const std::vector<std::string> t = Column(r.out, "temperature");
    std::vector<double> kept;
    for (int k = 1; k < 31; ++k) {
        kept.push_back(std::stod(t[static_cast<std::size_t>(k)]));
    }
    double mean = 0;
    for (const double v : kept) {
        mean += v / 30;
    }
    EXPECT_NEAR(std::stod(t[31]), mean, 1e-15 * mean);
    // The runs' own estimator over the 30 kept runs, never below the plain error.
    const MeanError e = EstimateMeanError(kept);
    ASSERT_FALSE(std::isnan(e.StandardError));
    EXPECT_NEAR(std::stod(t[32]), e.StandardError, 1e-12);
    double squares = 0;
    for (const double v : kept) {
        squares += (v - mean) * (v - mean);
    }
    EXPECT_GE(std::stod(t[32]), std::sqrt(squares / 29 / 30) * (1 - 1e-12));
    EXPECT_EQ(Column(r.out, "run")[31], "");
    EXPECT_NE(Column(r.out, "pressure_se_status")[32], "");
}

// Equilibrated fluids (2·10^6 steps from the lattice, radius 0.001, saved by ljlab-run): 40
// consecutive runs each, whose errors must match the spread of their mean pressures. The
// spread of 40 means is itself uncertain by about 11 %, and in the dense liquid a short
// run cannot see the slow tail of the pressure's correlations (its errors are about 0.6 of
// the spread there): the bounds catch a rule gone wrong (a missing factor of the
// correlation time would give a fifth), not that noise.
TEST_F(RunTool, ErrorBarsOfEquilibratedFluidsMatchTheSpreadOfTheirRuns) {
    struct Case {
        const char* state;
        int steps;
        double low, high;
    };
    for (const Case& c : {Case{"equilibrated_gas.state", 5000, 0.7, 1.5},
                          Case{"equilibrated_n05.state", 2000, 0.7, 1.5},
                          Case{"equilibrated_n08.state", 2000, 0.4, 1.3}}) {
        SCOPED_TRACE(c.state);
        const ToolResult r =
            Run(std::string("--threads 1 run --load-state " LJLAB_TEST_ASSETS "/") + c.state +
                " --runs 40 --steps " + std::to_string(c.steps));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> pressure = Column(r.out, "pressure");
        const std::vector<std::string> se = Column(r.out, "pressure_se");
        const std::vector<std::string> standing = Column(r.out, "pressure_se_status");
        ASSERT_EQ(pressure.size(), 40u);
        std::vector<double> means, errors;
        for (std::size_t k = 0; k < 40; ++k) {
            means.push_back(std::stod(pressure[k]));
            if (!se[k].empty()) {
                errors.push_back(std::stod(se[k]));
            }
            // Far shorter than the blocks' plateau needs: reliable only where the trajectory's
            // blocks reach it.
            if (se[k].empty()) {
                EXPECT_EQ(standing[k], "too short");
            } else if (standing[k] != "provisional") {
                EXPECT_EQ(standing[k], "reliable");
                EXPECT_GT(k, 0u); // the first run after the load knows no trajectory
            }
        }
        EXPECT_GE(errors.size(), 36u);
        double mean = 0, squares = 0, error = 0;
        for (const double m : means) {
            mean += m / 40;
        }
        for (const double m : means) {
            squares += (m - mean) * (m - mean);
        }
        for (const double e : errors) {
            error += e / static_cast<double>(errors.size());
        }
        const double ratio = error / std::sqrt(squares / 39);
        EXPECT_GT(ratio, c.low);
        EXPECT_LT(ratio, c.high);
    }
}

// An exchange changes no energy, only the step's own sum leaves the pair's potential out: the
// energy watch counts it, so that many short runs full of exchanges raise no warning. On
// several threads the exchanged pairs are summed in pair order: the watch's figures are one
// thread's.
TEST_F(RunTool, ExchangesRaiseNoFalseEnergyWarning) {
    const ToolResult r = Run("--particles 50 --seed 1 run --steps 10 --runs 10000");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> warned = Column(r.out, "energy_warning");
    ASSERT_EQ(warned.size(), 10000u);
    EXPECT_EQ(std::count(warned.begin(), warned.end(), "1"), 0);
    EXPECT_EQ(r.err.find("energy"), std::string::npos) << r.err;
    // Runs far shorter than the pressure's correlations are too short, not settling (but
    // the first, from the lattice).
    const std::vector<std::string> standing = Column(r.out, "pressure_se_status");
    EXPECT_EQ(standing[0], "settling");
    EXPECT_EQ(std::count(standing.begin(), standing.end(), "settling"), 1);
    const std::string large = " --particles 4000 --density 0.8 --radius 0.9 --seed 2 run "
                              "--steps 20 --runs 2";
    const ToolResult one = Run("--threads 1" + large), three = Run("--threads 3" + large);
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(three.exitCode, 0) << three.err;
    for (const char* column : {"energy_change", "energy_drift_rate", "pressure"}) {
        EXPECT_EQ(Column(one.out, column), Column(three.out, column)) << column;
    }
}

// A large time step at n = 0.7 with the hard core of 0.9 drains the energy: the standing
// names the drift and gives no error, the first run from the lattice included.
TEST_F(RunTool, ASteadyEnergyDriftIsNamed) {
    const ToolResult r = Run("--seed 1 --density 0.7 --time-step 0.01 run --runs 2 --steps 20000");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Column(r.out, "pressure_se_status"),
              (std::vector<std::string>{"energy drifts", "energy drifts"}));
    EXPECT_EQ(Column(r.out, "pressure_se"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Column(r.out, "pressure_se_from"), (std::vector<std::string>{"", ""}));
}

// Two free particles: nothing changes the pressure or the temperature, and their errors are
// the exact 0, from the first run and in the summary of five (no "too short").
TEST_F(RunTool, AConstantSeriesHasTheExactErrorZero) {
    {
        std::ofstream(dir / "free.txt") << "# density 0.001\n# radius 1e-9\n# time_step 0.01\n"
                                           "2 40 40\n5 20 1 0\n25 20 0 0.5\n";
    }
    const ToolResult r = Run("run --load-state free.txt --runs 5 --steps 100 --summary");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> kind = Column(r.out, "kind");
    ASSERT_EQ(kind.size(), 7u);
    ASSERT_EQ(kind[6], "stderr");
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(Column(r.out, "pressure_se")[k], "0") << k;
        EXPECT_EQ(Column(r.out, "pressure_se_status")[k], "reliable") << k;
    }
    EXPECT_EQ(Column(r.out, "temperature")[6], "0");
    EXPECT_EQ(Column(r.out, "pressure")[6], "0");
}

TEST_F(RunTool, UnwrappedDisplacementFollowsAParticleAcrossTheEdge) {
    // Particle 1 crosses the right edge at constant velocity; particle 2 rests far away.
    {
        std::ofstream(dir / "cross.txt") << "# density 0.001\n# radius 1e-9\n# time_step 0.01\n"
                                            "2 40 40\n39.5 20 1 0\n10 20 0 0\n";
    }
    const ToolResult r = Run("run --load-state cross.txt --steps 100");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NEAR(std::stod(Column(r.out, "msd_unwrapped")[0]), 0.5, 1e-12); // (1.0)^2 / 2
    EXPECT_NEAR(std::stod(Column(r.out, "r2")[0]), 39.0 * 39.0 / 2, 1e-9); // wrapped: a jump
}

TEST_F(RunTool, TheTrajectoryReadsBackAsExtendedXyz) {
    ASSERT_EQ(Run("--seed 1 --dump t.xyz --dump-every 5 --save-state s.txt run --runs 2 "
                  "--steps 5")
                  .exitCode,
              0);
    std::istringstream in(ReadText(dir / "t.xyz"));
    std::vector<std::vector<std::vector<double>>> frames;
    for (std::string line; std::getline(in, line);) {
        const int n = std::stoi(line);
        std::getline(in, line);
        EXPECT_NE(line.find("Lattice=\"43 0 0 0 23 0 0 0 1\""), std::string::npos) << line;
        EXPECT_NE(line.find("Properties=species:S:1:pos:R:3:momenta:R:3:masses:R:1"),
                  std::string::npos);
        frames.emplace_back();
        for (int k = 0; k < n; ++k) {
            std::getline(in, line);
            std::vector<double> v;
            for (const std::string& cell : Split(line.substr(3), ' ')) {
                v.push_back(std::stod(cell));
            }
            frames.back().push_back(v);
        }
    }
    ASSERT_EQ(frames.size(), 3u); // steps 0, 5 and 10
    ASSERT_EQ(frames.back().size(), 50u);
    // The last frame is the saved state (x y vx vy), to the last bit.
    std::istringstream state(ReadText(dir / "s.txt"));
    std::string line;
    while (std::getline(state, line) && line.rfind('#', 0) == 0) {
    }
    for (int k = 0; k < 50; ++k) {
        std::getline(state, line);
        const std::vector<std::string> cells = Split(line, ' ');
        const auto& f = frames.back()[static_cast<std::size_t>(k)];
        EXPECT_EQ(f[0], std::stod(cells[0]));
        EXPECT_EQ(f[1], std::stod(cells[1]));
        EXPECT_EQ(f[3], std::stod(cells[2]));
        EXPECT_EQ(f[4], std::stod(cells[3]));
        EXPECT_EQ(f[6], 1); // the mass
    }
}

TEST_F(RunTool, TheLammpsInputContinuesTheSameSystem) {
    ASSERT_EQ(Run("--seed 1 --radius 1e-9 --density 0.3 --particles 100 --save-state s.txt "
                  "--save-lammps-data d.data --save-lammps-input in.lmp run --steps 100")
                  .exitCode,
              0);
    const std::string script = ReadText(dir / "in.lmp");
    for (const char* line :
         {"units lj\n", "dimension 2\n", "read_data d.data\n", "pair_style lj/cut 2.0\n",
          "pair_modify shift no\n", "timestep 0.002\n", "thermo_style custom step temp pe press\n",
          "run 100\n", "no hard-core exchange"}) {
        EXPECT_NE(script.find(line), std::string::npos) << line;
    }
    if (std::system("command -v lmp >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LAMMPS (lmp) is not installed";
    }
    ASSERT_EQ(Run("run --load-state s.txt --steps 100 --save-state after.txt").exitCode, 0);
    {
        std::ofstream(dir / "in.lmp", std::ios::app)
            << "write_dump all custom after.dump id x y vx vy modify sort id format float %.17g\n";
    }
    const std::string command = "cd '" + dir.string() +
                                "' && OMP_NUM_THREADS=1 lmp -in in.lmp -log none -screen none "
                                ">lmp.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "lmp.txt");
    std::istringstream dump(ReadText(dir / "after.dump"));
    std::string line;
    while (std::getline(dump, line) && line.rfind("ITEM: ATOMS", 0) != 0) {
    }
    std::istringstream ours(ReadText(dir / "after.txt"));
    std::string header;
    while (std::getline(ours, header) && header.rfind('#', 0) == 0) {
    }
    const std::vector<std::string> box = Split(header, ' ');
    const double L[2] = {std::stod(box[1]), std::stod(box[2])};
    double worst = 0;
    for (int k = 0; k < 100; ++k) {
        std::getline(dump, line);
        const std::vector<std::string> theirs = Split(line, ' ');
        std::getline(ours, line);
        const std::vector<std::string> mine = Split(line, ' ');
        for (int c = 0; c < 4; ++c) {
            double d = std::stod(theirs[static_cast<std::size_t>(c + 1)]) -
                       std::stod(mine[static_cast<std::size_t>(c)]);
            if (c < 2) {
                d -= L[c] * std::round(d / L[c]); // the two may wrap at different moments
            }
            worst = std::max(worst, std::fabs(d));
        }
    }
    EXPECT_LT(worst, 1e-8);
}

// The mechanical pressure is the virial pressure LAMMPS reports as `press` (no exchange
// happens with a radius near 0): averaged over the same 200 steps from the same state, the
// two agree to rounding; the temperatures too, with the script's degrees of freedom.
TEST_F(RunTool, ThePressureColumnIsLammpsPressAveragedOverTheRun) {
    ASSERT_EQ(Run("--seed 5 --particles 100 --density 0.5 --radius 1e-9 run --runs 10 --steps 200 "
                  "--save-state s.txt --save-lammps-data d.data --save-lammps-input in.lmp")
                  .exitCode,
              0);
    const ToolResult ours = Run("--radius 1e-9 run --load-state s.txt --steps 200");
    ASSERT_EQ(ours.exitCode, 0) << ours.err;
    const double pressure = std::stod(Column(ours.out, "pressure").at(0));
    const double temperature = std::stod(Column(ours.out, "temperature").at(0));
    // 200 steps are too short for an honest error: none, and the correlation time so far.
    EXPECT_EQ(Column(ours.out, "pressure_se").at(0), "");
    EXPECT_GT(std::stod(Column(ours.out, "pressure_correlation_steps").at(0)), 1);
    EXPECT_EQ(std::stod(Column(ours.out, "compressibility_factor").at(0)),
              pressure / (100.0 / (19 * 10) * temperature));
    std::string script = ReadText(dir / "in.lmp");
    EXPECT_NE(script.find("compute_modify thermo_temp extra/dof 0\n"), std::string::npos);
    EXPECT_NE(script.find("is ljlab-run's\n# pressure column"), std::string::npos);
    if (std::system("command -v lmp >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LAMMPS (lmp) is not installed";
    }
    const std::size_t thermo = script.find("thermo 20\n");
    ASSERT_NE(thermo, std::string::npos) << script;
    script.replace(thermo, 10, "thermo 1\nthermo_modify format float %.17g\n");
    { std::ofstream(dir / "every.lmp") << script; }
    const std::string command =
        "cd '" + dir.string() +
        "' && OMP_NUM_THREADS=1 lmp -in every.lmp -log none -screen lmp.txt "
        ">/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "lmp.txt");
    // Thermo lines "step temp pe press" after the header line, steps 1 to 200.
    std::istringstream log(ReadText(dir / "lmp.txt"));
    std::string line;
    while (std::getline(log, line) && line.find("Step") == std::string::npos) {
    }
    double sumPress = 0, sumTemp = 0;
    int steps = 0;
    while (std::getline(log, line) && line.find("Loop") == std::string::npos) {
        std::istringstream cells(line);
        long long step = 0;
        double temp = 0, pe = 0, press = 0;
        if ((cells >> step >> temp >> pe >> press) && step > 0) {
            sumPress += press;
            sumTemp += temp;
            ++steps;
        }
    }
    ASSERT_EQ(steps, 200) << ReadText(dir / "lmp.txt");
    EXPECT_NEAR(sumPress / steps, pressure, 1e-9 * pressure);
    EXPECT_NEAR(sumTemp / steps, temperature, 1e-9 * temperature);
    // The script as written prints that mean itself at the end.
    const std::string asWritten = "cd '" + dir.string() +
                                  "' && OMP_NUM_THREADS=1 lmp -in in.lmp -log none -screen "
                                  "written.txt >/dev/null 2>&1";
    ASSERT_EQ(std::system(asWritten.c_str()), 0) << ReadText(dir / "written.txt");
    const std::string out = ReadText(dir / "written.txt");
    const std::string mark = "mean press over the steps of the run: ";
    ASSERT_NE(out.find(mark), std::string::npos) << out;
    EXPECT_NEAR(std::stod(out.substr(out.find(mark) + mark.size())), pressure, 1e-9 * pressure);
}

// The dense sweep that used to stop wherever the configuration's energy crossed 0: with
// the bound max(|E0|, K0) every point of it is in equilibrium, E0 near 0 included.
TEST_F(RunTool, EnergiesNearZeroNoLongerFailTheEquilibriumTest) {
    const ToolResult r =
        Run("--seed 1 --density 0.8 sweep --velocity-bounds 2,5.3,5.35,5.4,5.45,5.5 "
            "--equilibrate 200");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Column(r.out, "equilibrium"), std::vector<std::string>(6, "1"));
    double smallest = 1e9;
    for (const std::string& e0 : Column(r.out, "initial_energy")) {
        smallest = std::min(smallest, std::fabs(std::stod(e0)));
    }
    EXPECT_LT(smallest, 1); // a point whose E0 is near 0 was among them
}

} // namespace
