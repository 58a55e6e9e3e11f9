#include "control/ButtonStates.h"
#include "control/Handlers.h"
#include "control/InvalidInputMessages.h"
#include "control/TimerControl.h"
#include "engine/Random.h"
#include "engine/SimulationState.h"
#include "engine/System.h"
#include "measure/Equilibrium.h"
#include "measure/InputProblem.h"
#include "measure/NumberParse.h"
#include "measure/RunBracket.h"

#include <optional>
#include <stdexcept>

void Handlers::Button5Click(ControlId Sender) {
    EnableTimer(c_.Timer2, SweepTickMilliseconds);
    SetEnabled({c_.Button1, c_.Button2, c_.Button4, c_.Button5, c_.Button6, c_.Button7, c_.Button8},
               false);
    const std::optional<std::int32_t> n = ParseWholeNumber(c_.Edit3->Text());
    if (!n || *n < 1) {
        Button9Click(Sender);
        RefuseInput(c_.Edit3, SweepStepsPositiveMessage,
                    WholeInputProblem(c_.Edit3->Caption(), c_.Edit3->Text()));
        return;
    }
    try {
        SweepStep(Sender, *n);
    } catch (const std::runtime_error& fault) {
        // Stop the sweep before the box, so that no tick runs into the same fault.
        Button9Click(Sender);
        c_.Form1->ShowError(fault.what(), std::string());
        return;
    }
    SimulationState& s = State;
    if (OutOfEquilibrium(s.KineticSum, s.PotentialSum, s.InitialEnergy, s.InitialKinetic)) {
        Button9Click(Sender);
        s.Busy = false;
        Button2Click(Sender);
        ReportOutOfEquilibrium();
    }
}

void Handlers::SweepStep(ControlId Sender, int n) {
    SimulationState& s = State;
    WaitCursor::Scope busy(waitCursor_, *c_.Form1);
    const Real V = s.MaxVelocity * RandomUniform();
    velocityBound_ = V;
    ReconfigureSystem(V);
    for (int k = 1; k <= n; ++k) {
        StepSystem(s.ParticleCount, s.KineticSum, s.PotentialSum);
        waitCursor_.Poll();
    }
    BeginRun();
    BeginSamples(false);
    RunBatch(n, s.KineticSum, s.PotentialSum);
    FinishRun(Sender, n, MeasuredRun::Source::SweepPoint, [this] { c_.Button9->SetEnabled(true); });
    c_.Series1->AddXY(s.Temperature, 0.5 * (s.PressureVirial + s.PressureFlux));
    c_.MechanicalSeries->AddXY(s.Temperature, lastRun_.results.Mechanical.Pressure);
    pointsDensity_ = lastRun_.results.Mechanical.Density;
    RecordLastRun(RecordKind::SweepPoint, n);
    NotifyChanged();
}

void Handlers::Button9Click(ControlId) {
    c_.Timer2->Stop();
    SetEnabled({c_.Button2, c_.Button4, c_.Button5, c_.Button6, c_.Button7, c_.Button8}, true);
}
