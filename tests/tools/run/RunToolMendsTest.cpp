// What ljlab-run must never do: lose a result with exit 0, read without bound, replace
// what is not a regular file, take an empty value for a default, or measure a loaded state
// against inputs it was not made with.
#include "ToolRunner.h"

#include <sys/stat.h>

namespace {

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST_F(RunTool, FaultsThatOnceEndedQuietlyNowEndWithACodeAndAMessage) {
    // A state file with more lines than any state needs (a 1 GB file is refused the same way
    // after its first few hundred lines).
    {
        std::ofstream big(dir / "big.txt");
        big << "2 10 10\n";
        for (int k = 0; k < 100000; ++k) {
            big << "1 1 0 0\n";
        }
    }
    fs::create_directory(dir / "folder");
    struct Case {
        std::string arguments;
        int exitCode;
        const char* message; // part of standard error
    };
    const Case cases[] = {
        {"--seed 1 run --runs 3 >/dev/full", 1, "cannot write the results to the standard output"},
        {"run --load-state /dev/zero", 2, "longer than 512 characters"},
        {"run --load-state big.txt", 2, "has more than"},
        {"run --load-state folder", 2, "is a directory"},
        {"--density '' run", 2, "--density: the value is empty"},
        {"--density= run", 2, "--density: the value is empty"},
        {"--seed '' run", 2, "--seed: the value is empty"},
        {"run --load-state ''", 2, "--load-state: the value is empty"},
        {"--save-state '' run", 2, "--save-state: the value is empty"},
        {"--view 1x100000 run", 2, "makes the box 0 x"},
        {"--view 100000x1 run", 2, "50 particles fill less than one lattice row"},
        {"--density 1e308 run", 2, "--density: 1e+308 with --view 592x316 makes the box 0 x 0"},
        {"--density 1e-300 run", 2, "--density: 1e-300 is too small"},
        {"--save-state a.txt --save-lammps-data ./a.txt run", 2, "is also the --save-state file"},
        {"run --steps " + std::string(100000, '7'), 2, "--steps: '7777"},
    };
    for (const Case& c : cases) {
        const std::string arguments = c.arguments;
        const std::string command =
            "cd '" + dir.string() + "' && '" LJLAB_RUN_TOOL "' " + arguments +
            (arguments.find('>') == std::string::npos ? " >out.txt" : "") + " 2>err.txt";
        const int status = std::system(command.c_str());
        const std::string err = ReadText(dir / "err.txt");
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << arguments.substr(0, 80) << ": " << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << arguments.substr(0, 80) << ": " << err;
        EXPECT_LT(err.size(), 400u) << arguments.substr(0, 80); // long inputs are cut
    }
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
}

TEST_F(RunTool, SavingWritesWhatAUserExpectsOfAFile) {
    // A device is written, not replaced.
    ASSERT_EQ(Run("--seed 1 --save-state /dev/null run").exitCode, 0);
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));

    // A symlink is followed: its target gets the state, the link stays a link.
    { std::ofstream(dir / "target.txt") << "old\n"; }
    fs::create_symlink("target.txt", dir / "link.txt");
    ASSERT_EQ(Run("--seed 1 --save-state link.txt run").exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_NE(ReadText(dir / "target.txt").find("# density"), std::string::npos);

    // New files take their mode from the umask; an existing file keeps its mode.
    ASSERT_EQ(Run("--seed 1 --save-state new022.txt run && umask 077 && '" LJLAB_RUN_TOOL
                  "' --seed 1 --save-state new077.txt run")
                  .exitCode,
              0);
    EXPECT_EQ(ModeOf(dir / "new077.txt"), 0600u);
    { std::ofstream(dir / "kept.txt") << "old\n"; }
    fs::permissions(dir / "kept.txt", fs::perms(0640));
    ASSERT_EQ(Run("--seed 1 --save-state kept.txt run").exitCode, 0);
    EXPECT_EQ(ModeOf(dir / "kept.txt"), 0640u);
    EXPECT_EQ(
        ModeOf(dir / "new022.txt"), 0666u & ~[] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return mask;
        }());

    // A file the user may not write is refused, as cp would refuse it (root may write).
    if (::geteuid() != 0) {
        { std::ofstream(dir / "locked.txt") << "old\n"; }
        fs::permissions(dir / "locked.txt", fs::perms(0444));
        const ToolResult locked = Run("--seed 1 --save-state locked.txt run");
        EXPECT_EQ(locked.exitCode, 1);
        EXPECT_EQ(ReadText(dir / "locked.txt"), "old\n");
    }
    // Nothing temporary is left behind.
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST_F(RunTool, ALoadedStateIsMeasuredWithTheInputsItWasMadeWith) {
    ASSERT_EQ(Run("--seed 2 --density 0.3 --radius 0.5 --time-step 0.001 --particles 100 "
                  "--save-state s.txt run --steps 50")
                  .exitCode,
              0);
    const ToolResult loaded = Run("run --load-state s.txt");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    for (const char* line : {"# density: 0.3\n", "# radius: 0.5\n", "# time_step: 0.001\n",
                             "# view: 592x316\n", "# particles: 100\n"}) {
        EXPECT_NE(loaded.out.find(line), std::string::npos) << line << loaded.out;
    }
    // An option may repeat the file's input, not contradict it.
    EXPECT_EQ(Run("--density 0.3 run --load-state s.txt").exitCode, 0);
    EXPECT_EQ(Run("--particles 100 --view 592x316 run --load-state s.txt").exitCode, 0);
    const std::pair<const char*, const char*> refused[] = {
        {"--particles 50 run --load-state s.txt", "does not match the 100 particles"},
        {"--view 600x300 run --load-state s.txt", "does not match the view"},
        {"--density 0.4 run --load-state s.txt", "--density: 0.4 contradicts the state file"},
        {"--max-velocity 9 run --load-state s.txt", "the option would have no effect"},
        {"--seed 3 run --load-state s.txt", "--seed: a run from a state file draws no"},
    };
    { std::ofstream(dir / "bare.txt") << "1 10 10\n5 5 1 2\n"; }
    for (const auto& [arguments, message] : refused) {
        const ToolResult r = Run(arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments;
        EXPECT_NE(r.err.find(message), std::string::npos) << arguments << ": " << r.err;
    }
    EXPECT_EQ(Run("--density 0.1 run --load-state bare.txt").exitCode, 0);
    // Without a density the file's N/(Lx Ly) stands in, and the header says so.
    const ToolResult bare = Run("run --load-state bare.txt");
    ASSERT_EQ(bare.exitCode, 0) << bare.err;
    EXPECT_NE(bare.out.find("# density: 0.01\n"), std::string::npos) << bare.out;
    EXPECT_NE(bare.out.find("# density_from: N/(Lx Ly)"), std::string::npos);
    EXPECT_EQ(bare.out.find("# max_velocity"), std::string::npos); // no bound acts here
    EXPECT_EQ(bare.out.find("# seed"), std::string::npos);         // nor a seed
}

} // namespace

namespace {

// A dense fluid at a large time step gains energy through the hard core while every run
// passes the equilibrium test: the energy watch flags the runs whose energy moved by more
// than 5 % of the kinetic energy, says so on the error stream, and leaves the exit code.
TEST_F(RunTool, TheEnergyWatchFlagsARunawayThatTheEquilibriumTestLetsThrough) {
    const std::string system = "--seed 1 --particles 250 --density 0.8 --time-step 0.01 ";
    const ToolResult hot = Run(system + "run --runs 5 --steps 10000");
    ASSERT_EQ(hot.exitCode, 0) << hot.err;
    EXPECT_EQ(Column(hot.out, "equilibrium"), std::vector<std::string>(5, "1"));
    EXPECT_EQ(Column(hot.out, "energy_warning"),
              std::vector<std::string>({"0", "0", "1", "0", "1"}));
    EXPECT_NE(hot.err.find("warning: run 3: the energy per particle moved by 0.2298"),
              std::string::npos)
        << hot.err;
    const std::vector<std::string> change = Column(hot.out, "energy_change");
    EXPECT_GT(std::stod(change[2]), 0.2); // it gains: the runaway the readme describes
    // Without the hard core at the same step, nothing is flagged.
    const ToolResult cool = Run(system + "--radius 0.001 run --runs 5 --steps 10000");
    EXPECT_EQ(Column(cool.out, "energy_warning"), std::vector<std::string>(5, "0"));
    EXPECT_EQ(cool.err.find("warning"), std::string::npos) << cool.err;
}

} // namespace
