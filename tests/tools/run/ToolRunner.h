#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

// Runs ljlab-run with the given arguments in `dir`, standard output and standard error
// captured.
struct ToolResult {
    int exitCode;
    std::string out;
    std::string err;
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline ToolResult RunToolIn(const std::string& arguments, const std::filesystem::path& dir) {
    const std::string command =
        "cd '" + dir.string() + "' && '" LJLAB_RUN_TOOL "' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir / "out.txt"),
            ReadText(dir / "err.txt")};
}

namespace fs = std::filesystem;

// A new, empty folder of the caller's own under the temporary folder (mkdtemp: unique
// whatever else runs on the machine).
inline fs::path NewTestFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    }
    return pattern;
}

// A fresh folder per test to run ljlab-run in.
class RunTool : public ::testing::Test {
  protected:
    void SetUp() override { dir = NewTestFolder("ljlab-run-test"); }
    void TearDown() override { fs::remove_all(dir); }
    ToolResult Run(const std::string& arguments) { return RunToolIn(arguments, dir); }

    fs::path dir;
};

// Starts `command` (a shell line run in `dir`) in the background, sends it SIG`signal` (TERM,
// INT) once it sleeps and the shell test `ready` holds (within 60 s), and returns its exit
// code; one that has not ended 20 s after the signal is killed (137).
inline int SignalWhenWaiting(const fs::path& dir, const std::string& command,
                             const std::string& signal, const std::string& ready = "true") {
    const std::string script =
        "cd '" + dir.string() + "' || exit 1\n" + command + " & pid=$!\n" +
        "for i in $(seq 600); do " + ready +
        " && [ \"$(cut -d' ' -f3 /proc/$pid/stat)\" = S ] && break; sleep 0.1; done\n"
        "kill -" +
        signal +
        " $pid\n"
        "for i in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
        "kill -KILL $pid 2>/dev/null\nwait $pid; echo $? >rc.txt\n";
    { std::ofstream(dir / "job.sh") << script; }
    EXPECT_EQ(std::system(("sh '" + (dir / "job.sh").string() + "'").c_str()), 0);
    return std::stoi(ReadText(dir / "rc.txt"));
}

// The data lines of a CSV output (after the comment lines and the header).
inline std::vector<std::string> Rows(const std::string& out) {
    std::vector<std::string> rows;
    std::istringstream in(out);
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind('#', 0) == 0) {
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        rows.push_back(line);
    }
    return rows;
}

// The cells of one line.
inline std::vector<std::string> Split(const std::string& line, char by = ',') {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, by);) {
        cells.push_back(cell);
    }
    return cells;
}

// The CSV column `name` of the data rows.
inline std::vector<std::string> Column(const std::string& out, const std::string& name) {
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line) && line.rfind('#', 0) == 0) {
    }
    const std::vector<std::string> header = Split(line);
    const auto at = std::find(header.begin(), header.end(), name) - header.begin();
    std::vector<std::string> column;
    while (std::getline(in, line)) {
        column.push_back(Split(line).at(static_cast<std::size_t>(at)));
    }
    return column;
}
