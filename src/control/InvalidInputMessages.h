#pragma once

#include "measure/Equilibrium.h" // NotInEquilibriumMessage, beside its test

// Texts the command handlers pass to RefuseInput when an input field fails its check.
inline constexpr const char* AllInputsPositiveMessage =
    "Invalid Input! Please Input again! All the inputs must be positive!";
// The 250 is written into the text, so a changed limit needs a changed message.
inline constexpr const char* TooManyParticlesMessage =
    "Invalid Input! Please Input again! The number of particles must not exceed 250!";
inline constexpr const char* RunStepsPositiveMessage =
    "Invalid Input! Please Input again! The input must be a positive Integer!";
inline constexpr const char* SweepStepsPositiveMessage =
    "Invalid Input! Please Input again! The input must be a positive integer!";
