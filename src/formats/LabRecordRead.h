#pragma once

#include "formats/LabRecord.h"

#include <string>
#include <string_view>
#include <vector>

// A lab record read back from the CSV that LabRecord::Csv writes, and nothing else: the
// writer's header, then one line per row, numbered from 1, each ending in a line feed, with
// every cell exactly as the writer writes it for the row read (so a number in another form
// than the writer's, or a per-particle column that does not match its total, is refused).
// A record full at LabRecord::MaxRows rows may end in the writer's NotKeptLine. `error`
// names the first line that breaks this ("line 4, column Temperature: ..."); the rows are
// empty then. A record written before its last column (temperature_target) was added is read
// too, that column empty on every row.
struct LabRecordRead {
    std::vector<LabRow> rows;
    long notKept = 0; // the rows the session made beyond those the record kept
    std::string error;
    bool Ok() const { return error.empty(); }
};
LabRecordRead ReadLabRecordCsv(std::string_view text);

// The record's columns after `sequence` ("what", the captions, "E" ... "seed"), and the
// cells the writer writes for one row in that order.
const std::vector<std::string>& LabRecordColumns();
std::vector<std::string> LabRowCells(const LabRow& row);
