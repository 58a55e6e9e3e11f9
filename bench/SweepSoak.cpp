// Runs the window's pressure-temperature sweep headless, as a student would with the
// readme's second experiment (density 0.3, 100 particles, Max. Velocity 8,
// TimeToEquilibrium 1000), for a while; every "not in equilibrium" stop is answered by a
// new Initial Configuration and Display P--T, as the message asks. Prints the points made,
// the stops and the temperature and E0 of each stop.
// Usage: sweep_soak [seconds, default 60]
#include "HeadlessWindow.h"
#include "engine/SimulationState.h"
#include "widgets/PointChart.h"
#include "window/Form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    PictureFolder folder;
    static SimulationState State;
    State.Random.Seed(1);
    TForm1 form(State);
    DesignControls& c = form.Ctl();
    int stops = 0, points = 0;
    bool stopped = false;
    form.SetBoxHook([&](bool, const QString& text, const QString&) {
        ++stops;
        stopped = true;
        std::printf("stop %d after %d points: T = %.3f, E0 = %.3f (%s)\n", stops,
                    points + c.Series1->Count(), State.Temperature, State.InitialEnergy,
                    qPrintable(text));
    });
    form.show();
    c.Edit1->setText("0.3");
    c.Edit2->setText("100");
    c.Edit11->setText("8");
    c.Edit3->setText("1000");
    form.RouteEvent(ControlId::Button10, &Handlers::Button10Click);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        points += c.Series1->Count();
        form.RouteEvent(ControlId::Button1, &Handlers::Button1Click);
        form.RouteEvent(ControlId::Button6, &Handlers::Button6Click); // an empty chart to count on
        stopped = false;
        form.RouteEvent(ControlId::Button5, &Handlers::Button5Click);
        while (!stopped && clock.elapsed() < seconds * 1000) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }
    form.RouteEvent(ControlId::Button9, &Handlers::Button9Click);
    points += c.Series1->Count();
    std::printf("%.0f s: %d points, %d stops\n", clock.elapsed() / 1000.0, points, stops);
    return 0;
}
