/*
 * Connects a job's options to the observers of its steps. StepOutputs builds the trajectory and
 * thermo observers only where a path was given, and Observers() hands out raw pointers to its
 * members, so the StepOutputs object has to outlive that list. Distribution rows gather in memory
 * through AtEnd and reach the disk in Save.
 */
#include "run/JobObservers.h"

#include "engine/SimulationState.h"
#include "formats/OutputFile.h"
#include "measure/Distributions.h"
#include "measure/RunSamples.h"
#include "run/Interrupt.h"

void ThermoLines::AtStep(SimulationState& s, const PlanStep& step) {
    log_.Line(s, step.number, step.step, step.taken.kinetic, step.taken.potential);
}

void InterruptCheck::AtStep(SimulationState&, const PlanStep& step) {
    if (const int signal = InterruptSignal()) {
        throw Interrupted(signal, step.Where());
    }
}

void DistributionTables::AtEnd(SimulationState& s, const MeasuredEnd& end) {
    // Work in Job.cpp asks for samples only with --rdf or --speeds; an end without them adds no
    // row.
    if (!end.samples) {
        return;
    }
    const std::string lead = std::to_string(end.number) + ",";
    speeds_ += SpeedTableRows(end.samples->Speeds(), s.Temperature, lead);
    pairs_ += PairTableRows(end.samples->Distances(), s.ParticleCount,
                            static_cast<double>(s.BoxWidth) * s.BoxHeight, lead);
}

void DistributionTables::Save(const JobOptions& o, const std::string& group) const {
    if (!o.speeds.empty()) {
        WriteFileAtomically(o.speeds, group + "," + SpeedTableHeader + "\n" + speeds_);
    }
    if (!o.rdf.empty()) {
        WriteFileAtomically(o.rdf, group + "," + PairTableHeader + "\n" + pairs_);
    }
}

StepOutputs::StepOutputs(const JobOptions& o, const SimulationState& s, double totalSteps,
                         long long firstStep)
    : progress(totalSteps, o.progress) {
    const std::string group = o.command == Command::Run ? "run" : "point";
    if (!o.dump.empty()) {
        dump = std::make_unique<TrajectoryDump>(o.dump, o.dumpEvery);
        dump->First(s, firstStep);
    }
    if (!o.thermo.empty()) {
        thermo = std::make_unique<ThermoLines>(o.thermo, group, o.thermoEvery);
    }
}

PlanObservers StepOutputs::Observers() {
    PlanObservers list{&progress};
    if (dump) {
        list.push_back(dump.get());
    }
    if (thermo) {
        list.push_back(thermo.get());
    }
    // Last in this list, behind the writers: its AtStep throws on a signal, and a frame or line
    // due at that same step has to be written first.
    list.push_back(&interrupt);
    return list;
}

void StepOutputs::Commit() {
    if (dump) {
        dump->Commit();
    }
    if (thermo) {
        thermo->Commit();
    }
}
