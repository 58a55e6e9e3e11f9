#include "engine/Random.h"
#include "web/WebFace.h"

#include <emscripten.h>
#include <emscripten/bind.h>

#include <memory>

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

} // namespace

EMSCRIPTEN_BINDINGS(ljlab) {
    emscripten::function("start", &Start);
    emscripten::function("click", &Click);
    emscripten::function("type", &Type);
    emscripten::function("tick", &Tick);
    emscripten::function("boxClosed", &BoxClosed);
    emscripten::function("resultsText", &ResultsText);
}
