/*
 * Runs the present system for a typed number of steps towards a typed temperature, then redraws
 * it, records it and makes it the measured run. EquilibrateProblem is the gate: it changes nothing
 * and returns a message with a detail, an empty message meaning that the command may go ahead.
 */
#include "control/Handlers.h"
#include "engine/SimulationState.h"
#include "lab/Thermostat.h"
#include "measure/NumberParse.h"
#include "texts/InputProblem.h"

#include <limits>
#include <optional>
#include <stdexcept>

namespace {

constexpr char TemperatureCaption[] = "Equilibrate at T";
constexpr char StepsCaption[] = "steps";

// Accepts temperatures above 0 up to and including Thermostat::HighestTarget; anything else gives
// nullopt.
std::optional<double> TargetOf(const std::string& text, char separator) {
    const std::optional<double> T = ParseDecimalNumber(text, separator);
    if (T && *T > 0 && *T <= Thermostat::HighestTarget) {
        return T;
    }
    return std::nullopt;
}

std::optional<int> StepsOf(const std::string& text) {
    const std::optional<std::int32_t> n = ParseWholeNumber(text);
    if (n && *n >= 1) {
        return *n;
    }
    return std::nullopt;
}

} // namespace

std::pair<std::string, std::string> Handlers::EquilibrateProblem(const std::string& temperature,
                                                                 const std::string& steps) const {
    if (c_.Timer1->Active() || c_.Timer2->Active()) {
        return {"Stop the movie or the sweep before equilibrating.", ""};
    }
    // Run is off before a configuration and after Clear: there is no system to run then.
    if (state_.ParticleCount == 0 || !c_.Button4->Enabled()) {
        return {"There is nothing to equilibrate yet: click Initial Configuration first.", ""};
    }
    const char sep = c_.DecimalSeparator;
    if (!TargetOf(temperature, sep)) {
        const std::string detail = DecimalInputProblem(TemperatureCaption, temperature, sep);
        // An empty detail is taken to mean that the text is a good positive number, so only the
        // upper limit is left to blame: 250 gives "Equilibrate at T: 250 is more than 100".
        return {"The temperature must be above 0 and at most 100.",
                detail.empty()
                    ? std::string(TemperatureCaption) + ": " + temperature + " is more than 100"
                    : detail};
    }
    if (!StepsOf(steps)) {
        return {"The number of equilibration steps must be a positive whole number.",
                WholeInputProblem(StepsCaption, steps)};
    }
    return {};
}

void Handlers::Equilibrate(const std::string& temperature, const std::string& steps) {
    // A call that comes while an equilibration is still running is dropped without a message.
    if (busy_) {
        return;
    }
    if (const auto [text, detail] = EquilibrateProblem(temperature, steps); !text.empty()) {
        c_.Form1->ShowMessage(text, detail);
        return;
    }
    // Both texts passed the same parsers in EquilibrateProblem, so neither optional is empty.
    const double target = *TargetOf(temperature, c_.DecimalSeparator);
    const int n = *StepsOf(steps);
    SimulationState& s = state_;
    busy_ = true;
    try {
        WaitCursor::Scope wait(waitCursor_, *c_.Form1);
        EquilibrateAt(s, n, target, {&poller_}, {});
        // The canvas keeps earlier drawings, so without whitening the old particles would stay
        // beside the new ones.
        c_.image1->FillWhite();
        c_.image1->DrawParticles(s.X, s.Y, s.ParticleCount, s.BoxWidth, s.BoxHeight, s.ViewWidth,
                                 s.ViewHeight);
    } catch (const std::runtime_error& fault) {
        // Cleared here as well, or every later equilibration would be ignored. The return leaves
        // the record and measured_ as they were.
        busy_ = false;
        c_.Form1->ShowError(fault.what(), std::string());
        return;
    }
    busy_ = false;
    LabRow row = InputsRow(RecordKind::Equilibration, std::numeric_limits<double>::quiet_NaN());
    // Slot 6 takes this command's step count in place of what InputsRow put there.
    row.inputs[6] = n;
    row.temperatureTarget = target;
    row.velocityBound = velocityBound_;
    record_.Append(row);
    measured_ = MeasuredSystem(MeasuredRun::Source::Equilibration);
    // The system has been run on, so samples taken before no longer describe it.
    samplesCurrent_ = false;
    if (sampling_) {
        SampleIfStale();
    }
    NotifyChanged();
}
