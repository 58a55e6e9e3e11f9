// Runs the movie headless on its own 1 ms timer for many frames with the defaults and
// reports the process's memory and the frame rate as it goes.
// Usage: movie_soak [frames, default 100000] [--measurements] [--particles N] [--density X]
// --measurements opens the Measurements window first (it then samples every step and
// redraws at display rate); --particles and --density replace the default inputs.
#include "HeadlessWindow.h"
#include "engine/SimulationState.h"
#include "widgets/PointChart.h"
#include "window/Form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Resident memory of this process in kibibytes.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    long frames = 100000;
    bool measurements = false;
    QString particles, density;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--measurements") {
            measurements = true;
        } else if (arg == "--particles" && k + 1 < argc) {
            particles = argv[++k];
        } else if (arg == "--density" && k + 1 < argc) {
            density = argv[++k];
        } else {
            frames = std::atol(argv[k]);
        }
    }
    PictureFolder folder;
    static SimulationState State;
    State.Random.Seed(1);
    TForm1 form(State);
    int boxes = 0;
    form.SetBoxHook([&](bool, const QString& text, const QString&) {
        ++boxes;
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    });
    form.show();
    if (!particles.isEmpty()) {
        form.Ctl().Edit2->setText(particles);
    }
    if (!density.isEmpty()) {
        form.Ctl().Edit1->setText(density);
    }
    if (measurements) {
        form.ShowMeasurements();
    }
    form.RouteEvent(ControlId::Button10, &Handlers::Button10Click);
    form.RouteEvent(ControlId::Button1, &Handlers::Button1Click);
    State.InitialEnergy = 1e300; // a long movie drifts; keep the equilibrium check quiet
    QApplication::processEvents();
    const long startKiB = ResidentKiB();
    std::printf("frames  points/series  RSS KiB  frames/s (since last line)\n");
    std::printf("%6d  %13d  %7ld\n", 0, 0, startKiB);
    form.RouteEvent(ControlId::Button7, &Handlers::Button7Click);
    QElapsedTimer total, lap;
    total.start();
    lap.start();
    long lastFrames = 0;
    long warmKiB = -1, warmFrames = 0; // after the first tenth, once caches have grown
    const long report = frames / 10 > 0 ? frames / 10 : 1;
    while (State.MovieStepTotal / 10 < frames && boxes == 0) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const long done = State.MovieStepTotal / 10;
        if (done - lastFrames >= report) {
            std::printf("%6ld  %13d  %7ld  %.0f\n", done, form.Ctl().Series2->Count(),
                        ResidentKiB(), (done - lastFrames) / (lap.elapsed() / 1000.0));
            std::fflush(stdout);
            if (warmKiB < 0) {
                warmKiB = ResidentKiB();
                warmFrames = done;
            }
            lastFrames = done;
            lap.restart();
        }
    }
    form.RouteEvent(ControlId::Button8, &Handlers::Button8Click);
    const long done = State.MovieStepTotal / 10;
    const long endKiB = ResidentKiB();
    const double perPoint =
        done > warmFrames ? (endKiB - warmKiB) * 1024.0 / (2.0 * (done - warmFrames)) : 0;
    std::printf("%ld frames in %.1f s: %.0f frames/s; RSS %ld KiB at start, %ld KiB after the "
                "first tenth, %ld KiB at the end: %.1f bytes per chart point since the first "
                "tenth (two points per frame)\n",
                done, total.elapsed() / 1000.0, done / (total.elapsed() / 1000.0), startKiB,
                warmKiB, endKiB, perPoint);
    return boxes == 0 ? 0 : 1;
}
