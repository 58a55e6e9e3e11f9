#pragma once

#include "class/ActivityLimits.h"
#include "class/HandinVerdict.h"
#include "formats/LabRecord.h"

#include <functional>
#include <string_view>
#include <vector>

// Called before each row is replayed, with its index; false stops the replay there (the
// rows left are not replayable then): a pool can end a replay it no longer wants.
using ReplayWatch = std::function<bool(std::size_t row)>;

// A student's hand-in checked. First its rows against the activity's limits, from the rows
// alone: a record beyond them is not allowed, and nothing of it is replayed. Then every row
// made again in order from the session's seed, by the lab's own handlers on a headless
// face, and each compared with the record cell by cell (a movie's frames as the record
// gives them, or not replayable). The whole is reproduced only when every row is; otherwise
// the gravest verdict of a row decides it (not allowed, does not reproduce, not replayable).
// Each call has a face and a system of its own: calls may run on several threads at once.
HandinVerdict ReplayHandin(const std::vector<LabRow>& rows, const ActivityLimits& limits,
                           const ReplayWatch& watch = {});

// The same of the record's CSV as the page and the window write it; a text that is no lab
// record (ReadLabRecordCsv) is unreadable, the reader's error its reason.
HandinVerdict ReplayHandinCsv(std::string_view csv, const ActivityLimits& limits,
                              const ReplayWatch& watch = {});
