#pragma once

#include "design/ControlId.h"

// The design every face reads: the window's controls with their captions, first texts and
// places on the canvas, the keyboard order, the charts with their series, and the view. The
// Qt window builds itself from it, the browser page gets it through the module, the test
// face wires itself from it, and ljlab-run's defaults are its first texts. docs/design-names.md
// decodes the numbered names (Button4, Edit13, Label15 ...).

// A place on the design's canvas, in pixels.
struct DesignBox {
    int x, y, w, h;
};

// An edit field (inputs first, in the design's tab order; the outputs start as one space)
// and the label above it.
struct FieldDesign {
    ControlId id; // ControlId::Form1 for an output (it sends no event)
    const char* name;
    const char* caption;
    const char* text;
    DesignBox box;
    const char* labelName;
    DesignBox label; // where the label's text starts, and its width at the design's font
    bool Output() const { return id == ControlId::Form1; }
};
inline constexpr FieldDesign DesignFields[] = {
    {ControlId::Edit1, "Edit1", "Density", "0.05", {640, 59, 100, 24}, "Label2", {670, 39, 45, 16}},
    {ControlId::Edit2,
     "Edit2",
     "# of Particles",
     "50",
     {640, 108, 100, 24},
     "Label3",
     {650, 89, 77, 16}},
    {ControlId::Edit14,
     "Edit14",
     "Radius of Particles",
     "0.9",
     {640, 158, 100, 24},
     "Label17",
     {640, 138, 112, 16}},
    {ControlId::Edit13,
     "Edit13",
     "Time Interval",
     "0.002",
     {640, 207, 100, 24},
     "Label15",
     {650, 187, 77, 16}},
    {ControlId::Edit4,
     "Edit4",
     "# of Time Intervals",
     "10",
     {640, 256, 100, 24},
     "Label4",
     {640, 236, 109, 16}},
    {ControlId::Edit11,
     "Edit11",
     "Max. Velocity",
     "5",
     {640, 305, 100, 24},
     "Label5",
     {650, 286, 79, 16}},
    {ControlId::Edit3,
     "Edit3",
     "TimeToEquilibrium",
     "500",
     {768, 482, 110, 24},
     "Label14",
     {768, 463, 114, 16}},
    {ControlId::Form1,
     "Edit12",
     "Total Time",
     " ",
     {768, 59, 110, 24},
     "Label6",
     {788, 39, 65, 16}},
    {ControlId::Form1,
     "Edit5",
     "Temperature",
     " ",
     {768, 108, 110, 24},
     "Label7",
     {788, 89, 78, 16}},
    {ControlId::Form1, "Edit6", "Energy", " ", {768, 158, 110, 24}, "Label8", {798, 138, 43, 16}},
    {ControlId::Form1, "Edit7", "Pflux", " ", {768, 207, 110, 24}, "Label9", {807, 187, 28, 16}},
    {ControlId::Form1, "Edit8", "Pvirial", " ", {768, 256, 110, 24}, "Label10", {807, 236, 37, 16}},
    {ControlId::Form1,
     "Edit9",
     "R2(t-tm)",
     " ",
     {768, 305, 110, 24},
     "Label11",
     {798, 286, 46, 16}},
    {ControlId::Form1, "Edit10", "Z", " ", {768, 354, 110, 24}, "Label12", {817, 335, 8, 16}},
    {ControlId::Form1, "Edit15", "P/nT-1", " ", {768, 404, 50, 24}, "Label18", {768, 384, 42, 16}},
    {ControlId::Form1,
     "Edit16",
     "Virial/2T",
     " ",
     {827, 404, 51, 24},
     "Label19",
     {827, 384, 52, 16}},
};

// A button, in the design's tab order of the buttons.
struct ButtonDesign {
    ControlId id;
    const char* name;
    const char* caption;
    DesignBox box;
};
inline constexpr ButtonDesign DesignButtons[] = {
    {ControlId::Button10, "Button10", "Instruction", {30, 345, 80, 30}},
    {ControlId::Button1, "Button1", "Initial Configuration", {118, 345, 129, 30}},
    {ControlId::Button2, "Button2", "Clear", {256, 345, 82, 30}},
    {ControlId::Button4, "Button4", "Run", {345, 345, 82, 30}},
    {ControlId::Button7, "Button7", "Show Movie", {433, 345, 93, 30}},
    {ControlId::Button8, "Button8", "Stop Movie", {532, 345, 92, 30}},
    {ControlId::Button3, "Button3", "Exit", {650, 345, 92, 30}},
    {ControlId::Button5, "Button5", "Display P--T", {778, 542, 92, 30}},
    {ControlId::Button9, "Button9", "Stop showing PT", {768, 581, 110, 31}},
    {ControlId::Button6, "Button6", "Clear Chart PT", {778, 620, 92, 31}},
};

// The labels that head the columns.
struct HeadingDesign {
    const char* name;
    const char* caption;
    DesignBox box;
};
inline constexpr HeadingDesign DesignHeadings[] = {
    {"Label1", "INPUT", {670, 10, 41, 16}},
    {"Label13", "OUTPUT", {788, 10, 57, 16}},
    {"Label16", "INPUT", {798, 443, 41, 16}},
};

// The form, its canvas, the particle view (its size fixes the box of a new configuration),
// and the instruction panel over the view's left part.
inline constexpr const char* FormTitle = "Form1";
inline constexpr DesignBox FormBox = {246, 196, 742, 577};
inline constexpr int CanvasWidth = 882;
inline constexpr int CanvasHeight = 652;
inline constexpr DesignBox ViewBox = {30, 20, 592, 316};
inline constexpr DesignBox MemoBox = {30, 20, 316, 316};

// A chart's point series: its name, legend title (and a shorter legend label where the
// full one does not fit), colour, marker and size across in pixels.
enum class Marker { Circle, Square };
struct SeriesDesign {
    const char* name;
    const char* title;
    const char* legend;
    unsigned rgb;
    Marker marker;
    int size;
    bool ownLegendEntry;  // an entry even where the chart has no legend of its own
    bool entryWithOthers; // an entry only while another series' own entry shows
    bool shown;           // at start
};
struct ChartDesign {
    const char* name;
    const char* title;
    const char* xTitle;
    const char* yTitle;
    DesignBox box;
    bool legend;
    SeriesDesign series[2];
};
inline constexpr ChartDesign DesignCharts[] = {
    {"Chart2",
     "Energy Evolution",
     "Evolution Time",
     "Kinetic Energy",
     {30, 404, 326, 248},
     true,
     {{"Series2", "Kinetic", "Kinetic", 0xff0000, Marker::Circle, 5, false, false, true},
      {"Series3", "Potential", "Potential", 0x008000, Marker::Square, 3, false, false, true}}},
    // Three entries must fit 376 pixels: short legend labels, the full names in the data.
    {"Chart1",
     "Pressure Vs Temperature",
     "temperature",
     "pressure",
     {364, 404, 376, 247},
     false,
     {{"Series1", "(Pflux + Pvirial)/2", "(Pflux+Pvirial)/2", 0xff0000, Marker::Circle, 7, false,
       true, true},
      {"MechanicalSeries", "pressure P", "pressure P", 0x009600, Marker::Square, 7, true, false,
       false}}},
};

// The keyboard order of the design (a chart stands for the box that holds it).
inline constexpr const char* DesignTabOrder[] = {
    "Edit1",  "Edit2",    "Edit4",   "Edit5",   "Edit6",   "Edit7",   "Edit8",   "Edit9",
    "Edit10", "Button1",  "Button2", "Edit11",  "Button3", "Button4", "Button5", "Edit12",
    "Chart1", "Button6",  "Chart2",  "Button7", "Button8", "Button9", "Edit3",   "Edit13",
    "Edit14", "Button10", "Memo1",   "Edit15",  "Edit16",
};

// The caption of a button.
constexpr const char* DesignCaption(ControlId id) {
    for (const ButtonDesign& b : DesignButtons) {
        if (b.id == id) {
            return b.caption;
        }
    }
    return "";
}

// The first text of an input field: the default of every face.
constexpr const char* DesignText(ControlId id) {
    for (const FieldDesign& f : DesignFields) {
        if (f.id == id && !f.Output()) {
            return f.text;
        }
    }
    return "";
}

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
