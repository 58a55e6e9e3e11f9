/*
 * Drives ljlab-run through whole command lines and judges it from outside, by exit code, standard
 * output, standard error and the files it saves. Relative file names given to the tool land in the
 * fixture's dir, so a state saved by one call can be loaded by a later one in the same test, and
 * those calls must keep their order. Exit codes carry the outcome: 0 for success, 1 for a file
 * that cannot be written, 2 for refused input, 3 for a system out of equilibrium and 4 for a
 * floating point fault. Tests of reproducibility compare output byte for byte, leaving out only
 * what must differ between the two jobs.
 */
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST_F(RunTool, SameSeedSameBytesOtherSeedOtherNumbers) {
    const ToolResult first = Run("run --seed 1 --runs 3 --steps 200");
    const ToolResult again = Run("run --seed 1 --runs 3 --steps 200");
    const ToolResult other = Run("run --seed 2 --runs 3 --steps 200");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, again.out);
    // Only the data rows are compared: the description above them prints the seed, so the whole
    // outputs would differ even if the seed had no effect on the numbers.
    EXPECT_NE(Rows(first.out), Rows(other.out));
    EXPECT_EQ(Rows(first.out).size(), 3u);
    EXPECT_TRUE(first.err.empty()) << first.err; // no progress bar off a terminal

    const ToolResult sweep = Run("sweep --seed 1 --points 3 --equilibrate 50 --json");
    ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
    EXPECT_EQ(sweep.out, Run("sweep --seed 1 --points 3 --equilibrate 50 --json").out);
}

TEST_F(RunTool, DefaultsReproduceTheWindowsGeometry) {
    const ToolResult r = Run("run --seed 5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each expected line ends in its newline, so that a longer value, such as 50 for the RowCount
    // of 5, does not pass as a match.
    for (const char* line : {"# RowCount: 5\n", "# BoxWidth: 43\n", "# BoxHeight: 23\n",
                             "# seed: 5\n", "# InitialPotential: 0\n", "# view: 592x316\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    }
    const ToolResult clock = Run("run");
    EXPECT_NE(clock.out.find("# seed: "), std::string::npos); // a clock seed is printed
}

TEST_F(RunTool, SavedStateContinuesBitForBit) {
    ASSERT_EQ(Run("run --seed 3 --runs 3 --steps 400 --save-state full.txt").exitCode, 0);
    // Taken from a second job without the save, so the comparison below also relies on one seed
    // giving the same rows each time.
    const std::vector<std::string> full = Rows(Run("run --seed 3 --runs 3 --steps 400").out);
    ASSERT_EQ(Run("run --seed 3 --runs 2 --steps 400 --save-state half.txt").exitCode, 0);
    const ToolResult continued =
        Run("run --load-state half.txt --runs 1 --steps 400 --save-state cont.txt");
    ASSERT_EQ(continued.exitCode, 0) << continued.err;
    // 2 x 400 steps, a save, a load and 400 more must end in the same text as 1200 steps in one
    // go. A digit lost in writing or reading the state would show up here.
    EXPECT_EQ(ReadText(dir / "cont.txt"), ReadText(dir / "full.txt"));
    // The row matches the third run's, but for the run's number and the total time, which
    // restart, and the energy change over K0, whose K0 is now the loaded state's (as the
    // equilibrium test's).
    const std::string row = Rows(continued.out).at(0);
    const std::string& third = full.at(2);
    const auto comparable = [](const std::string& r) {
        std::vector<std::string> cells;
        std::istringstream split(r);
        for (std::string cell; std::getline(split, cell, ',');) {
            cells.push_back(cell);
        }
        // The cells are overwritten by position, counted from 0, so a column inserted before the
        // energy change moves index 17 and this list must follow. A row with fewer cells makes
        // at() throw instead of passing unnoticed.
        cells.at(0) = "run";
        cells.at(1) = "total_time";
        cells.at(17) = "energy_change_relative";
        return cells;
    };
    EXPECT_EQ(comparable(row), comparable(third));
}

TEST_F(RunTool, BadInputIsOneLineNamingTheOptionAndExitsTwo) {
    struct Case {
        const char* arguments;
        const char* named; // what the message must contain
    };
    // Where a value is at fault, the message must quote it as typed. Several cases sit just past a
    // limit: 1000001 particles against 1000000, 2147483648 steps against the largest 32-bit signed
    // integer 2147483647, and 1e309 against a double's largest value of about 1.8e308. '0,05' must
    // be refused whole, not read as 0 up to the comma.
    const Case cases[] = {
        {"run --bogus 1", "--bogus"},
        {"run --seed", "--seed"},
        {"", "subcommand"},
        {"walk", "walk"},
        {"run --particles 3x", "--particles: '3x'"},
        {"run --particles 1000001", "--particles: '1000001' exceeds 1000000"},
        {"run --particles 0", "--particles: '0'"},
        {"run --density 0", "--density: '0' must be positive"},
        {"run --density 0,05", "--density: '0,05'"},
        {"run --time-step abc", "--time-step: 'abc'"},
        {"run --max-velocity 1e309", "--max-velocity: '1e309'"},
        {"run --radius ' 0.9x'", "--radius: ' 0.9x'"},
        {"run --view 592", "--view: '592'"},
        {"run --view 0x316", "--view: '0x316'"},
        {"run --runs 0", "--runs: '0'"},
        {"run --steps 2147483648", "--steps: '2147483648'"},
        {"run --seed -1", "--seed: '-1'"},
        {"sweep --points -3", "--points: '-3'"},
        {"run --load-state missing.txt", "missing.txt"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Run(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.arguments;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.arguments << ": " << r.err;
        // Exactly one newline means the message is finished and no usage text follows it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << c.arguments;
    }
}

TEST_F(RunTool, FaultsEndWithTheirCodesAndNoFilesButADriftStillSaves) {
    const ToolResult fault = Run("run --seed 1 --time-step 1e300 --save-state s.txt");
    EXPECT_EQ(fault.exitCode, 4);
    // Warned of first: such a step jumps across the box.
    EXPECT_EQ(fault.err, "ljlab-run: warning: --max-velocity 5 with --time-step 1e+300 moves a "
                         "particle up to 5e+300 in one step, more than the box side 23: the "
                         "particles jump across the box and the runs measure nothing physical\n"
                         "ljlab-run: Floating point overflow\n");
    EXPECT_FALSE(fs::exists(dir / "s.txt"));
    const ToolResult tooFew = Run("run --particles 1");
    EXPECT_EQ(tooFew.exitCode, 2);
    EXPECT_EQ(tooFew.err, "ljlab-run: --particles: 1 particle fills less than one lattice row "
                          "of a 592x316 view\n");

    // Out of equilibrium: the failing run's row, the state reached saved, the numbers said.
    const ToolResult drift = Run("run --seed 1 --time-step 0.1 --runs 5 --steps 100 "
                                 "--save-state s.txt --save-lammps-data s.data");
    EXPECT_EQ(drift.exitCode, 3);
    EXPECT_EQ(drift.err.rfind("System is not in equilibrium!Please reinitialize the system!\n"
                              "run 1: mean total energy E = ",
                              0),
              0u)
        << drift.err;
    EXPECT_NE(drift.err.find("initial energy E0 = 105.5"), std::string::npos) << drift.err;
    EXPECT_NE(drift.err.find("the bound max(|E0|, K0) = 105.5"), std::string::npos) << drift.err;
    // Five runs were asked for, but the first one fails and ends the job, so its row is the only
    // one.
    ASSERT_EQ(Rows(drift.out).size(), 1u);
    // This reads the row's last character, so equilibrium has to stay the last column.
    EXPECT_EQ(Rows(drift.out)[0].back(), '0'); // equilibrium column
    EXPECT_TRUE(fs::exists(dir / "s.txt"));
    EXPECT_TRUE(fs::exists(dir / "s.data"));

    const ToolResult unwritable = Run("run --seed 1 --save-state no/such/dir/s.txt");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("no/such/dir/s.txt"), std::string::npos);
}

// A large system gives the same bytes on one thread and on two, the pressure columns
// included.
TEST_F(RunTool, ThreadCountsChangeNoByteAtAHundredThousandParticles) {
    const std::string job = "--seed 2 --particles 100000 --density 0.8 run --runs 2 --steps 5";
    const ToolResult one = Run("--threads 1 " + job);
    const ToolResult two = Run("--threads 2 " + job);
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // Every byte but the command line and the threads, which name the thread count.
    const auto withoutThreads = [](std::string out) {
        // Cuts from the start of the line through its newline. Both lines must be present in the
        // output, since the result of find is used unchecked.
        for (const char* line : {"# command_line:", "# threads:"}) {
            const std::size_t start = out.find(line);
            out = out.substr(0, start) + out.substr(out.find('\n', start) + 1);
        }
        return out;
    };
    EXPECT_EQ(withoutThreads(one.out), withoutThreads(two.out));
    // The thread line was cut from the comparison above, so this confirms separately that the
    // second job reports two threads. The leading newline ties the match to the start of a line.
    EXPECT_NE(two.out.find("\n# threads: 2\n"), std::string::npos) << two.out;
    // Makes sure the pressure columns are in the output, without which the byte comparison would
    // say nothing about them.
    EXPECT_NE(one.out.find(",pressure,pressure_se,pressure_se_status,pressure_correlation_steps,"),
              std::string::npos);
}

} // namespace
