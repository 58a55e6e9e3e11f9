// Output paths: refused before any work when they cannot be written, written as a user
// expects when they can (devices and FIFOs directly), never waiting beyond an interrupt.
#include "formats/OutputFile.h"
#include "formats/FileWait.h"

#include "../FifoDrain.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class OutputPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ljlab-output-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fifo = (dir / "fifo").string();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }
    void TearDown() override {
        ReleaseCheckedOutputs();
        fs::remove_all(dir);
    }
    std::string In(const std::string& name) const { return (dir / name).string(); }
    void ExpectNoTemporary() const {
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
        }
    }

    fs::path dir;
    std::string fifo;
};

TEST(QuotedPath, KeepsTheLastSixtyCharactersWholeCharactersOnly) {
    EXPECT_EQ(QuotedPath("results/s.state"), "results/s.state");
    const std::string tail(60, 't');
    EXPECT_EQ(QuotedPath(std::string(100000, 'h') + tail), "..." + tail);
    // "é" is two bytes: a cut between them would leave half a character.
    const std::string accents = std::string(10, 'x') + "\xc3\xa9" + std::string(59, 'a');
    EXPECT_EQ(QuotedPath(accents), "..." + std::string(59, 'a'));
}

TEST_F(OutputPaths, WhatCannotBeWrittenIsNamedBeforeAnyWork) {
    fs::create_directory(dir / "folder");
    struct Case {
        std::string path;
        const char* problem; // part of it; empty: the path may be written
    };
    const Case cases[] = {
        {In(std::string(NAME_MAX + 1, 'n')), "has a name of 256 characters"},
        {In(std::string(300, 'f') + "/s.state"), "has a name of 300 characters"},
        {In(std::string(PATH_MAX, 'p').replace(100, 1, "/")), "characters long; a path may"},
        {In("folder"), "is a folder"},
        {In("missing/s.state"), "is in a folder that does not exist"},
        {fifo, "is a FIFO that no program is reading"},
        {"/dev/null", ""},
        {"/dev/full", ""},                        // found full only when written, as a full disk is
        {In(std::string(NAME_MAX - 5, 'w')), ""}, // its temporary's name is cut short
    };
    for (const Case& c : cases) {
        const std::string problem = OutputPathProblem(c.path);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << QuotedPath(c.path);
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos)
                << QuotedPath(c.path) << ": " << problem;
        }
        EXPECT_LT(problem.size(), 200u);
    }
}

TEST_F(OutputPaths, FailuresQuoteTheEndOfThePathOnly) {
    const std::string longPath = In(std::string(100000, 'n'));
    for (const std::string& path : {longPath, std::string("/dev/full"), fifo}) {
        try {
            WriteFileAtomically(path, std::string(100, 's'));
            ADD_FAILURE() << QuotedPath(path) << " was written";
        } catch (const OutputFileError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("cannot write '" + QuotedPath(path) + "'"), std::string::npos)
                << message;
            EXPECT_LT(message.size(), 200u);
        }
    }
}

TEST_F(OutputPaths, ANameThatFitsIsWrittenEvenWhenItsTemporaryNameWouldNot) {
    for (const std::size_t length : {std::size_t(NAME_MAX - 10), std::size_t(NAME_MAX)}) {
        const std::string path = In(std::string(length, 'w'));
        ASSERT_EQ(OutputPathProblem(path), "");
        WriteFileAtomically(path, "state\n");
        EXPECT_EQ(ReadText(path), "state\n");
    }
    // Cut short inside a two-byte character, the temporary's name keeps whole characters.
    const std::string accented = In(std::string(NAME_MAX - 11, 'w') + "\xc3\xa9");
    WriteFileAtomically(accented, "state\n");
    EXPECT_EQ(ReadText(accented), "state\n");
    ExpectNoTemporary();
}

TEST_F(OutputPaths, AFifoWithAReaderIsWrittenDirectlyAndKeptOpenFromItsCheck) {
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(OutputPathProblem(fifo), "");
    // Between the check and the write the reader sees no end of file.
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), -1);
    EXPECT_EQ(errno, EAGAIN);
    WriteFileAtomically(fifo, "state\n");
    EXPECT_EQ(Drain(reader), "state\n");
    EXPECT_EQ(::read(reader, &byte, 1), 0); // the end, once written
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));
    ExpectNoTemporary();
}

TEST_F(OutputPaths, TheStandardOutputIsToldFromADeviceAnotherProgramMayShare) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string self = "/proc/self/fd/";
    EXPECT_TRUE(WritesToOpenFile(self + std::to_string(ends[1]), ends[1]));
    EXPECT_FALSE(WritesToOpenFile(fifo, ends[1]));
    const std::string file = In("table.csv");
    { std::ofstream(file) << "table\n"; }
    const int table = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    EXPECT_TRUE(WritesToOpenFile(file, table));
    EXPECT_FALSE(WritesToOpenFile(In("other.csv"), table));
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    EXPECT_FALSE(WritesToOpenFile("/dev/null", null));
    // A pipe named by its /proc link is written, not replaced by a temporary beside the link.
    WriteFileAtomically(self + std::to_string(ends[1]), "state\n");
    ::close(ends[1]);
    EXPECT_EQ(Drain(ends[0]), "state\n");
    for (const int fd : {ends[0], table, null}) {
        ::close(fd);
    }
}

std::atomic<bool> stopAsked{false};

extern "C" void Wake(int) {}

TEST_F(OutputPaths, AWriteWaitingForItsReaderEndsWhenASignalAsksTheProgramToStop) {
    // A reader that never reads: the pipe fills and the write waits.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    struct sigaction action {
    }, before{};
    action.sa_handler = Wake;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // as ljlab-run's handlers: the wait must end all the same
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &before), 0);
    SetFileWaitStopCheck([] { return stopAsked.load(); });
    stopAsked = true;
    // Signals until the write gives up (the first may come before the wait begins).
    std::atomic<bool> done{false};
    const pthread_t writer = ::pthread_self();
    std::thread signaller([&] {
        while (!done) {
            ::pthread_kill(writer, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    EXPECT_THROW(WriteFileAtomically(fifo, std::string(1 << 20, 's')), FileWaitInterrupted);
    done = true;
    signaller.join();
    SetFileWaitStopCheck(nullptr);
    ::sigaction(SIGUSR1, &before, nullptr);
    ::close(reader);
}

} // namespace
