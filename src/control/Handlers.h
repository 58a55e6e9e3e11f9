#pragma once

#include "control/BatchTrace.h"
#include "control/Controls.h"
#include "control/ThinnedSeries.h"
#include "control/WaitCursor.h"
#include "engine/Real.h"
#include "formats/LabRecord.h"
#include "lab/RunLoop.h"
#include "measure/MeasurementTable.h"
#include "measure/RunSamples.h"

#include <array>
#include <functional>
#include <limits>
#include <string>

struct SimulationState;

// The view's rectangle in pixels, as Clear sets it.
struct ViewRectangle {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The lab's command handlers, over the one system the face hands them. Each takes the sender of its
// event; handlers that need another handler's effect call it directly, passing their sender on.
class Handlers {
  public:
    Handlers(const Controls& controls, SimulationState& state) : c_(controls), state_(state) {}

    // The system the handlers work on (the face's).
    SimulationState& Simulation() { return state_; }
    const SimulationState& Simulation() const { return state_; }
    // True while Run works through a batch (Clear then leaves the buttons alone).
    bool Busy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }
    // The view's rectangle, as the last Clear set it.
    const ViewRectangle& ViewRect() const { return viewRect_; }

    void FormCreate(ControlId Sender);
    void Button1Click(ControlId Sender);  // Initial Configuration
    void Button2Click(ControlId Sender);  // Clear
    void Button3Click(ControlId Sender);  // Exit
    void Button4Click(ControlId Sender);  // Run, and each tick of the movie timer
    void Button5Click(ControlId Sender);  // Display P--T, and each tick of the sweep timer
    void Button6Click(ControlId Sender);  // Clear Chart PT
    void Button7Click(ControlId Sender);  // Show Movie
    void Button8Click(ControlId Sender);  // Stop Movie
    void Button9Click(ControlId Sender);  // Stop showing PT
    void Button10Click(ControlId Sender); // Instruction

    // One batch of n steps, with a point per series every n div 20 steps.
    void RunBatch(int n, Real& KineticSum, Real& PotentialSum);
    // One movie frame of s steps, with one point per series at the movie's step total.
    void RunMovieFrame(int N, int s, int& MovieStepTotal, Real& PotentialSum, Real& KineticSum);

    void Edit1Change(ControlId Sender);
    void Edit2Change(ControlId Sender);
    void Edit11Change(ControlId Sender);
    void Edit13Change(ControlId Sender);
    void Edit14Change(ControlId Sender);
    void Edit4Change(ControlId Sender);
    void Edit3Change(ControlId Sender);

    WaitCursor& BusyCursor() { return waitCursor_; }

    // One row per Initial Configuration, Run, movie (at Stop Movie) and sweep point.
    const LabRecord& Record() const { return record_; }
    // The results of the last run, as numbers (the output fields show them rounded).
    const RunResults& LastResults() const { return lastRun_.results; }
    // The last finished run's row of the lab record (inputs, results, energies, bound).
    const LabRow& LastRun() const { return lastRun_; }

    // The Measurements window's samples, taken after every time step while `on` (and not
    // at all otherwise).
    void SetSampling(bool on) { sampling_ = on; }
    const RunSamples& Samples() const { return samples_; }
    // What the Measurements window's table shows: the last configuration, run, movie
    // frame or sweep point.
    const MeasuredRun& Measured() const { return measured_; }
    // Makes the samples describe the present system when they were not taken with it (one
    // snapshot of it).
    void SampleIfStale();
    // Called after every command that changes what the Measurements window or the P-T
    // chart's ideal-gas line show.
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }
    // The actual density N/(Lx Ly) of the configuration that made the P-T chart's last
    // point; not-a-number while the chart has none.
    double PointsDensity() const { return pointsDensity_; }

    // Load State…: the state file's system becomes the window's, as Initial Configuration
    // would make it. A file the window cannot take is refused with one error box, and
    // nothing changes. The messages name the file `name` (the page loads a copy of the
    // student's file), or its path.
    void LoadState(const std::string& path, const std::string& name);
    void LoadState(const std::string& path) { LoadState(path, path); }

    // The Measurements window's Equilibrate: `steps` steps with the velocities coupled to
    // `temperature` (Berendsen's weak coupling, lab/Thermostat), the reference energies then
    // those reached, and a row of the record. Refused with a message box, nothing changed,
    // before a configuration, during the movie or the sweep, or for a text that is no
    // temperature (above 0, at most Thermostat::HighestTarget) or no positive whole number.
    void Equilibrate(const std::string& temperature, const std::string& steps);

    // "Draw Particles to Scale": the view draws discs of the particles' size (or the
    // picture again), and what it shows now is drawn anew that way.
    void DrawToScale(bool toScale);

  private:
    // The nine texts into the output fields; the pressure fields' tooltips also get `note`.
    void WriteResults(const std::array<std::string, 9>& texts, const std::string& note);
    // The closing steps of a run with its outcome: Clear (then `afterClear`), the particles
    // drawn, the results shown and kept.
    void FinishRun(ControlId Sender, const RunOutcome& outcome, int steps,
                   MeasuredRun::Source source, const std::function<void()>& afterClear);
    // One sweep step after its count is read, up to its point on the chart (the wait
    // cursor, when shown, goes with it).
    void SweepStep(ControlId Sender, int n);
    // The energy chart's points of a batch of n steps.
    BatchTrace Trace(int n);
    // Shows an input message, `detail` below it, with the focus on the field that failed,
    // its text selected.
    void RefuseInput(TextField* field, const char* message, const std::string& detail);
    // The samples of a new run begin (when they are taken); `movieFrame` keeps the last
    // frames' samples, fading.
    void BeginSamples(bool movieFrame);
    // After each time step of a run: the samples, while they are wanted; a look at the
    // face's events (the wait cursor's).
    AfterEachStep sampler_{[this](SimulationState& s, const StepTaken&) {
        if (sampling_) {
            samples_.Sample(s);
        }
    }};
    AfterEachStep poller_{[this](SimulationState&, const StepTaken&) { waitCursor_.Poll(); }};
    // The closing steps of a configuration built or loaded: energy chart emptied, buttons
    // set for running, the record's row, the Measurements window's content.
    void EnterConfigured();
    // The detail of the fault when a count is too small for one lattice row.
    static std::string RowProblem(int count);
    // The system's part of what the Measurements window shows (count, box, radius,
    // energies of the configuration, time, velocity bound).
    MeasuredRun MeasuredSystem(MeasuredRun::Source source) const;
    // A finished run of `steps` steps is what the Measurements window shows.
    void MeasureRun(MeasuredRun::Source source, int steps);
    // The equilibration's inputs checked: the refusal's text and detail, empty when none.
    std::pair<std::string, std::string> EquilibrateProblem(const std::string& temperature,
                                                           const std::string& steps) const;
    // A fresh configuration (built or loaded) is what the Measurements window shows.
    void MeasureConfiguration();
    void NotifyChanged() {
        if (changed_) {
            changed_();
        }
    }
    // Shows the equilibrium message with the energies behind it.
    void ReportOutOfEquilibrium();
    // The state's inputs, and `steps` as the run's length when given.
    LabRow InputsRow(RecordKind kind, double steps) const;
    // Appends the last finished run to the record as a row of `kind`.
    void RecordLastRun(RecordKind kind, double equilibrationSteps);

    const Controls& c_;
    SimulationState& state_;
    bool busy_ = false;
    ViewRectangle viewRect_;
    WaitCursor waitCursor_;
    LabRecord record_;
    LabRow lastRun_;      // the last finished run's row, without its kind
    int movieFrames_ = 0; // frames shown since Show Movie
    // The energy chart's series, kept to a bounded number of points however long the movie.
    static constexpr int EnergyTracePoints = 1000;
    ThinnedSeries kineticTrace_{EnergyTracePoints};
    ThinnedSeries potentialTrace_{EnergyTracePoints};
    // The P-T chart's two series, bounded the same way however long the sweep.
    static constexpr int SweepChartPoints = 1000;
    ThinnedSeries pressurePoints_{SweepChartPoints};
    ThinnedSeries mechanicalPoints_{SweepChartPoints};
    RunSamples samples_;
    bool sampling_ = false;
    bool samplesCurrent_ = false; // the samples were taken over the last run or configuration
    MeasuredRun measured_;
    double velocityBound_ = 0; // the present configuration's
    double pointsDensity_ = std::numeric_limits<double>::quiet_NaN();
    std::function<void()> changed_;
};
