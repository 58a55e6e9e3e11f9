#pragma once

#include "design/ControlId.h"

// The design's texts that every face shows: each field's caption and first text (the
// outputs start as one space), each button's caption, in the design's tab order.
struct FieldText {
    ControlId id; // ControlId::Form1 for an output (it sends no event)
    const char* name;
    const char* caption;
    const char* text;
};
inline constexpr FieldText DesignFields[] = {
    {ControlId::Edit1, "Edit1", "Density", "0.05"},
    {ControlId::Edit2, "Edit2", "# of Particles", "50"},
    {ControlId::Edit14, "Edit14", "Radius of Particles", "0.9"},
    {ControlId::Edit13, "Edit13", "Time Interval", "0.002"},
    {ControlId::Edit4, "Edit4", "# of Time Intervals", "10"},
    {ControlId::Edit11, "Edit11", "Max. Velocity", "5"},
    {ControlId::Edit3, "Edit3", "TimeToEquilibrium", "500"},
    {ControlId::Form1, "Edit12", "Total Time", " "},
    {ControlId::Form1, "Edit5", "Temperature", " "},
    {ControlId::Form1, "Edit6", "Energy", " "},
    {ControlId::Form1, "Edit7", "Pflux", " "},
    {ControlId::Form1, "Edit8", "Pvirial", " "},
    {ControlId::Form1, "Edit9", "R2(t-tm)", " "},
    {ControlId::Form1, "Edit10", "Z", " "},
    {ControlId::Form1, "Edit15", "P/nT-1", " "},
    {ControlId::Form1, "Edit16", "Virial/2T", " "},
};

struct ButtonText {
    ControlId id;
    const char* name;
    const char* caption;
};
inline constexpr ButtonText DesignButtons[] = {
    {ControlId::Button10, "Button10", "Instruction"},
    {ControlId::Button1, "Button1", "Initial Configuration"},
    {ControlId::Button2, "Button2", "Clear"},
    {ControlId::Button4, "Button4", "Run"},
    {ControlId::Button7, "Button7", "Show Movie"},
    {ControlId::Button8, "Button8", "Stop Movie"},
    {ControlId::Button3, "Button3", "Exit"},
    {ControlId::Button5, "Button5", "Display P--T"},
    {ControlId::Button9, "Button9", "Stop showing PT"},
    {ControlId::Button6, "Button6", "Clear Chart PT"},
};

// The seventeen lines of the instruction text.
inline constexpr const char* InstructionText[] = {
    "1. Please click the \"instruction\" button again to make ",
    "the instruction window vanish after you read through ",
    "the instructions.",
    "2. Please click the \"Initial Configuration\" Button first ",
    "after you give all the input parameters. You may also ",
    "use the numbers originally appeared in the input ",
    "windows. ",
    "3. For the Range of the parameters please read the ",
    "readmefile,\"readme4Kolt\". ",
    "4. Want to see the continuous motion?",
    "Click the \"Show Movie\" button.",
    "5. If you  want to see the result of Pressure changing ",
    "with Temperature, click the \"Display P--T\" button.",
    "6. Click The \"Clear\" button before you initialize the ",
    "program  again.",
    "7. If you want to get out of this program, please click",
    "the \"Exit\" Button.",
};
