#pragma once

inline constexpr const char* AllInputsPositiveMessage =
    "Invalid Input! Please Input again! All the inputs must be positive!";
inline constexpr const char* TooManyParticlesMessage =
    "Invalid Input! Please Input again! The number of particles must not exceed 250!";
inline constexpr const char* RunStepsPositiveMessage =
    "Invalid Input! Please Input again! The input must be a positive Integer!";
inline constexpr const char* SweepStepsPositiveMessage =
    "Invalid Input! Please Input again! The input must be a positive integer!";
inline constexpr const char* NotInEquilibriumMessage =
    "System is not in equilibrium!Please reinitialize the system!";
