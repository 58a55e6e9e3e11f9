#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

// The window's words for an input it refuses: a lead and the reason. Its message box shows
// both; the Python module gives the reason alone, after the argument it names.
inline constexpr char InvalidInputLead[] = "Invalid Input! Please Input again! ";
inline constexpr char AllInputsPositive[] = "All the inputs must be positive!";
inline constexpr char RunStepsPositive[] = "The input must be a positive Integer!";
inline constexpr char SweepStepsPositive[] = "The input must be a positive integer!";
inline constexpr char TooManyParticlesLead[] = "The number of particles must not exceed ";

// "The number of particles must not exceed 250!"
inline std::string TooManyParticles(int most) {
    return TooManyParticlesLead + std::to_string(most) + "!";
}

// The texts one after the other, joined when compiled: a message that stays a constant.
template <std::size_t... N>
constexpr std::array<char, (N + ...) - sizeof...(N) + 1> JoinedText(const char (&... texts)[N]) {
    std::array<char, (N + ...) - sizeof...(N) + 1> joined{};
    std::size_t at = 0;
    ((std::copy_n(texts, N - 1, joined.begin() + static_cast<std::ptrdiff_t>(at)), at += N - 1),
     ...);
    return joined;
}
