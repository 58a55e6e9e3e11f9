#pragma once

#include "control/Face.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

// A face's controls by their design names, whatever their types: the handlers' view of them
// (`Controls`), the Qt widgets, a test's plain values. docs/design-names.md decodes the names.
template <class Form, class Field, class Button, class Memo, class Canvas, class PointSeries,
          class Timer>
struct ControlSet {
    Form* Form1 = nullptr;

    // Inputs
    Field* Edit1 = nullptr;  // Density
    Field* Edit2 = nullptr;  // # of Particles
    Field* Edit3 = nullptr;  // TimeToEquilibrium
    Field* Edit4 = nullptr;  // # of Time Intervals
    Field* Edit11 = nullptr; // Max. Velocity
    Field* Edit13 = nullptr; // Time Interval
    Field* Edit14 = nullptr; // Radius of Particles

    // Outputs, in the order of the result texts
    Field* Edit12 = nullptr; // Total Time
    Field* Edit5 = nullptr;  // Temperature
    Field* Edit6 = nullptr;  // Energy
    Field* Edit7 = nullptr;  // Pflux
    Field* Edit8 = nullptr;  // Pvirial
    Field* Edit9 = nullptr;  // R2(t-tm)
    Field* Edit10 = nullptr; // Z
    Field* Edit15 = nullptr; // P/nT-1
    Field* Edit16 = nullptr; // Virial/2T

    Button* Button1 = nullptr;  // Initial Configuration
    Button* Button2 = nullptr;  // Clear
    Button* Button3 = nullptr;  // Exit
    Button* Button4 = nullptr;  // Run
    Button* Button5 = nullptr;  // Display P--T
    Button* Button6 = nullptr;  // Clear Chart PT
    Button* Button7 = nullptr;  // Show Movie
    Button* Button8 = nullptr;  // Stop Movie
    Button* Button9 = nullptr;  // Stop showing PT
    Button* Button10 = nullptr; // Instruction

    Memo* Memo1 = nullptr;
    Canvas* image1 = nullptr;
    PointSeries* Series1 = nullptr; // pressure against temperature
    PointSeries* Series2 = nullptr; // Kinetic
    PointSeries* Series3 = nullptr; // Potential
    // The sweep points' mechanical pressure on the P-T chart, hidden until asked for.
    PointSeries* MechanicalSeries = nullptr;
    Timer* Timer1 = nullptr; // movie
    Timer* Timer2 = nullptr; // sweep

    // The decimal separator of the user's locale, for reading and writing numbers.
    char DecimalSeparator = '.';

    // The fields in the order of the result texts.
    auto Outputs() const {
        return std::array{Edit12, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit15, Edit16};
    }
    // The inputs in their order on the screen, TimeToEquilibrium last.
    auto Inputs() const { return std::array{Edit1, Edit2, Edit14, Edit13, Edit11, Edit4, Edit3}; }

    // The slot of a field or button by its design name, so that a face wires its controls
    // from the design table in a loop (a name the design does not have is a fault).
    Field*& FieldNamed(std::string_view name) { return this->*Slot(FieldSlots(), name); }
    Button*& ButtonNamed(std::string_view name) { return this->*Slot(ButtonSlots(), name); }
    Field* FieldNamed(std::string_view name) const { return this->*Slot(FieldSlots(), name); }
    Button* ButtonNamed(std::string_view name) const { return this->*Slot(ButtonSlots(), name); }

  private:
    template <class Member> struct Named {
        std::string_view name;
        Member member;
    };
    using FieldMember = Field* ControlSet::*;
    using ButtonMember = Button* ControlSet::*;
    static constexpr std::array<Named<FieldMember>, 16> FieldSlots() {
        return {{{"Edit1", &ControlSet::Edit1},
                 {"Edit2", &ControlSet::Edit2},
                 {"Edit3", &ControlSet::Edit3},
                 {"Edit4", &ControlSet::Edit4},
                 {"Edit11", &ControlSet::Edit11},
                 {"Edit13", &ControlSet::Edit13},
                 {"Edit14", &ControlSet::Edit14},
                 {"Edit12", &ControlSet::Edit12},
                 {"Edit5", &ControlSet::Edit5},
                 {"Edit6", &ControlSet::Edit6},
                 {"Edit7", &ControlSet::Edit7},
                 {"Edit8", &ControlSet::Edit8},
                 {"Edit9", &ControlSet::Edit9},
                 {"Edit10", &ControlSet::Edit10},
                 {"Edit15", &ControlSet::Edit15},
                 {"Edit16", &ControlSet::Edit16}}};
    }
    static constexpr std::array<Named<ButtonMember>, 10> ButtonSlots() {
        return {{{"Button1", &ControlSet::Button1},
                 {"Button2", &ControlSet::Button2},
                 {"Button3", &ControlSet::Button3},
                 {"Button4", &ControlSet::Button4},
                 {"Button5", &ControlSet::Button5},
                 {"Button6", &ControlSet::Button6},
                 {"Button7", &ControlSet::Button7},
                 {"Button8", &ControlSet::Button8},
                 {"Button9", &ControlSet::Button9},
                 {"Button10", &ControlSet::Button10}}};
    }
    template <class Table> static auto Slot(const Table& table, std::string_view name) {
        for (const auto& s : table) {
            if (s.name == name) {
                return s.member;
            }
        }
        throw std::logic_error("no control named " + std::string(name));
    }
};

// What the handlers read and set.
using Controls = ControlSet<Face, TextField, PushButton, Panel, ParticleCanvas, Series, Ticker>;

// The design's tick intervals: the movie as fast as the face allows, the sweep a point at a
// time.
inline constexpr int MovieTickMilliseconds = 1;
inline constexpr int SweepTickMilliseconds = 10;
