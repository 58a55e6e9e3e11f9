#pragma once

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class ParticleView;
class PointSeries;

// The window's Qt controls by their design names; the handlers reach them through the
// adapters of QtFace.h.
struct DesignControls {
    // Inputs
    QLineEdit* Edit1 = nullptr;  // Density
    QLineEdit* Edit2 = nullptr;  // # of Particles
    QLineEdit* Edit3 = nullptr;  // TimeToEquilibrium
    QLineEdit* Edit4 = nullptr;  // # of Time Intervals
    QLineEdit* Edit11 = nullptr; // Max. Velocity
    QLineEdit* Edit13 = nullptr; // Time Interval
    QLineEdit* Edit14 = nullptr; // Radius of Particles

    // Outputs, in the order of the result texts
    QLineEdit* Edit12 = nullptr; // Total Time
    QLineEdit* Edit5 = nullptr;  // Temperature
    QLineEdit* Edit6 = nullptr;  // Energy
    QLineEdit* Edit7 = nullptr;  // Pflux
    QLineEdit* Edit8 = nullptr;  // Pvirial
    QLineEdit* Edit9 = nullptr;  // R2(t-tm)
    QLineEdit* Edit10 = nullptr; // Z
    QLineEdit* Edit15 = nullptr; // P/nT-1
    QLineEdit* Edit16 = nullptr; // Virial/2T

    QPushButton* Button1 = nullptr;  // Initial Configuration
    QPushButton* Button2 = nullptr;  // Clear
    QPushButton* Button3 = nullptr;  // Exit
    QPushButton* Button4 = nullptr;  // Run
    QPushButton* Button5 = nullptr;  // Display P--T
    QPushButton* Button6 = nullptr;  // Clear Chart PT
    QPushButton* Button7 = nullptr;  // Show Movie
    QPushButton* Button8 = nullptr;  // Stop Movie
    QPushButton* Button9 = nullptr;  // Stop showing PT
    QPushButton* Button10 = nullptr; // Instruction

    QPlainTextEdit* Memo1 = nullptr;
    ParticleView* image1 = nullptr;
    PointSeries* Series1 = nullptr; // pressure against temperature
    PointSeries* Series2 = nullptr; // Kinetic
    PointSeries* Series3 = nullptr; // Potential
    // The sweep points' mechanical pressure on the P-T chart, hidden until asked for.
    PointSeries* MechanicalSeries = nullptr;
    QTimer* Timer1 = nullptr; // movie
    QTimer* Timer2 = nullptr; // sweep

    // The decimal separator of the user's locale, for reading and writing numbers.
    char DecimalSeparator = '.';
};
