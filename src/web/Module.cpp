#include "engine/Random.h"
#include "web/WebFace.h"

#include <emscripten.h>
#include <emscripten/bind.h>

#include "engine/SimulationState.h"
#include "engine/System.h"

#include <filesystem>
#include <memory>
#include <sys/stat.h>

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
    if (seed >= 0) {
        SeedRandom(static_cast<unsigned>(seed));
    } else {
        SeedRandomFromClock();
    }
    TheFace = std::make_unique<WebFace>(separator.empty() ? '.' : separator[0], Flush);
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
    } else if (what == "state" && State.ParticleCount > 0) {
        exports.SaveState();
    }
    return std::filesystem::exists(path, error) ? path : std::string();
}

// Load State from a file the page wrote into the module's file system.
std::string LoadState(const std::string& path) {
    TheFace->Commands().LoadState(path);
    return TheFace->TakeJournal();
}

// "Draw Particles to Scale" on or off.
std::string DrawToScale(bool on) {
    TheFace->Commands().DrawToScale(on);
    return TheFace->TakeJournal();
}

std::string TakeJournal() {
    return TheFace->TakeJournal();
}

// Microseconds per time step of the window's step (StepSystem) for `count` particles at
// `density`, velocity bound `vmax`, over `steps` steps after 100 to warm up: the
// benchmark beside the native one.
double StepMicroseconds(int count, double density, double vmax, int steps) {
    SeedRandom(1);
    SetUpSystem({count, density, 0.9, vmax, 0.002}, 592, 316);
    SimulationState& s = State;
    for (int k = 0; k < 100; ++k) {
        StepSystem(s.ParticleCount, s.KineticSum, s.PotentialSum);
    }
    const double start = emscripten_get_now();
    for (int k = 0; k < steps; ++k) {
        StepSystem(s.ParticleCount, s.KineticSum, s.PotentialSum);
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
}
