// Output paths a hostile user gives ljlab-run: refused before the first step when they cannot
// be written (nothing computed is lost), written directly when they are devices or FIFOs,
// and a write left waiting for a reader ended by a signal.
#include "ToolRunner.h"

#include "../../FifoDrain.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

class OutputPaths : public RunTool {
  protected:
    void SetUp() override {
        RunTool::SetUp();
        ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    }
    // ljlab-run bounded to 20 s (a hang ends as 137); `output` is where its standard output
    // goes (">out.txt", or "| cat >out.txt" for a pipe).
    ToolResult RunBounded(const std::string& arguments, const std::string& output) {
        const std::string command = "cd '" + dir.string() + "' && { timeout -s KILL 20 '" +
                                    LJLAB_RUN_TOOL "' " + arguments +
                                    " 2>err.txt; echo $? >rc.txt; } " + output;
        EXPECT_EQ(std::system(command.c_str()), 0);
        return {std::stoi(ReadText(dir / "rc.txt")), ReadText(dir / "out.txt"),
                ReadText(dir / "err.txt")};
    }
    void ExpectNoTemporaryFile() {
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
        }
    }
};

TEST_F(OutputPaths, WhatCannotBeWrittenIsRefusedBeforeTheFirstStep) {
    fs::create_directory(dir / "folder");
    // Long enough that a path let through would be noticed (the bound ends it).
    const std::string work = " --particles 1000000 run --steps 100000";
    const std::string longName(300, 'n');
    const std::string longPath = std::string(5000, 'p').replace(100, 1, "/");
    struct Case {
        std::string arguments;
        const char* output;
        const char* message; // part of standard error
    };
    const Case cases[] = {
        {"--save-state " + longName, ">out.txt", "has a name of 300 characters"},
        {"--dump " + longName + "/t.xyz --dump-every 1", ">out.txt", "has a name of 300"},
        {"--save-state " + longPath, ">out.txt", "is 5000 characters long"},
        {"--save-state /dev/stdout", "| cat >out.txt", "'/dev/stdout' is the standard output"},
        {"--save-state /dev/stdout", ">out.txt", "'/dev/stdout' is the standard output"},
        {"--thermo /dev/stderr --thermo-every 1", ">out.txt", "is the standard error"},
        {"--save-state fifo", ">out.txt", "'fifo' is a FIFO that no program is reading"},
        {"--rdf folder", ">out.txt", "--rdf: 'folder' is a folder"},
        {"--speeds missing/v.csv", ">out.txt", "is in a folder that does not exist"},
    };
    for (const Case& c : cases) {
        const ToolResult r = RunBounded(c.arguments + work, c.output);
        const std::string what = c.arguments.substr(0, 60) + " " + c.output;
        EXPECT_EQ(r.exitCode, 1) << what << ": " << r.err;
        EXPECT_NE(r.err.find("nothing was computed"), std::string::npos) << what << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << what << ": " << r.err;
        EXPECT_LT(r.err.size(), 200u) << what; // long paths are cut
        EXPECT_TRUE(r.out.empty()) << what;
    }
    ExpectNoTemporaryFile();
}

TEST_F(OutputPaths, DevicesFifosAndNamesNearTheLimitAreWritten) {
    // /dev/null takes the state; a name whose temporary's name would be too long is written.
    const std::string nearLimit(NAME_MAX - 5, 'w');
    for (const std::string& path : {std::string("/dev/null"), nearLimit}) {
        const ToolResult r = RunBounded("--seed 1 --save-state " + path + " run", ">out.txt");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Rows(r.out).size(), 1u);
    }
    EXPECT_NE(ReadText(dir / nearLimit).find("# density"), std::string::npos);
    // A FIFO with its reader gets the state as it is written.
    const int reader = ::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const ToolResult fed = RunBounded("--seed 1 --save-state fifo run", ">out.txt");
    EXPECT_EQ(fed.exitCode, 0) << fed.err;
    EXPECT_NE(Drain(reader).find("# density"), std::string::npos);
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    // A full device fails when written, as a full disk does, after the table is out.
    const ToolResult full = RunBounded("--seed 1 --save-state /dev/full run", ">out.txt");
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("cannot write '/dev/full': writing: No space left"), std::string::npos)
        << full.err;
    EXPECT_EQ(Rows(full.out).size(), 1u);
    ExpectNoTemporaryFile();
}

TEST_F(OutputPaths, ASignalEndsAWriteWaitingForAReaderThatDoesNotRead) {
    // A reader that never reads: the state of 20000 particles fills the pipe.
    const int reader = ::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    for (const auto& [signal, code] : {std::pair{"TERM", 143}, std::pair{"INT", 130}}) {
        // The signal goes once the table is out and the program sleeps: in the wait.
        const int rc = SignalWhenWaiting(
            dir,
            "rm -f out.txt; '" LJLAB_RUN_TOOL
            "' --seed 1 --particles 20000 --save-state fifo run --steps 1 >out.txt 2>err.txt",
            signal, "grep -q '^1,' out.txt 2>/dev/null");
        const std::string err = ReadText(dir / "err.txt");
        EXPECT_EQ(rc, code) << signal << ": " << err;
        EXPECT_NE(err.find("cannot write 'fifo': interrupted while waiting for it to be read"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find(std::string("(SIG") + signal + ")"), std::string::npos) << err;
        Drain(reader);
    }
    ::close(reader);
    ExpectNoTemporaryFile();
}

} // namespace
