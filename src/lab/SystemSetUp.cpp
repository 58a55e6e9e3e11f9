/*
 * Fills a simulation state either with a fresh lattice or with the particles of a state file, and
 * turns impossible or contradictory inputs into messages that name the input at fault. Both ways
 * check the cost of the radius before the particles are put in place. The lattice way lets the
 * engine's set-up fail and then reads the half-filled state to find the cause. The state-file way
 * first compares what the caller gave with the file, then settles each input by precedence, and
 * applies the particles last.
 */
#include "lab/SystemSetUp.h"

#include "design/DesignTable.h"
#include "engine/ArithmeticFault.h"
#include "engine/BoxGeometry.h"
#include "engine/SimulationState.h"
#include "formats/StateFile.h"
#include "formats/UsageError.h"
#include "lab/StepCost.h"
#include "measure/FullPrecision.h"
#include "measure/NumberParse.h"

// The parse results are dereferenced unchecked, so each design text must hold a valid number with
// a point as decimal mark. The braces fill SystemInputs by position.
SystemInputs DesignInputs() {
    const auto decimal = [](ControlId id) { return *ParseDecimalNumber(DesignText(id), '.'); };
    return {*ParseWholeNumber(DesignText(ControlId::Edit2)), decimal(ControlId::Edit1),
            decimal(ControlId::Edit14), decimal(ControlId::Edit11), decimal(ControlId::Edit13)};
}

// Filled by position, in the order of InputNames' fields; a swap would make messages blame the
// wrong input.
InputNames OptionNames() {
    return {"--particles", "--density", "--radius", "--time-step", "--max-velocity", "--view"};
}

InputNames ArgumentNames() {
    return {"particles", "density", "radius", "time_step", "max_velocity", "view"};
}

namespace {

// The refusal of a box with a side of 0.
std::string EmptyBox(const SimulationState& s, const std::string& density, const std::string& view,
                     const InputNames& names) {
    return density + " with " + names.view + " " + view + " makes the box " +
           std::to_string(s.BoxWidth) + " x " + std::to_string(s.BoxHeight) +
           ": a side of 0 holds no particle (a lower density, or a view closer to square)";
}

// Refuses a radius that would make the lattice's first force pass (and every step) visit
// far too many pairs, in the box the inputs give; faults of the geometry are left to the
// set-up, which reports them.
void RefuseCostlyLattice(const SystemInputs& inputs, int viewWidth, int viewHeight,
                         const InputNames& names) {
    // The geometry goes into locals, so this trial run leaves the simulation state alone.
    int rows = 0, width = 0, height = 0;
    try {
        ComputeBoxGeometry(inputs.ParticleCount, inputs.Density, viewWidth, viewHeight, rows, width,
                           height);
    } catch (const ArithmeticFault&) {
        return;
    }
    // A side of 0 is passed over here, as SetUpLattice refuses it with its own message.
    if (width > 0 && height > 0) {
        RefuseCostlyRadius(inputs.ParticleCount, width, height, inputs.ParticleRadius, names);
    }
}

} // namespace

void SetUpLattice(SimulationState& s, const SystemInputs& inputs, int viewWidth, int viewHeight,
                  const InputNames& names) {
    const std::string view = std::to_string(viewWidth) + "x" + std::to_string(viewHeight);
    const std::string density = names.density + ": " + FullPrecision(inputs.Density);
    RefuseCostlyLattice(inputs, viewWidth, viewHeight, names);
    // After a fault, -1 tells a side that was never derived from one derived as 0, and the two get
    // different messages.
    s.BoxWidth = s.BoxHeight = -1; // not yet derived
    try {
        SetUpSystem(s, inputs, viewWidth, viewHeight);
    } catch (const ArithmeticFault& fault) {
        // Tested before the sides: with no lattice row they may still be -1, and the next test
        // would blame the density instead of the particle count.
        if (s.RowCount == 0 && std::string(fault.what()) == DivisionByZeroText) {
            const int n = inputs.ParticleCount;
            throw UsageError(names.particles + ": " + std::to_string(n) +
                             (n == 1 ? " particle fills" : " particles fill") +
                             " less than one lattice row of a " + view + " view");
        }
        if (s.BoxWidth < 0 || s.BoxHeight < 0) {
            throw UsageError(density + " is too small: a box side would exceed 2147483647 in a " +
                             view + " view");
        }
        if (s.BoxWidth == 0 || s.BoxHeight == 0) {
            throw UsageError(EmptyBox(s, density, view, names));
        }
        throw;
    }
    // A side of 0 need not raise a fault, so it is also looked for after a set-up that ran
    // through.
    if (s.BoxWidth == 0 || s.BoxHeight == 0) {
        throw UsageError(EmptyBox(s, density, view, names));
    }
}

bool SetUpFromState(SimulationState& s, const StateFileData& data, const std::string& path,
                    const SystemInputs& inputs, int viewWidth, int viewHeight,
                    const GivenInputs& given, const InputNames& names) {
    const StateFileInputs& in = data.inputs;
    const std::string file = "state file '" + Quoted(path) + "'";
    // Only a density given on both sides can contradict; the comparison is exact, so 0.8 against
    // 0.80001 is refused.
    if (given.density && in.density && *in.density != inputs.Density) {
        throw UsageError(names.density + ": " + FullPrecision(inputs.Density) +
                         " contradicts the " + file + ", made at density " +
                         FullPrecision(*in.density));
    }
    if (given.particles && inputs.ParticleCount != data.n) {
        throw UsageError(names.particles + ": " + std::to_string(inputs.ParticleCount) +
                         " does not match the " + std::to_string(data.n) + " particles of the " +
                         file);
    }
    // An absent view in the file compares unequal to any number, so a given view is refused there
    // too, with the note that the file names none.
    if (given.view && (in.viewWidth != viewWidth || in.viewHeight != viewHeight)) {
        throw UsageError(names.view + ": " + std::to_string(viewWidth) + "x" +
                         std::to_string(viewHeight) + " does not match the view of the " + file +
                         (in.viewWidth ? "" : " (it names none)"));
    }
    // The caller's density comes first, then the file's, then N over the area: 100 particles in a
    // 10 x 20 box give 0.5. The casts keep the product and the quotient out of integer arithmetic.
    s.Density = given.density
                    ? inputs.Density
                    : in.density.value_or(static_cast<double>(data.n) /
                                          (static_cast<double>(data.width) * data.height));
    s.ParticleRadius =
        given.radius ? inputs.ParticleRadius : in.radius.value_or(inputs.ParticleRadius);
    s.TimeStep = given.timeStep ? inputs.TimeStep : in.timeStep.value_or(inputs.TimeStep);
    s.MaxVelocity =
        given.maxVelocity ? inputs.MaxVelocity : in.maxVelocity.value_or(inputs.MaxVelocity);
    // Derived from the time step just settled, so it has to follow that choice.
    s.TimeStepSquared = s.TimeStep * s.TimeStep;
    // 0 stands for a view the file does not name; the caller's view is compared above but not
    // stored.
    s.ViewWidth = in.viewWidth.value_or(0);
    s.ViewHeight = in.viewHeight.value_or(0);
    // Needs the radius settled above. A refusal leaves `s` with the new inputs but without the
    // file's particles.
    RefuseCostlyRadius(data.n, data.width, data.height, s.ParticleRadius, names);
    ApplyState(s, data);
    return given.density || in.density.has_value();
}
