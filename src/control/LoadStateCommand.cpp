#include "control/ButtonStates.h"
#include "control/Handlers.h"
#include "engine/ArithmeticFault.h"
#include "engine/BoxGeometry.h"
#include "engine/SimulationState.h"
#include "formats/StateFile.h"
#include "formats/UsageError.h"
#include "measure/FullPrecision.h"

namespace {

// The window needs the inputs a configuration is made of; a file without them is refused.
void RequireWindowInputs(const StateFileData& data) {
    const auto refuse = [&](const std::string& problem) {
        throw UsageError("state file '" + Quoted(data.name) + "' " + problem);
    };
    if (data.n > MaxParticles) {
        refuse("holds " + std::to_string(data.n) + " particles; this window takes at most " +
               std::to_string(MaxParticles) + " (ljlab-run --load-state runs it)");
    }
    const std::pair<const std::optional<double>*, const char*> needed[] = {
        {&data.inputs.radius, "radius"},
        {&data.inputs.timeStep, "time_step"},
        {&data.inputs.maxVelocity, "max_velocity"}};
    for (const auto& [value, key] : needed) {
        if (!value->has_value() || !(**value > 0)) {
            refuse(std::string("gives no positive '# ") + key + "' line, which the window needs");
        }
    }
}

} // namespace

void Handlers::LoadState(const std::string& path, const std::string& name) {
    StateFileData data;
    try {
        data = ReadStateFile(path, "state file ", name);
        RequireWindowInputs(data);
        ApplyState(state_, data); // an arithmetic fault leaves the state as it was
    } catch (const std::runtime_error& refused) {
        c_.Form1->ShowError(refused.what(), std::string());
        return;
    }
    SimulationState& s = state_;
    const double density = data.inputs.density.value_or(
        static_cast<double>(data.n) / (static_cast<double>(data.width) * data.height));
    // The fields show what the system was made with (each change clears the view and sets
    // the buttons as a change of an input does; the state is set after).
    const auto show = [this](TextField* field, double value) {
        field->SetText(FullPrecision(value, c_.DecimalSeparator));
    };
    c_.Edit2->SetText(std::to_string(data.n));
    show(c_.Edit1, density);
    show(c_.Edit14, *data.inputs.radius);
    show(c_.Edit11, *data.inputs.maxVelocity);
    show(c_.Edit13, *data.inputs.timeStep);
    s.MovieStepTotal = 0;
    s.Density = density;
    s.ParticleRadius = *data.inputs.radius;
    s.MaxVelocity = *data.inputs.maxVelocity;
    s.TimeStep = *data.inputs.timeStep;
    s.TimeStepSquared = s.TimeStep * s.TimeStep;
    s.ViewWidth = c_.image1->SurfaceWidth();
    s.ViewHeight = c_.image1->SurfaceHeight();
    // The lattice rows a sweep's fresh configurations use, as Initial Configuration
    // would derive them for this count and density (the box stays the file's).
    int rows = 0, width = 0, height = 0;
    try {
        ComputeBoxGeometry(s.ParticleCount, s.Density, s.ViewWidth, s.ViewHeight, rows, width,
                           height);
    } catch (const ArithmeticFault&) {
    }
    s.RowCount = rows;
    try {
        c_.image1->DrawParticles(s.X, s.Y, s.ParticleCount, s.BoxWidth, s.BoxHeight, s.ViewWidth,
                                 s.ViewHeight);
    } catch (const std::runtime_error& error) { // the face cannot read its particle picture
        c_.Form1->ShowError(error.what(), std::string());
        return;
    }
    EnterConfigured();
}
