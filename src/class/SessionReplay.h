#pragma once

#include "class/HandinVerdict.h"
#include "design/ControlId.h"
#include "formats/LabRecord.h"

#include <memory>
#include <string>
#include <vector>

class HeadlessFace;

// A lab record's rows made again in their order, on one headless face seeded with the
// session's seed as the window and the page seed theirs: each row by the typing and clicks
// that make it there, then every cell of the row the handlers wrote compared with the
// recorded one.
class SessionReplay {
  public:
    explicit SessionReplay(const std::vector<LabRow>& rows);
    ~SessionReplay();
    SessionReplay(const SessionReplay&) = delete;
    SessionReplay& operator=(const SessionReplay&) = delete;

    // Row k, the rows before it replayed. After a row that did not reproduce, or could not
    // be replayed, the state is not known to be the student's (the first step after a
    // configuration still takes the accelerations the last step left): a later row that
    // differs is not replayable then, until a row with steps reproduces again.
    RowVerdict Replay(std::size_t k);

  private:
    // Row k made again and compared.
    RowVerdict Make(std::size_t k);
    RowVerdict Configure(const LabRow& row);
    RowVerdict Run(const LabRow& row);
    RowVerdict SweepPoint(const LabRow& row);
    RowVerdict Equilibrate(const LabRow& row);
    RowVerdict Movie(std::size_t k);
    // The movie's frames: `steps` in all, the last `frame` of them; false when Show Movie
    // is off.
    bool ShowMovie(long long steps, long long frame);
    // The row the handlers wrote after the first `before`, against `recorded`; `command`
    // names what should have written it.
    RowVerdict Compare(const LabRow& recorded, std::size_t before, const char* command);
    void Type(ControlId field, double value);
    void StopSweep();

    const std::vector<LabRow>& rows_;
    std::unique_ptr<HeadlessFace> face_;
    // Why the state is not known to be the student's ("it continues from row 4, which ...");
    // empty while it is.
    std::string stale_;
};
