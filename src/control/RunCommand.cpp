/*
 * Runs the simulation for a requested number of steps, either as one batch or as a frame of the
 * movie, and shows and keeps the outcome. Button4Click serves both the click and the tick of
 * Timer1, and tells them apart by whether that timer is active. Both paths go through FinishRun,
 * which draws the system and fills lastRun_; the record's rows and the Measurements window's
 * content are made from it. A batch is recorded at once, a movie once, when Button8Click ends it.
 */
#include "control/ButtonStates.h"
#include "control/Handlers.h"
#include "control/InvalidInputMessages.h"
#include "control/TimerControl.h"
#include "engine/SimulationState.h"
#include "engine/StepCount.h"
#include "engine/System.h"
#include "lab/RunLoop.h"
#include "measure/NumberParse.h"
#include "plot/ViewPixels.h"
#include "texts/InputProblem.h"

#include <limits>
#include <optional>

namespace {
// An input the command does not use: an empty cell in the lab record.
constexpr double NotUsed = std::numeric_limits<double>::quiet_NaN();
// The weight a movie frame's samples keep at each later frame: the distributions shown
// during a movie are those of about the last hundred frames (a fifth of a second).
constexpr double MovieFade = 0.99;
} // namespace

void Handlers::Button4Click(ControlId Sender) {
    SimulationState& s = state_;
    busy_ = true;
    const std::optional<std::int32_t> steps = ParseWholeNumber(c_.Edit4->Text());
    if (!steps || *steps < 1) {
        // A tick can find a bad text as well. The timer is stopped before the box opens, or
        // further ticks would come back to the same refusal.
        if (c_.Timer1->Active()) {
            Button8Click(Sender);
        }
        RefuseInput(c_.Edit4, RunStepsPositiveMessage,
                    WholeInputProblem(c_.Edit4->Caption(), c_.Edit4->Text()));
        busy_ = false;
        return;
    }
    s.StepCount = *steps;
    try {
        WaitCursor::Scope busy(waitCursor_, *c_.Form1);
        BeginMeasuredRun(state_, {});
        BeginSamples(c_.Timer1->Active());
        if (!c_.Timer1->Active()) {
            RunBatch(s.StepCount, s.KineticSum, s.PotentialSum);
        } else {
            RunMovieFrame(s.ParticleCount, s.StepCount, s.MovieStepTotal, s.PotentialSum,
                          s.KineticSum);
        }
        FinishRun(Sender, EndMeasuredRun(state_, s.StepCount), s.StepCount,
                  c_.Timer1->Active() ? MeasuredRun::Source::MovieFrame : MeasuredRun::Source::Run,
                  [] {});
        // Frames are only counted here. Button8Click appends one row for the whole movie, made
        // from the last finished frame.
        if (c_.Timer1->Active()) {
            ++movieFrames_;
        } else {
            RecordLastRun(RecordKind::Run, NotUsed);
        }
    } catch (const std::runtime_error& fault) {
        // An arithmetic fault or a bad picture: stop the movie before the box, so that no
        // tick runs into the same fault while it is reported.
        if (c_.Timer1->Active()) {
            // When the fault came before FinishRun replaced lastRun_, the row this adds describes
            // the last frame that did finish.
            Button8Click(Sender);
        }
        busy_ = false;
        c_.Form1->ShowError(fault.what(), std::string());
        return;
    }
    // Must come before the Clear below, which resets the buttons only when busy_ is false and the
    // movie timer is stopped. After a plain run Button8Click finds the timer inactive and adds no
    // row.
    busy_ = false;
    if (!lastRun_.inEquilibrium) {
        Button8Click(Sender);
        Button2Click(Sender);
        ReportOutOfEquilibrium();
    }
}

void Handlers::FinishRun(ControlId Sender, const RunOutcome& outcome, int steps,
                         MeasuredRun::Source source, const std::function<void()>& afterClear) {
    SimulationState& s = state_;
    // Positions the view cannot show (a system blown up) end the command here, before the
    // view is cleared: the last picture stays behind the error box.
    static_cast<void>(ParticlePixels(s.X, s.Y, s.ParticleCount, s.BoxWidth, s.BoxHeight,
                                     s.ViewWidth, s.ViewHeight));
    Button2Click(Sender);
    afterClear();
    c_.image1->DrawParticles(s.X, s.Y, s.ParticleCount, s.BoxWidth, s.BoxHeight, s.ViewWidth,
                             s.ViewHeight);
    // The kind is provisional: RecordLastRun sets the final one in its own copy.
    lastRun_ = InputsRow(RecordKind::Run, steps);
    lastRun_.results = outcome.results;
    lastRun_.hasResults = true;
    lastRun_.meanEnergy = outcome.meanEnergy;
    lastRun_.inEquilibrium = outcome.inEquilibrium;
    lastRun_.velocityBound = velocityBound_;
    WriteResults(FormatResults(lastRun_.results, c_.DecimalSeparator),
                 MechanicalPressureText(lastRun_.results.Mechanical, c_.DecimalSeparator));
    MeasureRun(source, steps);
}

void Handlers::MeasureRun(MeasuredRun::Source source, int steps) {
    const SimulationState& s = state_;
    measured_ = MeasuredSystem(source);
    MeasuredRun& m = measured_;
    m.hasResults = true;
    m.results = lastRun_.results;
    m.meanEnergy = lastRun_.meanEnergy;
    m.runTime = steps * s.TimeStep;
    // The samples count only if they were begun with this run and cover each of its steps. If
    // sampling was off at the start, or the number of snapshots differs, the two values below stay
    // as MeasuredSystem left them.
    if (samplesCurrent_ && samples_.RunSnapshots() == steps) {
        // Crossings per particle and unit of time: 200 crossings by 50 particles in a run time of
        // 5 give 200 / (50 * 5) = 0.8.
        m.crossingRate = static_cast<double>(samples_.Unwrapped().EdgeCrossings()) /
                         (s.ParticleCount * m.runTime);
        m.unwrappedMsd = samples_.Unwrapped().MeanSquaredDisplacement(state_);
    }
    NotifyChanged();
}

void Handlers::BeginSamples(bool movieFrame) {
    // Also set to false when sampling is off, so that samples of an earlier run are not taken for
    // this one's.
    samplesCurrent_ = sampling_;
    if (sampling_) {
        samples_.Begin(state_, movieFrame ? MovieFade : 0);
    }
}

LabRow Handlers::InputsRow(RecordKind kind, double steps) const {
    const SimulationState& s = state_;
    LabRow row;
    row.kind = kind;
    // The order is fixed: RecordLastRun writes the equilibration steps into place 6, the last one,
    // which stays not-a-number until then.
    row.inputs = {s.Density,        static_cast<double>(s.ParticleCount),
                  s.ParticleRadius, s.TimeStep,
                  s.MaxVelocity,    steps,
                  NotUsed};
    row.initialEnergy = s.InitialEnergy;
    row.initialKinetic = s.InitialKinetic;
    row.seed = state_.Random.LastSeed();
    return row;
}

void Handlers::RecordLastRun(RecordKind kind, double equilibrationSteps) {
    LabRow row = lastRun_;
    row.kind = kind;
    row.inputs[6] = equilibrationSteps;
    record_.Append(row);
}

void Handlers::RunBatch(int n, Real& KineticSum, Real& PotentialSum) {
    // Whole-number division: 1000 steps give m = 50 and 20 points, 50 steps give m = 2 and 25
    // points. Below 20 steps the quotient is 0, and m = 1 keeps the remainder and the divisions
    // below defined.
    const int m = n / 20 == 0 ? 1 : n / 20;
    kineticTrace_.Clear(*c_.Series2);
    potentialTrace_.Clear(*c_.Series3);
    // The step sums are running totals, so the first interval is measured from their values on
    // entry.
    Real K0 = KineticSum;
    Real P0 = PotentialSum;
    const Real N = state_.ParticleCount;
    // A point per series every m steps: the mean energies per particle since the last one.
    AfterEachStep trace([&](SimulationState&, const StepTaken& step) {
        if (step.k % m == 0) {
            const double x = static_cast<double>(step.k) * m;
            // With m = 10 and 50 particles, a sum that grew from 4000 to 4500 gives 500 / 10 / 50
            // = 1 per particle.
            kineticTrace_.Add(*c_.Series2, x, (step.kineticSum - K0) / m / N);
            potentialTrace_.Add(*c_.Series3, x, (step.potentialSum - P0) / m / N);
            K0 = step.kineticSum;
            P0 = step.potentialSum;
        }
    });
    RunSteps(state_, state_.ParticleCount, n, KineticSum, PotentialSum,
             {&sampler_, &poller_, &trace});
}

void Handlers::RunMovieFrame(int N, int s, int& MovieStepTotal, Real& PotentialSum,
                             Real& KineticSum) {
    RunSteps(state_, N, s, KineticSum, PotentialSum, {&sampler_, &poller_});
    // Divides the whole sum by this frame's steps, so the sums must start the frame at zero.
    // Unlike RunBatch, nothing is cleared here: the points of successive frames add up to one
    // curve.
    const Real kinetic = KineticSum / s / N;
    const Real potential = PotentialSum / s / N;
    MovieStepTotal = AddSteps(MovieStepTotal, s);
    kineticTrace_.Add(*c_.Series2, MovieStepTotal, kinetic);
    potentialTrace_.Add(*c_.Series3, MovieStepTotal, potential);
}

void Handlers::Button7Click(ControlId) {
    // Without a finished frame, Button8Click then adds no row.
    movieFrames_ = 0;
    EnableTimer(c_.Timer1, MovieTickMilliseconds);
    // Button8 is left out, as it is the way to end the movie.
    SetEnabled({c_.Button1, c_.Button2, c_.Button4, c_.Button5, c_.Button6, c_.Button7, c_.Button9},
               false);
}

void Handlers::Button8Click(ControlId) {
    // Tested before the timer is stopped, since an active timer is what marks a movie under way.
    if (c_.Timer1->Active() && movieFrames_ > 0) {
        RecordLastRun(RecordKind::Movie, NotUsed);
    }
    movieFrames_ = 0;
    c_.Timer1->Stop();
    SetEnabled({c_.Button2, c_.Button4, c_.Button5, c_.Button6, c_.Button7, c_.Button9}, true);
}
