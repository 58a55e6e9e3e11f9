/*
 * Builds a new system from the typed inputs, draws it, and puts the buttons, energy traces and lab
 * record in the state that follows a configuration. A refused input or a failed set-up returns
 * before EnterConfigured, so those keep what they had. The helpers at the end describe the system
 * as a measured run and sample it when sampling is on.
 */
#include "control/ButtonStates.h"
#include "control/Handlers.h"
#include "control/InvalidInputMessages.h"
#include "engine/ArithmeticFault.h"
#include "engine/SimulationState.h"
#include "engine/System.h"
#include "measure/NumberParse.h"
#include "texts/InputProblem.h"

#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// Text that does not parse, zero and negative numbers all give nullopt, so the caller has one kind
// of failure to report.
std::optional<double> PositiveDecimal(const TextField* field, char separator) {
    const std::optional<double> value = ParseDecimalNumber(field->Text(), separator);
    if (value && *value > 0) {
        return value;
    }
    return std::nullopt;
}

std::string Caption(const TextField* field) {
    return field->Caption();
}

} // namespace

// Reads and checks all five inputs before anything is stored, so that a refused command
// leaves the state exactly as it was.
void Handlers::Button1Click(ControlId) {
    const std::optional<std::int32_t> count = ParseWholeNumber(c_.Edit2->Text());
    // Too many particles has its own message and is tested before the other fields, so it is
    // reported even when Density is wrong as well.
    if (count && *count > MaxParticles) {
        RefuseInput(
            c_.Edit2, TooManyParticlesMessage,
            WholeInputProblem(Caption(c_.Edit2), c_.Edit2->Text(), MaxParticles, "this window's"));
        return;
    }
    const char sep = c_.DecimalSeparator;
    const std::optional<double> density = PositiveDecimal(c_.Edit1, sep);
    const std::optional<double> radius = PositiveDecimal(c_.Edit14, sep);
    const std::optional<double> vmax = PositiveDecimal(c_.Edit11, sep);
    const std::optional<double> dt = PositiveDecimal(c_.Edit13, sep);
    // The first field that failed, top to bottom as they stand on the screen.
    const std::pair<TextField*, bool> checks[] = {
        {c_.Edit1, density.has_value()}, {c_.Edit2, count && *count > 0},
        {c_.Edit14, radius.has_value()}, {c_.Edit13, dt.has_value()},
        {c_.Edit11, vmax.has_value()},
    };
    // Only the first failure is shown: with Density and Radius both wrong, the message is about
    // Density.
    for (const auto& [field, valid] : checks) {
        if (!valid) {
            const std::string text = field->Text();
            RefuseInput(field, AllInputsPositiveMessage,
                        field == c_.Edit2 ? WholeInputProblem(Caption(field), text)
                                          : DecimalInputProblem(Caption(field), text, sep));
            return;
        }
    }

    SimulationState& s = state_;
    s.MovieStepTotal = 0;
    try {
        // Every optional holds a value here, as the loop returned otherwise, and the count lies
        // between 1 and MaxParticles.
        SetUpSystem(state_, {*count, *density, *radius, *vmax, *dt}, c_.image1->SurfaceWidth(),
                    c_.image1->SurfaceHeight());
        c_.image1->DrawParticles(s.X, s.Y, s.ParticleCount, s.BoxWidth, s.BoxHeight, s.ViewWidth,
                                 s.ViewHeight);
    } catch (const ArithmeticFault& fault) {
        // A RowCount of 0 marks the case that RowProblem explains; other faults are shown without
        // a detail.
        c_.Form1->ShowError(fault.what(), s.RowCount == 0 ? RowProblem(*count) : std::string());
        return;
    } catch (const std::runtime_error& error) { // the face cannot read its particle picture
        c_.Form1->ShowError(error.what(), std::string());
        return;
    }
    EnterConfigured();
}

void Handlers::EnterConfigured() {
    kineticTrace_.Clear(*c_.Series2);
    potentialTrace_.Clear(*c_.Series3);
    SetEnabled({c_.Button4, c_.Button5, c_.Button6, c_.Button7, c_.Button8, c_.Button9}, true);
    c_.Button1->SetEnabled(false);
    // Set before the row and MeasureConfiguration, which both use it.
    velocityBound_ = state_.MaxVelocity;
    LabRow row = InputsRow(RecordKind::Configuration, std::numeric_limits<double>::quiet_NaN());
    row.velocityBound = velocityBound_;
    record_.Append(row);
    MeasureConfiguration();
}

std::string Handlers::RowProblem(int count) {
    return std::to_string(count) + (count == 1 ? " particle fills" : " particles fill") +
           " less than one lattice row of the view";
}

// Copies the state's present figures, so the result does not follow later steps. Equilibrate uses
// it too, with its own source; velocityBound_ must be up to date before the call.
MeasuredRun Handlers::MeasuredSystem(MeasuredRun::Source source) const {
    const SimulationState& s = state_;
    MeasuredRun m;
    m.source = source;
    m.particles = s.ParticleCount;
    m.boxWidth = s.BoxWidth;
    m.boxHeight = s.BoxHeight;
    m.radius = s.ParticleRadius;
    m.initialEnergy = s.InitialEnergy;
    m.initialKinetic = s.InitialKinetic;
    m.time = s.Time;
    m.velocityBound = velocityBound_;
    m.seed = state_.Random.LastSeed();
    return m;
}

void Handlers::MeasureConfiguration() {
    measured_ = MeasuredSystem(MeasuredRun::Source::Configuration);
    // Cleared before SampleIfStale, which would otherwise take the former system's samples as
    // current and do nothing. NotifyChanged comes last, when the new run and its samples are in
    // place.
    samplesCurrent_ = false;
    if (sampling_) {
        SampleIfStale();
    }
    NotifyChanged();
}

// Samples the present state at most once until the flag is cleared again. Without particles the
// flag stays false, so a later call can still sample.
void Handlers::SampleIfStale() {
    if (!samplesCurrent_ && state_.ParticleCount > 0) {
        samples_.Begin(state_);
        samples_.Sample(state_);
        samplesCurrent_ = true;
    }
}
