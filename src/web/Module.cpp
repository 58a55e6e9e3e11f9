#include "web/WebFace.h"

#include <emscripten.h>
#include <emscripten/bind.h>

#include "design/DesignTable.h"
#include "engine/SimulationState.h"
#include "engine/System.h"
#include "formats/ChartData.h"
#include "lab/SystemSeed.h"
#include "plot/AxisTicks.h"
#include "plot/ChartRules.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

// The lab as the page's worker calls it: one face, its events by control name, the journal
// of what changed handed back after each.

namespace {

std::unique_ptr<WebFace> TheFace;

// Hands the journal to the page at once (from inside a long command).
EM_JS(void, PostJournal, (const char* json), { postJournal(UTF8ToString(json)); });

void Flush() {
    if (TheFace && !TheFace->Log().Empty()) {
        PostJournal(TheFace->TakeJournal().c_str());
    }
}

// Starts the lab: a seed of -1 takes one from the clock; `separator` is the language's
// decimal separator.
std::string Start(int seed, const std::string& separator) {
    ::umask(022); // the module's file system starts with a mask of 0777: files it writes unreadable
    TheFace = std::make_unique<WebFace>(separator.empty() ? '.' : separator[0], Flush);
    SeedOrClock(TheFace->Simulation().Random,
                seed >= 0 ? std::optional<std::uint64_t>(seed) : std::nullopt);
    TheFace->Start();
    return TheFace->TakeJournal();
}

std::string Click(const std::string& name) {
    TheFace->Click(name);
    return TheFace->TakeJournal();
}

std::string Type(const std::string& name, const std::string& text) {
    TheFace->Type(name, text);
    return TheFace->TakeJournal();
}

std::string Tick(const std::string& name) {
    TheFace->Tick(name);
    return TheFace->TakeJournal();
}

std::string BoxClosed() {
    TheFace->BoxClosed();
    return TheFace->TakeJournal();
}

std::string ResultsText() {
    return Exports(TheFace->Handles(), TheFace->Commands()).ResultsText();
}

// Saves the lab record ("record") or the state ("state") into the download folder; the
// file's path, or nothing when there was nothing to save or saving failed (the box is in
// the journal).
std::string Save(const std::string& what) {
    std::error_code error;
    std::filesystem::create_directories("/downloads", error);
    Exports exports(TheFace->Handles(), TheFace->Commands());
    const std::string path =
        what == "record" ? "/downloads/lab-record.csv" : "/downloads/ljlab.state";
    std::filesystem::remove(path, error);
    if (what == "record" && !TheFace->Commands().Record().Rows().empty()) {
        exports.SaveLabRecord();
    } else if (what == "state" && TheFace->Simulation().ParticleCount > 0) {
        exports.SaveState();
    }
    return std::filesystem::exists(path, error) ? path : std::string();
}

// Load State from a file the page wrote into the module's file system; the messages name
// the file the student chose, `name`.
std::string LoadState(const std::string& path, const std::string& name) {
    TheFace->Commands().LoadState(path, name);
    return TheFace->TakeJournal();
}

// "Draw Particles to Scale" on or off.
std::string DrawToScale(bool on) {
    TheFace->Commands().DrawToScale(on);
    return TheFace->TakeJournal();
}

// The Measurements panel's Equilibrate, its two fields as the student typed them.
std::string Equilibrate(const std::string& temperature, const std::string& steps) {
    TheFace->Equilibrate(temperature, steps);
    return TheFace->TakeJournal();
}

std::string SetSampling(bool on) {
    TheFace->SetSampling(on);
    return TheFace->TakeJournal();
}

std::string Measurements() {
    return TheFace->Measurements();
}

std::string ShowSeries(const std::string& name, bool shown) {
    TheFace->ShowSeries(name, shown);
    return TheFace->TakeJournal();
}

// The page's helpers, the same as the window's: a chart's ticks along an axis `length`
// pixels long, with the window's rules for labels that fit (`labelWidth` measures a label
// as the page draws it) and for axes that begin at 0; and a chart's data file.
emscripten::val Ticks(double low, double high, int maxTicks, const std::string& separator,
                      double length, bool horizontal, double lineHeight, bool startAtZero,
                      emscripten::val labelWidth) {
    const auto asValue = [](const AxisTicks& t) {
        emscripten::val v = emscripten::val::object();
        v.set("low", t.low);
        v.set("high", t.high);
        v.set("step", t.step);
        v.set("values", emscripten::val::array(t.values));
        v.set("labels", emscripten::val::array(t.labels));
        return v;
    };
    const LabelWidth width = [&](const std::string& label) {
        return labelWidth(label).as<double>();
    };
    AxisTicks ticks = ChooseTicks(
        low, high, maxTicks, separator.empty() ? '.' : separator[0],
        [&](const AxisTicks& t) { return LabelsFit(t, length, horizontal, lineHeight, width); });
    if (startAtZero) {
        StartAtZero(ticks, low);
    }
    return asValue(ticks);
}

// `series`: [{name, xs, ys}] in the chart's order, the visible ones.
std::string ChartData(emscripten::val series) {
    std::vector<ChartSeriesData> data;
    const auto length = series["length"].as<unsigned>();
    for (unsigned k = 0; k < length; ++k) {
        const emscripten::val s = series[k];
        ChartSeriesData& d = data.emplace_back();
        d.name = s["name"].as<std::string>();
        d.dropped = s["dropped"].isNumber() ? s["dropped"].as<long>() : 0;
        const auto xs = emscripten::vecFromJSArray<double>(s["xs"]);
        const auto ys = emscripten::vecFromJSArray<double>(s["ys"]);
        for (std::size_t p = 0; p < xs.size() && p < ys.size(); ++p) {
            d.points.emplace_back(xs[p], ys[p]);
        }
    }
    return ChartCsv(data);
}

// The lab record as CSV (Copy Lab Record).
std::string RecordText() {
    return TheFace->Commands().Record().Csv();
}

// The file name a chart's picture or data is offered under ("energy-evolution").
std::string SuggestedName(const std::string& title) {
    return Exports::SuggestedName(title);
}

std::string TakeJournal() {
    return TheFace->TakeJournal();
}

// Microseconds per time step of the window's step (StepSystem) for `count` particles at
// `density`, velocity bound `vmax`, over `steps` steps after 100 to warm up: the
// benchmark beside the native one.
double StepMicroseconds(int count, double density, double vmax, int steps) {
    // A system of its own: the lab's stays as it is.
    static SimulationState s;
    s = SimulationState{};
    s.Random.Seed(1);
    SetUpSystem(s, {count, density, 0.9, vmax, 0.002}, ViewBox.w, ViewBox.h);
    for (int k = 0; k < 100; ++k) {
        StepSystem(s, s.ParticleCount, s.KineticSum, s.PotentialSum);
    }
    const double start = emscripten_get_now();
    for (int k = 0; k < steps; ++k) {
        StepSystem(s, s.ParticleCount, s.KineticSum, s.PotentialSum);
    }
    return (emscripten_get_now() - start) * 1000.0 / steps;
}

} // namespace

EMSCRIPTEN_BINDINGS(ljlab) {
    emscripten::function("start", &Start);
    emscripten::function("click", &Click);
    emscripten::function("type", &Type);
    emscripten::function("tick", &Tick);
    emscripten::function("boxClosed", &BoxClosed);
    emscripten::function("resultsText", &ResultsText);
    emscripten::function("save", &Save);
    emscripten::function("loadState", &LoadState);
    emscripten::function("journal", &TakeJournal);
    emscripten::function("toScale", &DrawToScale);
    emscripten::function("stepMicroseconds", &StepMicroseconds);
    emscripten::function("setSampling", &SetSampling);
    emscripten::function("equilibrate", &Equilibrate);
    emscripten::function("measurements", &Measurements);
    emscripten::function("showSeries", &ShowSeries);
    emscripten::function("ticks", &Ticks);
    emscripten::function("chartData", &ChartData);
    emscripten::function("suggestedName", &SuggestedName);
    emscripten::function("recordText", &RecordText);
}
