#pragma once

#include <string>
#include <vector>

// What the replay of a hand-in found, of each row and of the whole.
enum class Verdict {
    Reproduced,       // replayed, and every cell the same
    DoesNotReproduce, // replayed, and a cell differs (or the lab would not have written it)
    NotAllowed,       // beyond the activity's limits or locked inputs: nothing replayed
    NotReplayable,    // the record alone cannot replay it (said why)
    Unreadable,       // the whole only: the text is no lab record
};

// "reproduced", "does not reproduce", "not allowed", "not replayable", "unreadable".
const char* VerdictWord(Verdict verdict);

// A cell of a row whose replay gave another text.
struct CellDifference {
    std::string column; // the record's column name ("Temperature", "E0", "seed")
    std::string recorded;
    std::string replayed;
};

struct RowVerdict {
    Verdict verdict = Verdict::NotReplayable;
    std::string reason;                      // a line for the teacher; empty when reproduced
    std::vector<CellDifference> differences; // every cell that differs, in column order
};

struct HandinVerdict {
    Verdict verdict = Verdict::NotReplayable;
    std::string reason;           // the first row's reason that decided it ("row 4: ...")
    std::vector<RowVerdict> rows; // one per row of the record, in its order
    double particleSteps = 0;     // the work the record claims, counted before replaying
};
