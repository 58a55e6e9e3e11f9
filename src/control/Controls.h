#pragma once

#include "control/Face.h"

// The face's controls that the command handlers read and set, by their design names.
struct Controls {
    Face* Form1 = nullptr;

    // Inputs
    TextField* Edit1 = nullptr;  // Density
    TextField* Edit2 = nullptr;  // # of Particles
    TextField* Edit3 = nullptr;  // TimeToEquilibrium
    TextField* Edit4 = nullptr;  // # of Time Intervals
    TextField* Edit11 = nullptr; // Max. Velocity
    TextField* Edit13 = nullptr; // Time Interval
    TextField* Edit14 = nullptr; // Radius of Particles

    // Outputs, in the order of the result texts
    TextField* Edit12 = nullptr; // Total Time
    TextField* Edit5 = nullptr;  // Temperature
    TextField* Edit6 = nullptr;  // Energy
    TextField* Edit7 = nullptr;  // Pflux
    TextField* Edit8 = nullptr;  // Pvirial
    TextField* Edit9 = nullptr;  // R2(t-tm)
    TextField* Edit10 = nullptr; // Z
    TextField* Edit15 = nullptr; // P/nT-1
    TextField* Edit16 = nullptr; // Virial/2T

    PushButton* Button1 = nullptr;  // Initial Configuration
    PushButton* Button2 = nullptr;  // Clear
    PushButton* Button3 = nullptr;  // Exit
    PushButton* Button4 = nullptr;  // Run
    PushButton* Button5 = nullptr;  // Display P--T
    PushButton* Button6 = nullptr;  // Clear Chart PT
    PushButton* Button7 = nullptr;  // Show Movie
    PushButton* Button8 = nullptr;  // Stop Movie
    PushButton* Button9 = nullptr;  // Stop showing PT
    PushButton* Button10 = nullptr; // Instruction

    Panel* Memo1 = nullptr;
    ParticleCanvas* image1 = nullptr;
    Series* Series1 = nullptr; // pressure against temperature
    Series* Series2 = nullptr; // Kinetic
    Series* Series3 = nullptr; // Potential
    // The sweep points' mechanical pressure on the P-T chart, hidden until asked for.
    Series* MechanicalSeries = nullptr;
    Ticker* Timer1 = nullptr; // movie
    Ticker* Timer2 = nullptr; // sweep

    // The decimal separator of the user's locale, for reading and writing numbers.
    char DecimalSeparator = '.';
};

// The design's tick intervals: the movie as fast as the face allows, the sweep a point at a
// time.
inline constexpr int MovieTickMilliseconds = 1;
inline constexpr int SweepTickMilliseconds = 10;
