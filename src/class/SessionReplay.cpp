/*
 * Replays a recorded lab session on a headless face and judges row by row whether the same cells
 * come out again. Replay calls Make, which picks the steps for the row's kind; these type the
 * row's inputs, click or tick, and give Compare the row count taken beforehand. The face carries
 * its state from one row to the next, so rows must be replayed once each and in order. stale_
 * remembers the row that broke this chain and softens later mismatches.
 */
#include "class/SessionReplay.h"

#include "class/HeadlessFace.h"
#include "class/MoviePlan.h"
#include "design/DesignTable.h"
#include "formats/LabRecordRead.h"
#include "lab/SystemSeed.h"
#include "measure/FullPrecision.h"

namespace {

// The inputs' fields in the order of a row's inputs.
constexpr ControlId InputFields[] = {ControlId::Edit1,  ControlId::Edit2,  ControlId::Edit14,
                                     ControlId::Edit13, ControlId::Edit11, ControlId::Edit4,
                                     ControlId::Edit3};

RowVerdict Off(ControlId button) {
    return {Verdict::DoesNotReproduce,
            std::string(DesignCaption(button)) +
                " is off at this point of the session: the lab could not have written this row",
            {}};
}

// Cells are compared as the text LabRowCells gives, so two numbers that print alike count as
// equal. Both rows must give the same number of cells.
std::vector<CellDifference> Differences(const LabRow& recorded, const LabRow& replayed) {
    const std::vector<std::string> a = LabRowCells(recorded), b = LabRowCells(replayed);
    std::vector<CellDifference> differences;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k] != b[k]) {
            differences.push_back({LabRecordColumns()[k], a[k], b[k]});
        }
    }
    return differences;
}

// Needs at least one difference. With three of them the text spells out the first and ends in
// "(and 2 more cells)".
std::string DifferenceText(const std::vector<CellDifference>& differences) {
    const CellDifference& first = differences.front();
    std::string text = first.column + " recorded " + first.recorded + ", replayed " +
                       (first.replayed.empty() ? "nothing" : first.replayed);
    if (differences.size() > 1) {
        text += " (and " + std::to_string(differences.size() - 1) + " more cells)";
    }
    return text;
}

} // namespace

// The rows are kept by reference, so they must outlive this object. Seeding happens once, here,
// from the first row; the seeds of later rows are not applied.
SessionReplay::SessionReplay(const std::vector<LabRow>& rows)
    : rows_(rows), face_(std::make_unique<HeadlessFace>()) {
    if (!rows.empty()) {
        SeedOrClock(face_->Simulation().Random, rows.front().seed);
    }
}

// Defined here, where HeadlessFace is a complete type, as unique_ptr needs to delete it.
SessionReplay::~SessionReplay() = default;

RowVerdict SessionReplay::Replay(std::size_t k) {
    RowVerdict verdict = Make(k);
    const LabRow& row = rows_[k];
    if (verdict.verdict == Verdict::Reproduced) {
        // A matching row without results says too little about the state, so stale_ stays as it
        // is.
        if (row.hasResults) {
            stale_.clear(); // the same steps from the same state: the student's state again
        }
        return verdict;
    }
    // After an earlier break a mismatch may come from the state alone, so it is not held against
    // this row, and the earlier reason is kept.
    if (!stale_.empty()) {
        if (verdict.verdict == Verdict::DoesNotReproduce) {
            verdict.verdict = Verdict::NotReplayable;
            verdict.reason = stale_;
        }
        return verdict;
    }
    // Row numbers in the text start at 1: index 3 reads as row 4.
    stale_ = "it continues from row " + std::to_string(k + 1) + ", which " +
             (verdict.verdict == Verdict::DoesNotReproduce ? "does not reproduce"
                                                           : "the record cannot replay");
    return verdict;
}

RowVerdict SessionReplay::Make(std::size_t k) {
    const LabRow& row = rows_[k];
    switch (row.kind) {
    case RecordKind::Configuration:
        return Configure(row);
    case RecordKind::SweepPoint:
        return SweepPoint(row);
    case RecordKind::Run:
        return Run(row);
    case RecordKind::Equilibration:
        return Equilibrate(row);
    // A movie is made from the index rather than the row, since its plan is worked out from the
    // whole list of rows.
    case RecordKind::Movie:
        break;
    }
    return Movie(k);
}

RowVerdict SessionReplay::Configure(const LabRow& row) {
    StopSweep();
    // Only the first five inputs are typed here; inputs[5] and inputs[6] are left to the commands
    // that use them.
    for (std::size_t k = 0; k < 5; ++k) {
        Type(InputFields[k], row.inputs[k]);
    }
    // Instruction turns Initial Configuration on when it shows the text (a second click
    // when the text is already shown).
    for (int k = 0; k < 2 && !face_->Handles().Button1->Enabled(); ++k) {
        face_->Click(ControlId::Button10);
    }
    // The count taken before the click is the index at which Compare looks for the new row.
    const std::size_t before = face_->Commands().Record().Rows().size();
    face_->Click(ControlId::Button1);
    return Compare(row, before, DesignCaption(ControlId::Button1));
}

RowVerdict SessionReplay::Run(const LabRow& row) {
    StopSweep();
    Type(ControlId::Edit4, row.inputs[5]);
    const std::size_t before = face_->Commands().Record().Rows().size();
    if (!face_->Click(ControlId::Button4)) {
        return Off(ControlId::Button4);
    }
    return Compare(row, before, DesignCaption(ControlId::Button4));
}

// Unlike the other commands this one leaves a sweep running, since each further point is the next
// tick of the same sweep.
RowVerdict SessionReplay::SweepPoint(const LabRow& row) {
    Type(ControlId::Edit3, row.inputs[6]);
    const std::size_t before = face_->Commands().Record().Rows().size();
    // The sweep's next tick, or Display P-T to start it.
    if (!face_->Tick(ControlId::Timer2) && !face_->Click(ControlId::Button5)) {
        return Off(ControlId::Button5);
    }
    return Compare(row, before, DesignCaption(ControlId::Button5));
}

// The Measurements window's Equilibrate, its two fields typed as the row holds them.
RowVerdict SessionReplay::Equilibrate(const LabRow& row) {
    StopSweep();
    const std::size_t before = face_->Commands().Record().Rows().size();
    face_->Commands().Equilibrate(FullPrecision(row.temperatureTarget),
                                  FullPrecision(row.inputs[6]));
    return Compare(row, before, "Equilibrate");
}

RowVerdict SessionReplay::Movie(std::size_t k) {
    const MoviePlan plan = PlanMovie(rows_, k);
    // A plan with a problem returns before the face is touched, so the state stays as the previous
    // row left it.
    if (!plan.problem.empty()) {
        return {Verdict::NotReplayable,
                "the record keeps only the movie's last frame, and " + plan.problem,
                {}};
    }
    StopSweep();
    const std::size_t before = face_->Commands().Record().Rows().size();
    if (!ShowMovie(static_cast<long long>(plan.steps), plan.frame)) {
        return Off(ControlId::Button7);
    }
    return Compare(rows_[k], before, DesignCaption(ControlId::Button7));
}

bool SessionReplay::ShowMovie(long long steps, long long frame) {
    if (!face_->Click(ControlId::Button7)) {
        return false;
    }
    // Frames of `frame` steps, after a shorter first one where the steps do not divide.
    const long long first = steps % frame;
    // For 1050 steps in frames of 100, one frame of 50 comes first and ten of 100 follow; 1000
    // steps need no short one. `frame` must not be 0, as it is the divisor.
    if (first > 0) {
        Type(ControlId::Edit4, static_cast<double>(first));
        face_->Tick(ControlId::Timer1);
    }
    Type(ControlId::Edit4, static_cast<double>(frame));
    // A tick that returns false ends the loop before all steps are done.
    for (long long done = first; done < steps && face_->Tick(ControlId::Timer1); done += frame) {
    }
    face_->Click(ControlId::Button8); // Stop Movie writes its row (unless the movie stopped)
    return true;
}

RowVerdict SessionReplay::Compare(const LabRow& recorded, std::size_t before, const char* command) {
    const std::vector<LabRow>& written = face_->Commands().Record().Rows();
    const std::vector<std::string> boxes = face_->TakeBoxes();
    if (written.size() <= before) {
        return {Verdict::DoesNotReproduce,
                std::string(command) + " wrote no row" +
                    (boxes.empty() ? std::string() : ": " + boxes.front()),
                {}};
    }
    // Only the first new row is compared, even if the command wrote more after it.
    std::vector<CellDifference> differences = Differences(recorded, written[before]);
    if (differences.empty()) {
        return {Verdict::Reproduced, "", {}};
    }
    // The text is built before the list is moved away: a braced list is evaluated from left to
    // right.
    return {Verdict::DoesNotReproduce, DifferenceText(differences), std::move(differences)};
}

void SessionReplay::Type(ControlId field, double value) {
    face_->Type(field, FullPrecision(value));
}

void SessionReplay::StopSweep() {
    if (face_->Handles().Timer2->Active()) {
        face_->Click(ControlId::Button9);
    }
}
