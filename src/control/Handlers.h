#pragma once

#include "control/Controls.h"
#include "control/WaitCursor.h"
#include "engine/Real.h"
#include "formats/LabRecord.h"

#include <array>
#include <functional>
#include <string>

class QLineEdit;
class QObject;

// The window's command handlers. Each takes the sender of its event; handlers that need
// another handler's effect call it directly, passing their sender on.
class Handlers {
  public:
    explicit Handlers(Controls& controls) : c_(controls) {}

    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);  // Initial Configuration
    void Button2Click(QObject* Sender);  // Clear
    void Button3Click(QObject* Sender);  // Exit
    void Button4Click(QObject* Sender);  // Run, and each tick of the movie timer
    void Button5Click(QObject* Sender);  // Display P--T, and each tick of the sweep timer
    void Button6Click(QObject* Sender);  // Clear Chart PT
    void Button7Click(QObject* Sender);  // Show Movie
    void Button8Click(QObject* Sender);  // Stop Movie
    void Button9Click(QObject* Sender);  // Stop showing PT
    void Button10Click(QObject* Sender); // Instruction

    // One batch of n steps, with a point per series every n div 20 steps.
    void RunBatch(int n, Real& KineticSum, Real& PotentialSum);
    // One movie frame of s steps, with one point per series at the movie's step total.
    void RunMovieFrame(int N, int s, int& MovieStepTotal, Real& PotentialSum, Real& KineticSum);

    void Edit1Change(QObject* Sender);
    void Edit2Change(QObject* Sender);
    void Edit11Change(QObject* Sender);
    void Edit13Change(QObject* Sender);
    void Edit14Change(QObject* Sender);
    void Edit4Change(QObject* Sender);
    void Edit3Change(QObject* Sender);

    WaitCursor& BusyCursor() { return waitCursor_; }

    // One row per Initial Configuration, Run, movie (at Stop Movie) and sweep point.
    const LabRecord& Record() const { return record_; }
    // The results of the last run, as numbers (the output fields show them rounded).
    const RunResults& LastResults() const { return lastRun_.results; }

  private:
    // Writes the nine result texts into the output fields, in their order.
    // The nine texts into the output fields; the pressure fields' tooltips also get `note`.
    void WriteResults(const std::array<std::string, 9>& texts, const std::string& note);
    // The closing steps of a run: correlations, Clear (then `afterClear`), the particles
    // drawn, the results shown.
    void FinishRun(QObject* Sender, int steps, const std::function<void()>& afterClear);
    // One sweep step after its count is read, up to its point on the chart (the wait
    // cursor, when shown, goes with it).
    void SweepStep(QObject* Sender, int n);
    // Shows an input message with the focus on the field that failed, its text selected.
    void RefuseInput(QLineEdit* field, const char* message);
    // Shows the equilibrium message with the energies behind it.
    void ReportOutOfEquilibrium();
    // The state's inputs, and `steps` as the run's length when given.
    static LabRow InputsRow(RecordKind kind, double steps);
    // Appends the last finished run to the record as a row of `kind`.
    void RecordLastRun(RecordKind kind, double equilibrationSteps);

    Controls& c_;
    WaitCursor waitCursor_;
    LabRecord record_;
    LabRow lastRun_;      // the last finished run's row, without its kind
    int movieFrames_ = 0; // frames shown since Show Movie
};
