/*
 * Makes the text of the exports and saves it, pictures included, reaching fields, questions and
 * error boxes through the controls' interfaces. The save methods differ in the suggested name, the
 * suffix rule and the source of the bytes, and go through SaveAs, which keeps the folder for the
 * next question. ResultsText lines up the fields with the last run's figures, and the ideal-gas
 * functions choose a density and its label. LoadState runs the other way, handing a chosen path to
 * the handlers.
 */
#include "control/Exports.h"

#include "control/Handlers.h"
#include "engine/SimulationState.h"
#include "formats/OutputFile.h"
#include "formats/StateText.h"
#include "measure/FullPrecision.h"
#include "measure/NumberFormat.h"
#include "measure/NumberParse.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

// The last part of a path ("" for a path ending in '/').
std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name's suffix after its last dot ("" for none).
std::string Suffix(const std::string& path) {
    // Cutting the folders off first keeps a dot in a folder's name from counting: "v1.2/plot" has
    // no suffix.
    const std::string name = FileName(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// An answer that names no file: empty, a folder, or a bare suffix such as ".csv".
bool NamesNoFile(const std::string& path) {
    std::error_code error;
    const std::string name = FileName(path);
    // With the error code given, is_directory answers false for a path it cannot examine instead
    // of throwing. A last dot at position 0 means nothing stands before the suffix: ".csv" is
    // refused, "a.csv" is not.
    return path.empty() || std::filesystem::is_directory(path, error) || name.empty() ||
           name.find_last_of('.') == 0;
}

std::string Lower(std::string text) {
    // tolower takes only unsigned char values and EOF, so the bytes of UTF-8 text, negative where
    // char is signed, are passed as unsigned.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string line;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        line += (k > 0 ? "\t" : "") + parts[k];
    }
    return line + "\n";
}

} // namespace

// Each run of other characters becomes one dash, and a dash at either end is dropped: "Energy
// (E/N)" goes through "energy-e-n-" to "energy-e-n". A title with no ASCII letter or digit gives
// an empty name.
std::string Exports::SuggestedName(const std::string& title) {
    std::string name;
    for (const char c : Lower(title)) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (kept) {
            name += c;
        } else if (name.empty() || name.back() != '-') {
            name += '-';
        }
    }
    if (!name.empty() && name.front() == '-') {
        name.erase(0, 1);
    }
    if (!name.empty() && name.back() == '-') {
        name.pop_back();
    }
    return name;
}

std::string Exports::WithSuffix(const std::string& path, const std::string& suffix) {
    // The length is compared first, because for a path shorter than the suffix the subtraction
    // would wrap and substr would throw.
    const bool has = path.size() >= suffix.size() &&
                     Lower(path.substr(path.size() - suffix.size())) == Lower(suffix);
    return has ? path : path + suffix;
}

std::string Exports::WithDefaultSuffix(const std::string& path, const std::string& suffix) {
    // "table.txt" keeps its name here, where WithSuffix would make it "table.txt.csv".
    return Suffix(path).empty() ? path + suffix : path;
}

std::string Exports::ResultsText() const {
    std::vector<std::string> captions, values;
    for (const TextField* field : c_.Inputs()) {
        captions.push_back(field->Caption());
        values.push_back(field->Text());
    }
    // Paired by position, so Outputs must list the fields in the order of ResultValues and no more
    // than nine of them.
    const std::array<double, 9> results = ResultValues(handlers_.LastResults());
    const auto outputs = c_.Outputs();
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        captions.push_back(outputs[k]->Caption());
        values.push_back(outputs[k]->Text().empty()
                             ? std::string()
                             : FullPrecision(results[k], c_.DecimalSeparator));
    }
    AddRunFigures(captions, values);
    return Join(captions) + Join(values);
}

void Exports::AddRunFigures(std::vector<std::string>& captions,
                            std::vector<std::string>& values) const {
    const LabRow& run = handlers_.LastRun();
    // An empty Edit12 blanks the figures even while the last run is still held.
    const bool any = run.hasResults && !c_.Edit12->Text().empty();
    const MechanicalPressure& p = run.results.Mechanical;
    const double N = run.inputs[1];
    const std::pair<const char*, double> figures[] = {
        {"Pressure", p.Pressure},
        {"Pressure standard error", p.StandardError},
        {"Actual density", p.Density},
        {"Compressibility factor P/(nT)", p.CompressibilityFactor},
        {"Velocity bound", run.velocityBound},
        {"E per particle", run.meanEnergy / N},
        {"E0 per particle", run.initialEnergy / N}};
    for (const auto& [caption, value] : figures) {
        captions.emplace_back(caption);
        // The caption is added in either case and a missing figure leaves an empty cell, so both
        // lines keep the same number of columns.
        values.push_back(any && !std::isnan(value) ? FullPrecision(value, c_.DecimalSeparator)
                                                   : std::string());
    }
    captions.emplace_back("Pressure error standing");
    values.emplace_back(any ? StandingWord(p.Standing) : "");
}

bool Exports::SaveAs(
    const std::string& caption, const std::string& suggested, const std::string& filters,
    const std::function<std::string(std::string& path, const std::string& filter)>& content) {
    std::string filter = filters.substr(0, filters.find(";;"));
    const std::string start =
        (folder_.empty() ? c_.Form1->FirstSaveFolder() : folder_) + "/" + suggested;
    std::string path = c_.Form1->AskSaveFileName(caption, start, filters, filter);
    // A question accepted without a name gives its folder (or a bare suffix): nothing to write.
    if (NamesNoFile(path)) {
        return false;
    }
    try {
        // Comes after the check on the name, since completing an empty answer would turn it into a
        // file called ".csv".
        const std::string bytes = content(path, filter);
        WriteFileAtomically(path, bytes);
    } catch (const OutputFileError& error) {
        c_.Form1->ShowError(error.what(), std::string());
        return false;
    }
    // Made absolute because a bare "run.csv" has no parent folder, and an empty folder_ would
    // bring back the first save folder.
    folder_ = std::filesystem::absolute(path).parent_path().string();
    return true;
}

void Exports::SaveImage(const std::string& name,
                        const std::function<std::string(bool svg)>& picture) {
    SaveAs("Save Image", name + ".png", ImageFilters,
           [&picture](std::string& path, const std::string& filter) {
               const std::string suffix = Lower(Suffix(path));
               // The name's suffix wins over the chosen type, which decides only for a name with
               // neither: "plot.jpg" with the SVG type becomes "plot.jpg.svg".
               const bool svg = suffix == "svg" ||
                                (suffix != "png" && Lower(filter).find("svg") != std::string::npos);
               path = WithSuffix(path, svg ? ".svg" : ".png");
               return picture(svg);
           });
}

void Exports::SaveData(const std::string& name, const std::function<std::string()>& csv) {
    SaveAs("Save Data", name + ".csv", CsvFilter, [&csv](std::string& path, const std::string&) {
        path = WithDefaultSuffix(path, ".csv");
        return csv();
    });
}

void Exports::SaveState() {
    SaveAs("Save State", "ljlab.state", StateFilter, [this](std::string& path, const std::string&) {
        path = WithDefaultSuffix(path, ".state");
        return StateFileText(handlers_.Simulation(), "ljlab " LJLAB_VERSION);
    });
}

void Exports::SaveLabRecord() {
    SaveAs("Save Lab Record", "lab-record.csv", CsvFilter,
           [this](std::string& path, const std::string&) {
               path = WithDefaultSuffix(path, ".csv");
               return handlers_.Record().Csv();
           });
}

void Exports::LoadState() {
    const std::string path =
        c_.Form1->AskOpenFileName("Load State", std::string(StateFilter) + ";;All files (*)");
    if (!path.empty()) {
        handlers_.LoadState(path);
    }
}

double Exports::IdealGasDensity() const {
    double density = handlers_.PointsDensity();
    const SimulationState& s = handlers_.Simulation();
    // Used only while the chart's points give no density. 100 particles in a 50 by 40 box give 100
    // / 2000 = 0.05; the tests on the box sides prevent a division by zero.
    if (std::isnan(density) && s.ParticleCount > 0 && s.BoxWidth > 0 && s.BoxHeight > 0) {
        density = static_cast<double>(s.ParticleCount) / (double(s.BoxWidth) * s.BoxHeight);
    }
    if (std::isnan(density)) {
        // The last source: text that is not a number leaves the density not-a-number, which
        // IdealGasLabel shows as plain "nT".
        density = ParseDecimalNumber(c_.Edit1->Text(), c_.DecimalSeparator)
                      .value_or(std::numeric_limits<double>::quiet_NaN());
    }
    return density;
}

std::string Exports::IdealGasLabel(double density) const {
    return std::isnan(density) ? "nT" : "nT, n = " + FormatGeneral4(density, c_.DecimalSeparator);
}
