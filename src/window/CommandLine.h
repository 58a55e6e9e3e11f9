#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the window takes from its command line (after Qt has taken its own options).
struct WindowOptions {
    std::optional<std::uint64_t> seed; // --seed N: the random generator's start
    std::string language;              // --lang xx: the language shown; empty for the kept one
    bool help = false;
    std::string error; // why the command line was refused; empty when it was not
};

// Reads `--seed N` (or `--seed=N`, N a whole number from 0 to 2147483646), `--lang xx` (or
// `--lang=xx`, a language code such as es or pt_BR) and `--help`.
WindowOptions ParseWindowOptions(const std::vector<std::string>& arguments);

// The text of `ljlab --help`.
std::string WindowUsage();
