/*
 * Takes a hand-in from CSV text to a verdict in stages: read the text, check the rows against the
 * limits, replay them in order, then let Decide draw the whole's verdict from the rows. A failure
 * in an early stage returns at once, so the later ones can count on rows that were read, are not
 * empty and keep within the limits.
 */
#include "class/HandinReplay.h"

#include "class/SessionReplay.h"
#include "formats/LabRecordRead.h"

namespace {

HandinVerdict NotAllowed(const LimitCheck& check) {
    HandinVerdict verdict{Verdict::NotAllowed, check.problem, {}, check.particleSteps};
    for (const std::string& problem : check.rows) {
        // A row without a problem of its own still gets an entry, so that the verdict's rows match
        // those of the check one for one.
        verdict.rows.push_back({Verdict::NotAllowed,
                                problem.empty() ? "not replayed: " + check.problem : problem,
                                {}});
    }
    return verdict;
}

// The whole's verdict: the first row of the gravest verdict among the rows decides it.
void Decide(HandinVerdict& verdict) {
    // Gravity comes before position: with row 2 not replayable and row 5 not reproducing, the
    // outer loop meets DoesNotReproduce first and the reason starts with "row 5: ".
    for (Verdict grave : {Verdict::NotAllowed, Verdict::DoesNotReproduce, Verdict::NotReplayable}) {
        for (std::size_t k = 0; k < verdict.rows.size(); ++k) {
            if (verdict.rows[k].verdict == grave) {
                verdict.verdict = grave;
                verdict.reason = "row " + std::to_string(k + 1) + ": " + verdict.rows[k].reason;
                return;
            }
        }
    }
    verdict.verdict = Verdict::Reproduced;
    verdict.reason.clear();
}

} // namespace

HandinVerdict ReplayHandin(const std::vector<LabRow>& rows, const ActivityLimits& limits,
                           const ReplayWatch& watch) {
    if (rows.empty()) {
        return {Verdict::NotReplayable, "the record holds no rows", {}, 0};
    }
    const LimitCheck check = CheckLimits(rows, limits);
    if (!check.problem.empty()) {
        return NotAllowed(check);
    }
    HandinVerdict verdict;
    verdict.particleSteps = check.particleSteps;
    // One replay serves the whole record, since the rows continue one session and must be made in
    // order.
    SessionReplay replay(rows);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (watch && !watch(k)) {
            // The resize keeps the verdicts already made and fills up the rest: 5 rows stopped at
            // k = 2 keep two and gain three. Decide still runs, so a difference found before the
            // stop outweighs the stop itself.
            verdict.rows.resize(rows.size(),
                                {Verdict::NotReplayable, "the replay was stopped before it", {}});
            break;
        }
        verdict.rows.push_back(replay.Replay(k));
    }
    Decide(verdict);
    return verdict;
}

HandinVerdict ReplayHandinCsv(std::string_view csv, const ActivityLimits& limits,
                              const ReplayWatch& watch) {
    const LabRecordRead read = ReadLabRecordCsv(csv);
    if (!read.Ok()) {
        return {Verdict::Unreadable, read.error, {}, 0};
    }
    HandinVerdict verdict = ReplayHandin(read.rows, limits, watch);
    // For another verdict the reason names the deciding row and must stay. The substr drops the
    // line's first two characters, so the rest can follow the semicolon.
    if (read.notKept > 0 && verdict.verdict == Verdict::Reproduced) {
        verdict.reason = "every row kept reproduced; " + NotKeptLine(read.notKept).substr(2);
    }
    return verdict;
}
