/*
 * Advances the temperature sweep by one point per call, from the click or a tick of Timer2, and
 * plots two pressures against temperature. Button5Click checks the input and handles failures;
 * SweepStep does the computation, display and record. Each way of failing goes through
 * Button9Click, which stops the timer and gives the other buttons back.
 */
#include "control/BatchTrace.h"
#include "control/ButtonStates.h"
#include "control/Handlers.h"
#include "control/InvalidInputMessages.h"
#include "control/TimerControl.h"
#include "engine/SimulationState.h"
#include "engine/System.h"
#include "lab/RunLoop.h"
#include "measure/NumberParse.h"
#include "texts/InputProblem.h"

#include <optional>
#include <stdexcept>

void Handlers::Button5Click(ControlId Sender) {
    // On a tick the timer is already running and this changes nothing. On a click it starts before
    // the input is checked, so the refusal below has to stop it.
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
    if (!lastRun_.inEquilibrium) {
        Button9Click(Sender);
        busy_ = false;
        Button2Click(Sender);
        ReportOutOfEquilibrium();
    }
}

void Handlers::SweepStep(ControlId Sender, int n) {
    SimulationState& s = state_;
    WaitCursor::Scope busy(waitCursor_, *c_.Form1);
    const Real V = SweepVelocityBound(s);
    velocityBound_ = V;
    // n steps to settle, then a measured batch of n.
    AtBegin samples([this] { BeginSamples(false); });
    BatchTrace trace = Trace(n);
    const RunOutcome outcome =
        SweepPoint(s, V, n, {&poller_}, n, {&samples, &sampler_, &poller_, &trace});
    // The Clear inside FinishRun disables Button9, because a sweep does not set busy_; it is
    // enabled again so the sweep can be stopped.
    FinishRun(Sender, outcome, n, MeasuredRun::Source::SweepPoint,
              [this] { c_.Button9->SetEnabled(true); });
    pressurePoints_.Add(*c_.Series1, s.Temperature, outcome.chartPressure);
    mechanicalPoints_.Add(*c_.MechanicalSeries, s.Temperature,
                          lastRun_.results.Mechanical.Pressure);
    pointsDensity_ = lastRun_.results.Mechanical.Density;
    RecordLastRun(RecordKind::SweepPoint, n);
    NotifyChanged();
}

void Handlers::Button9Click(ControlId) {
    c_.Timer2->Stop();
    SetEnabled({c_.Button2, c_.Button4, c_.Button5, c_.Button6, c_.Button7, c_.Button8}, true);
}
