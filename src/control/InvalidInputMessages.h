#pragma once

inline constexpr const char* AllInputsPositiveMessage =
    "Invalid Input! Please Input again! All the inputs must be positive!";
inline constexpr const char* TooManyParticlesMessage =
    "Invalid Input! Please Input again! The number of particles must not exceed 250!";
