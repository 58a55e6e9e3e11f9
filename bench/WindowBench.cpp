// Movie frames and sweep steps through the headless window, before and after the energy
// chart has collected many points; and the frame rate the movie reaches on its own timer.
#include "HeadlessWindow.h"
#include "engine/SimulationState.h"
#include "widgets/PointChart.h"
#include "window/Form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A configured window with the defaults, in a folder that holds ball.bmp.
struct Window {
    PictureFolder folder;
    SimulationState State;
    std::unique_ptr<TForm1> form;

    explicit Window(int pointsPerSeries) {
        State.Random.Seed(1);
        form = std::make_unique<TForm1>(State);
        form->SetBoxHook([](bool, const QString& text, const QString&) {
            std::fprintf(stderr, "box: %s\n", qPrintable(text));
        });
        form->show();
        form->RouteEvent(ControlId::Button10, &Handlers::Button10Click);
        form->RouteEvent(ControlId::Button1, &Handlers::Button1Click);
        State.InitialEnergy = 1e300; // long runs drift; keep the equilibrium check quiet
        // As if a movie had already run that long: the next frames continue its x.
        for (int k = 1; k <= pointsPerSeries; ++k) {
            form->Ctl().Series2->AddXY(10.0 * k, 2 + 0.1 * std::sin(k * 0.01));
            form->Ctl().Series3->AddXY(10.0 * k, -0.1 + 0.05 * std::cos(k * 0.013));
        }
        State.MovieStepTotal = 10 * pointsPerSeries;
        QApplication::processEvents();
    }
};

// One movie frame (10 steps of 50 particles, drawing, results) and the event processing
// that follows it, with the energy chart holding `range(0)` points per series.
void BM_MovieFrame(benchmark::State& bench) {
    Window w(static_cast<int>(bench.range(0)));
    QTimer* timer1 = w.form->Ctl().Timer1;
    timer1->setInterval(1000000000); // "on", without ticks of its own
    timer1->start();
    for (auto _ : bench) {
        w.form->RouteTick(ControlId::Timer1, &Handlers::Button4Click);
        QApplication::processEvents();
    }
    timer1->stop();
}
BENCHMARK(BM_MovieFrame)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// One sweep step with the defaults (TimeToEquilibrium 500), drawing and chart included.
void BM_SweepStepWindow(benchmark::State& bench) {
    Window w(0);
    QTimer* timer2 = w.form->Ctl().Timer2;
    timer2->setInterval(1000000000);
    for (auto _ : bench) {
        w.form->RouteTick(ControlId::Timer2, &Handlers::Button5Click);
        QApplication::processEvents();
    }
    timer2->stop();
}
BENCHMARK(BM_SweepStepWindow)->Unit(benchmark::kMillisecond);

// Frames per second of the movie on its own 1 ms timer over `seconds`.
double MovieFramesPerSecond(int pointsPerSeries, double seconds) {
    Window w(pointsPerSeries);
    const int startTotal = w.State.MovieStepTotal;
    w.form->RouteEvent(ControlId::Button7, &Handlers::Button7Click);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    w.form->RouteEvent(ControlId::Button8, &Handlers::Button8Click);
    const double frames = (w.State.MovieStepTotal - startTotal) / 10.0;
    return frames / (clock.elapsed() / 1000.0);
}

} // namespace

int main(int argc, char** argv) {
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int points : {0, 100000, 1000000}) {
        std::printf("movie on its timer, %d points per series before: %.0f frames/s\n", points,
                    MovieFramesPerSecond(points, 3.0));
    }
    return 0;
}
