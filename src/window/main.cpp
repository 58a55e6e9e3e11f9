#include "engine/Random.h"
#include "window/Form1.h"
#include "window/NoDisplayAdvice.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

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
    if (!DisplayAvailable()) {
        std::cerr << NoDisplayMessage();
        return 1;
    }
    SeedRandomFromClock();
    QApplication app(argc, argv);
    TForm1 form;
    form.show();
    return app.exec();
}
