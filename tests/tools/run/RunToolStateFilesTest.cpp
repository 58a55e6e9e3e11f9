// The state files ljlab-run writes load again, and a loaded state continues its own step count
// as far as a count goes.
#include "ToolRunner.h"

#include <sys/stat.h>

namespace {

// Whether a state file holds a position outside its box [0, Lx] x [0, Ly].
bool HoldsAPositionOutsideTheBox(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line) && line.rfind('#', 0) == 0) {
    }
    double lx = 0, ly = 0;
    int n = 0;
    std::istringstream(line) >> n >> lx >> ly;
    for (double x, y, vx, vy, ax, ay; in >> x >> y >> vx >> vy >> ax >> ay;) {
        if (x < 0 || x > lx || y < 0 || y > ly) {
            return true;
        }
    }
    return false;
}

TEST_F(RunTool, EveryStateItSavesLoadsBack) {
    struct Case {
        const char* what;
        std::string run; // saves s.state
        int exitCode;
        bool outside; // whether the file holds positions outside the box
        bool again;   // whether the loaded state is saved and loaded again
    };
    const Case cases[] = {
        // 50 particles at a time step 250 times the default fly apart: the step's wrap, one
        // box length at most, leaves some outside.
        {"a blow-up", "--seed 1 --particles 50 --time-step 0.5 run --steps 10", 3, true, true},
        {"10^6 steps", "--seed 1 --particles 50 run --runs 4 --steps 250000", 0, false, true},
        {"10^6 particles", "--seed 1 --particles 1000000 run --steps 1", 0, false, false},
    };
    for (const Case& c : cases) {
        const ToolResult saved = Run("--save-state s.state " + c.run);
        ASSERT_EQ(saved.exitCode, c.exitCode) << c.what << ": " << saved.err;
        EXPECT_EQ(HoldsAPositionOutsideTheBox(ReadText(dir / "s.state")), c.outside) << c.what;
        // Loaded (in or out of equilibrium); the small ones saved again by the loaded run.
        const auto loads = [&](const std::string& arguments) {
            const ToolResult loaded = Run(arguments);
            EXPECT_TRUE(loaded.exitCode == 0 || loaded.exitCode == 3)
                << c.what << ", " << arguments << ": " << loaded.err;
        };
        if (c.again) {
            loads("--save-state again.state run --load-state s.state --steps 1");
            loads("run --load-state again.state --steps 1");
        } else {
            loads("run --load-state s.state --steps 1");
        }
    }
}

TEST_F(RunTool, AStateThatCouldNotLoadIsNotSaved) {
    // At a time step of 10^16 the particles fly 10^16 box lengths: too far for their positions
    // to keep the digits that tell two of them apart in the box.
    const ToolResult r =
        Run("--seed 1 --particles 50 --time-step 1e16 --save-state s.state run --steps 5");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("--save-state: 's.state' is not written: particles "), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("lie at one point of the periodic box"), std::string::npos) << r.err;
    EXPECT_FALSE(Rows(r.out).empty()); // the results are given
    EXPECT_FALSE(fs::exists(dir / "s.state"));
}

TEST_F(RunTool, ALoadedStateContinuesItsStepCountAsFarAsACountGoes) {
    struct Case {
        const char* state;
        const char* options;
        int exitCode;
        const char* said; // on standard error, or the dump's first step
    };
    const Case cases[] = {
        {"# time 2000\n# time_step 0.002\n1 10 10\n1 1 0 0\n", "", 0, "Step=1000000\n"},
        {"# time 1e300\n# time_step 0.002\n1 10 10\n1 1 0 0\n", "", 2,
         "state file 's.state': its time 1e+300 over the time step 0.002 is 5e+302 steps"},
        {"# time 1e17\n1 10 10\n1 1 0 0\n", "--time-step 1e-320", 2,
         "its time 1e+17 over the time step 1e-320 is no finite number of steps"},
    };
    for (const Case& c : cases) {
        { std::ofstream(dir / "s.state") << c.state; }
        const ToolResult r = Run(std::string(c.options) +
                                 " --dump t.xyz --dump-every 1 run --load-state s.state --steps 2");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.state << r.err;
        if (c.exitCode == 0) {
            const std::string dump = ReadText(dir / "t.xyz");
            EXPECT_NE(dump.find(c.said), std::string::npos) << dump;
            EXPECT_NE(dump.find("Step=1000002\n"), std::string::npos) << dump;
        } else {
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out; // refused before any output
        }
        fs::remove(dir / "t.xyz");
    }
}

TEST_F(RunTool, StateFilesOfOtherEditorsAndPeriodicTwinsAreReadRight) {
    struct Case {
        const char* state;
        int exitCode;
        const char* error;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF# time_step 0.002\n2 10 10\n1 1 0 0\n4 4 0 0\n", 0, ""},
        {"\xEF\xBB\xBF"
         "2 10 10\n1 1 0 0\n4 4 0 0\n",
         0, ""},
        {"2 10 10\n-3 11 0 0\n4 4 0 0\n", 0, ""},
        {"2 10 10\n0 5 0 0\n10 5 0 0\n", 2, "lines 2 and 3: two particles at the same position"},
        {"2 10 10\n-7 5 0 0\n3 25 0 0\n", 2, "lines 2 and 3: two particles at the same position"},
    };
    for (const Case& c : cases) {
        { std::ofstream(dir / "s.state") << c.state; }
        const ToolResult r = Run("run --load-state s.state --steps 1");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.state << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

// A state read from a FIFO is read once its writer writes; with no writer, the wait for one
// ends on SIGTERM or SIGINT (the open itself no longer blocks where no signal reaches).
TEST_F(RunTool, AStateFromAFifoWaitsForItsWriterAndASignalEndsTheWait) {
    ASSERT_EQ(Run("--seed 1 --particles 20 --save-state s.state run --steps 1").exitCode, 0);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string tool = "'" LJLAB_RUN_TOOL "' --load-state fifo run --steps 1";
    const std::string fed = "cd '" + dir.string() +
                            "' && { cat s.state >fifo & timeout -s KILL 20 " + tool +
                            " >out.txt 2>err.txt; echo $? >rc.txt; }";
    ASSERT_EQ(std::system(fed.c_str()), 0);
    EXPECT_EQ(ReadText(dir / "rc.txt"), "0\n") << ReadText(dir / "err.txt");
    for (const auto& [signal, code] : {std::pair{"TERM", 143}, std::pair{"INT", 130}}) {
        // The signal goes once the program sleeps in its wait.
        const int rc = SignalWhenWaiting(dir, tool + " >out.txt 2>err.txt", signal);
        const std::string err = ReadText(dir / "err.txt");
        EXPECT_EQ(rc, code) << signal << ": " << err;
        EXPECT_EQ(err,
                  "ljlab-run: --load-state: 'fifo' was not read: interrupted while waiting for "
                  "its writer (SIG" +
                      std::string(signal) + ")\n");
        EXPECT_EQ(ReadText(dir / "out.txt"), "");
    }
}

} // namespace
