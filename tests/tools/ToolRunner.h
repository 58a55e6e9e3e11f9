/*
 * Runs the command-line tool through the shell and returns its exit code and both output streams.
 * The streams pass through out.txt and err.txt in the working directory, so each run replaces the
 * texts of the one before.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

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

inline ToolResult RunTool(const std::string& arguments, const std::filesystem::path& dir) {
    // The arguments are not quoted, so quotes and && in them act as shell syntax.
    const std::string command =
        "cd '" + dir.string() + "' && '" LJLAB_RUN_TOOL "' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // A shell ended by a signal has no exit code and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir / "out.txt"),
            ReadText(dir / "err.txt")};
}
