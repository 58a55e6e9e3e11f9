#pragma once

#include "control/Controls.h"

#include <functional>
#include <string>
#include <vector>

class Handlers;

// What the exports write and how a file is saved. Every byte of a table, a state or a
// record is made here; the face only asks for a file's name, draws pictures and fills the
// clipboard. Nothing is written unless the user asks; a file is written whole or not at
// all, and a failure is shown in an error box naming the file.
class Exports {
  public:
    Exports(const Controls& controls, Handlers& handlers) : c_(controls), handlers_(handlers) {}

    // Two tab-separated lines: the captions of the seven inputs, the nine outputs and the
    // run's further figures (mechanical pressure, its error, actual density, P/(nT),
    // velocity bound, E and E0 per particle), and their values (the inputs as typed, the
    // rest at full precision; empty before a run).
    std::string ResultsText() const;

    // Asks for a file name (`suggested` in the last folder saved to), then writes what
    // `content` makes of it (given the name, which it may complete, and the chosen filter).
    // Returns false when cancelled or failed (the error box shown).
    bool
    SaveAs(const std::string& caption, const std::string& suggested, const std::string& filters,
           const std::function<std::string(std::string& path, const std::string& filter)>& content);
    // A picture as PNG or SVG, by the name's suffix or else the chosen type; `picture` draws
    // it (true: SVG).
    void SaveImage(const std::string& name, const std::function<std::string(bool svg)>& picture);
    // A chart's points, `csv` its table.
    void SaveData(const std::string& name, const std::function<std::string()>& csv);
    void SaveState();
    void SaveLabRecord();
    // Load State…: asks for a state file and hands it to the handlers.
    void LoadState();

    // The density of the P-T chart's ideal-gas line: the points' own; before there are
    // points the present configuration's, then the one typed (not-a-number when none).
    double IdealGasDensity() const;
    // The ideal-gas line's legend label for that density ("nT, n = 0.05").
    std::string IdealGasLabel(double density) const;

    // The file name offered for a chart's image or data: its title in lower case with
    // dashes ("energy-evolution").
    static std::string SuggestedName(const std::string& title);
    // The path with `suffix` appended unless it already ends in it (any case).
    static std::string WithSuffix(const std::string& path, const std::string& suffix);
    // The path with `suffix` appended only when the name has none of its own.
    static std::string WithDefaultSuffix(const std::string& path, const std::string& suffix);

  private:
    // The run's figures beyond the nine outputs, for Copy Results.
    void AddRunFigures(std::vector<std::string>& captions, std::vector<std::string>& values) const;

    const Controls& c_;
    Handlers& handlers_;
    std::string folder_; // where the last file was saved, offered next time
};

// The file types the save questions offer.
inline constexpr const char* ImageFilters = "PNG image (*.png);;SVG image (*.svg)";
inline constexpr const char* CsvFilter = "CSV table (*.csv)";
inline constexpr const char* StateFilter = "ljlab state file (*.state)";
