#include "engine/SimulationState.h"
#include "lab/SystemSeed.h"
#include "window/CommandLine.h"
#include "window/Form1.h"
#include "window/Language.h"
#include "window/NoDisplayAdvice.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Qt aborts without a display; say so plainly instead.
bool DisplayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[]) {
    // --help needs no display.
    const std::vector<std::string> arguments(argv, argv + argc);
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
        std::cout << WindowUsage();
        return 0;
    }
    if (!DisplayAvailable()) {
        std::cerr << NoDisplayMessage();
        return 1;
    }
    QApplication app(argc, argv);
    // Qt has taken its own options out of argv: the rest is ours.
    const WindowOptions options = ParseWindowOptions(std::vector<std::string>(argv, argv + argc));
    if (!options.error.empty()) {
        std::cerr << "ljlab: " << options.error << "\n";
        return 2;
    }
    // The language before the first control is made (captions are read once).
    const QString language = StartLanguage(options.language);
    if (!UseLanguage(language)) {
        std::cerr << "ljlab: no catalogue for the language '" << language.toStdString()
                  << "'; the window speaks English\n";
    }
    // The window's one system, for as long as the program runs.
    static SimulationState state;
    SeedOrClock(state.Random, options.seed);
    TForm1 form(state);
    form.show();
    return app.exec();
}
