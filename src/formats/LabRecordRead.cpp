/*
 * Reads the record's CSV back into rows and accepts only text that the writer itself would
 * produce. Each row line is split, its cells are checked against their columns, turned into a
 * LabRow and checked against the shape of the row's kind; the row is then written again and
 * compared cell by cell. The header, the column list and the expected cells all come from
 * LabRecord::Csv. The cell checks must run before the conversions, which dereference optionals
 * without testing them. The first problem ends the reading with a message and no rows.
 */
#include "formats/LabRecordRead.h"

#include "measure/CharConv.h"
#include "measure/MeanError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

constexpr double None = std::numeric_limits<double>::quiet_NaN();
// "what" is cell 0 once the sequence is removed, so the seven inputs fill cells 1 to 7 and the
// outputs start at 8.
constexpr std::size_t FirstInput = 1, FirstOutput = 8; // cells after "what"

// Empty cells are kept and quotes have no meaning: "a,,b" gives three cells, the middle one empty.
// An empty line still gives one cell, so the first cell can always be read.
std::vector<std::string> SplitCells(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string_view::npos;
         start = comma + 1) {
        cells.emplace_back(line.substr(start, comma - start));
    }
    cells.emplace_back(line.substr(start));
    return cells;
}

// The writer's lines for a record of these rows, without their line ends.
std::vector<std::string> WrittenLines(const LabRecord& record) {
    // Text after the last line feed would be left out, but Csv ends every line with one.
    const std::string text = record.Csv();
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

const std::string& WrittenHeader() {
    // An empty record writes its header and nothing else, so the first line is the header in the
    // writer's own words.
    static const std::string header = WrittenLines(LabRecord{}).front();
    return header;
}

// The column the lab added last: records written before it end their lines one cell sooner.
constexpr std::string_view LastAdded = ",temperature_target";

// The header of a record written before the last column was added.
const std::string& EarlierHeader() {
    // The cut goes by length alone, so LastAdded must be exactly how the current header ends; when
    // a column is appended, both have to be reconsidered together.
    static const std::string header =
        WrittenHeader().substr(0, WrittenHeader().size() - LastAdded.size());
    return header;
}

// An unknown name is a mistake in this program, not in the record being read, so it throws instead
// of becoming a read error.
std::size_t Column(std::string_view name) {
    const auto& columns = LabRecordColumns();
    const auto at = std::find(columns.begin(), columns.end(), name);
    if (at == columns.end()) {
        throw std::logic_error("the lab record has no column " + std::string(name));
    }
    return static_cast<std::size_t>(at - columns.begin());
}

// A cell as a message quotes it: at most 40 characters of it.
std::string Quoted(const std::string& cell) {
    return "\"" + (cell.size() > 40 ? cell.substr(0, 40) + "..." : cell) + "\"";
}

// The number must fill the whole cell and be finite: "1.5x" and "inf" both give nothing.
std::optional<double> FiniteNumber(const std::string& cell) {
    double value = 0;
    const char* end = cell.data() + cell.size();
    const auto [ptr, ec] = DoubleFromChars(cell.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Signs, blanks and values beyond 64 bits are refused. Leading zeros pass here, but "007" fails
// later, when the rewritten row says 7.
std::optional<std::uint64_t> WholeNumber(const std::string& cell) {
    std::uint64_t value = 0;
    const char* end = cell.data() + cell.size();
    const auto [ptr, ec] = std::from_chars(cell.data(), end, value);
    if (ec != std::errc() || ptr != end || cell.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<RecordKind> KindNamed(const std::string& cell) {
    // A new kind must be added to this list as well, or the reader refuses the rows that the
    // writer names after it.
    for (RecordKind kind : {RecordKind::Configuration, RecordKind::Run, RecordKind::Movie,
                            RecordKind::SweepPoint, RecordKind::Equilibration}) {
        if (cell == RecordKindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<ErrorStanding> StandingNamed(const std::string& cell) {
    for (ErrorStanding standing :
         {ErrorStanding::TooShort, ErrorStanding::Provisional, ErrorStanding::Reliable,
          ErrorStanding::Settling, ErrorStanding::Drifting}) {
        if (cell == StandingWord(standing)) {
            return standing;
        }
    }
    return std::nullopt;
}

// What may stand in the cell of column `k`, empty where it may hold anything it holds.
std::string CellProblem(std::size_t k, const std::string& cell) {
    // Looked up on the first call and then kept; the positions count from "what" as 0, the same
    // way as the cells passed in.
    static const std::size_t what = Column("what"), status = Column("pressure_se_status"),
                             seed = Column("seed"), equilibrium = Column("equilibrium"),
                             warning = Column("energy_warning");
    if (k == what) {
        return KindNamed(cell) ? "" : "is no kind of row the lab writes";
    }
    if (k == status) {
        return cell.empty() || StandingNamed(cell) ? "" : "is no standing of an error";
    }
    if (k == seed) {
        return WholeNumber(cell) ? "" : "is no seed";
    }
    if (k == equilibrium || k == warning) {
        return cell.empty() || cell == "0" || cell == "1" ? "" : "is neither 0 nor 1";
    }
    return cell.empty() || FiniteNumber(cell) ? "" : "is not a finite number";
}

double Number(const std::vector<std::string>& cells, std::size_t k) {
    // The dereference relies on CellProblem having passed this cell; an empty cell becomes NaN,
    // which Cell writes as empty again.
    return cells[k].empty() ? None : *FiniteNumber(cells[k]);
}

double Number(const std::vector<std::string>& cells, std::string_view column) {
    return Number(cells, Column(column));
}

void ReadResults(const std::vector<std::string>& cells, LabRow& row) {
    RunResults& r = row.results;
    // Same order as ResultValues, since the cells are matched to these fields by position.
    Real* outputs[] = {&r.TotalTime,           &r.Temperature,          &r.EnergyPerParticle,
                       &r.PressureFlux,        &r.PressureVirial,       &r.DisplacementSq,
                       &r.VelocityCorrelation, &r.CompressibilityRatio, &r.VirialRatio};
    for (std::size_t k = 0; k < std::size(outputs); ++k) {
        *outputs[k] = Number(cells, FirstOutput + k);
    }
    MechanicalPressure& p = r.Mechanical;
    p.Pressure = Number(cells, "pressure");
    p.StandardError = Number(cells, "pressure_se");
    const std::string& standing = cells[Column("pressure_se_status")];
    // An empty status names no standing, so TooShort takes its place; the comparison with the
    // rewritten row then decides whether the empty cell is accepted.
    p.Standing = standing.empty() ? ErrorStanding::TooShort : *StandingNamed(standing);
    p.Density = Number(cells, "actual_density");
    p.CompressibilityFactor = Number(cells, "compressibility_factor");
    r.EnergyChange = Number(cells, "energy_change_per_particle");
    r.EnergyChangeRelative = Number(cells, "energy_change_relative");
    r.EnergyDriftRate = Number(cells, "energy_drift_rate_per_particle");
    row.meanEnergy = Number(cells, "E");
    row.inEquilibrium = cells[Column("equilibrium")] == "1";
}

// The row the cells stand for (each cell already of its column's kind).
LabRow RowOf(const std::vector<std::string>& cells) {
    LabRow row;
    row.kind = *KindNamed(cells[0]);
    for (std::size_t k = 0; k < row.inputs.size(); ++k) {
        row.inputs[k] = Number(cells, FirstInput + k);
    }
    // The first output cell decides for the whole row. If it is empty while other result cells are
    // filled, those are not read, and the comparison with the rewritten row reports them.
    row.hasResults = !cells[FirstOutput].empty();
    if (row.hasResults) {
        ReadResults(cells, row);
    }
    row.initialEnergy = Number(cells, "E0");
    row.initialKinetic = Number(cells, "K0");
    row.velocityBound = Number(cells, "velocity_bound");
    // A seed cell is never empty at this point, because CellProblem demands a whole number there,
    // unlike in the numeric columns.
    row.seed = *WholeNumber(cells[Column("seed")]);
    row.temperatureTarget = Number(cells, "temperature_target");
    return row;
}

// The inputs each kind of row holds (Density ... TimeToEquilibrium), whether it has results
// and whether a temperature target: what the lab's commands write.
struct RowShape {
    std::array<bool, 7> inputs;
    bool results;
    bool target;
};
RowShape ShapeOf(RecordKind kind) {
    constexpr bool y = true, n = false;
    switch (kind) {
    case RecordKind::Configuration:
        return {{y, y, y, y, y, n, n}, false, false};
    case RecordKind::Run:
    case RecordKind::Movie:
        return {{y, y, y, y, y, y, n}, true, false};
    case RecordKind::Equilibration:
        return {{y, y, y, y, y, n, y}, false, true};
    // A sweep point leaves the switch for the return below, which also gives every path a result.
    case RecordKind::SweepPoint:
        break;
    }
    return {{y, y, y, y, y, y, y}, true, false};
}

// Whether the row holds the inputs and results its kind has, and no others.
std::string ShapeProblem(const LabRow& row) {
    const RowShape shape = ShapeOf(row.kind);
    const std::string kind = std::string("the ") + RecordKindName(row.kind) + " row";
    for (std::size_t k = 0; k < row.inputs.size(); ++k) {
        // Equality is the mismatch here: NaN where an input is required means it is missing, and a
        // number where none belongs means it is surplus.
        if (std::isnan(row.inputs[k]) == shape.inputs[k]) {
            return kind + (shape.inputs[k] ? " needs " : " has no ") + InputCaptions()[k];
        }
    }
    if (row.hasResults != shape.results) {
        return kind + (shape.results ? " needs its results" : " has no results");
    }
    if (std::isnan(row.temperatureTarget) == shape.target) {
        return kind + (shape.target ? " needs" : " has no") + " temperature_target";
    }
    return "";
}

// The first cell of the line that is not of its column's kind, or not as the writer writes
// the row; empty when there is none.
std::string LineProblem(const std::vector<std::string>& cells, LabRow& row) {
    const auto& columns = LabRecordColumns();
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::string problem = CellProblem(k, cells[k]);
        if (!problem.empty()) {
            return ", column " + columns[k] + ": " + Quoted(cells[k]) + " " + problem;
        }
    }
    // Safe to convert only now that every cell has passed its column's check.
    row = RowOf(cells);
    if (const std::string problem = ShapeProblem(row); !problem.empty()) {
        return ": " + problem;
    }
    // Derived cells such as E_per_particle and energy_warning are not read into the row; the
    // writer computes them afresh, so this comparison is their real check. It also refuses other
    // spellings of the same number.
    const std::vector<std::string> written = LabRowCells(row);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (cells[k] != written[k]) {
            return ", column " + columns[k] + ": " + Quoted(cells[k]) + ", where the lab writes " +
                   Quoted(written[k]) + " for this row";
        }
    }
    return "";
}

// Line `number` (2 onwards: row number - 1), without its line end, read into `row`; `earlier`:
// of a record without the last column added (read as empty).
std::string ReadRowLine(std::string_view line, std::size_t number, bool earlier, LabRow& row) {
    const std::string where = "line " + std::to_string(number);
    std::vector<std::string> cells = SplitCells(line);
    // LabRecordColumns leaves out the sequence, hence the 1 added: a current line has 36 cells. An
    // earlier one lacks the last column, so the two differences cancel and it has 35.
    const std::size_t columns = LabRecordColumns().size() + (earlier ? 0 : 1);
    if (cells.size() != columns) {
        return where + ": " + std::to_string(cells.size()) + " cells, the lab record has " +
               std::to_string(columns) + " columns";
    }
    if (cells[0] != std::to_string(number - 1)) {
        return where + ": sequence " + Quoted(cells[0]) + ", where the lab writes " +
               std::to_string(number - 1);
    }
    cells.erase(cells.begin());
    if (earlier) {
        // The padding gives both formats the same cell positions. It reads as no temperature
        // target, so an Equilibration row in an earlier record is refused by ShapeProblem.
        cells.emplace_back();
    }
    const std::string problem = LineProblem(cells, row);
    return problem.empty() ? "" : where + problem;
}

// The problem of line `number` as a line: cut short, or with a carriage return.
std::string LineEndProblem(std::string_view line, std::size_t number, bool ended) {
    const std::string where = "line " + std::to_string(number);
    if (!ended) {
        return where + ": the record ends inside this line (cut short?)";
    }
    if (line.find('\r') != std::string_view::npos) {
        return where + ": a carriage return (the lab writes plain line feeds)";
    }
    return "";
}

// Line `number` after the rows read so far: where a row may stand, a row; the last line of
// a full record, what NotKeptLine writes for its count.
std::string ReadLine(std::string_view line, std::size_t number, bool last, bool earlier,
                     LabRecordRead& read) {
    const std::string where = "line " + std::to_string(number);
    if (line.substr(0, 2) == "# ") {
        const std::size_t of = line.find(" rows; ");
        // The count stands between " rows; ", which is seven characters long, and the next space:
        // "rows; 25 later" gives 25. If no space follows, the length is larger than what remains
        // and substr stops at the line's end.
        const std::optional<std::uint64_t> count =
            of == std::string_view::npos
                ? std::nullopt
                : WholeNumber(std::string(line.substr(of + 7, line.find(' ', of + 7) - of - 7)));
        // Zero is refused because the writer adds this line only when rows were left out.
        // Rebuilding the line from the count checks all of its other words at once.
        if (!count || *count == 0 || line != NotKeptLine(static_cast<long>(*count))) {
            return where + ": not the line the lab writes for rows it did not keep";
        }
        if (!last || read.rows.size() != LabRecord::MaxRows) {
            return where + ": the rows not kept are said only after the record's " +
                   std::to_string(LabRecord::MaxRows) + " rows, on its last line";
        }
        read.notKept = static_cast<long>(*count);
        return "";
    }
    if (read.rows.size() == LabRecord::MaxRows) {
        return where + ": the lab keeps at most " + std::to_string(LabRecord::MaxRows) + " rows";
    }
    // The row is added before its line is checked; if a problem turns up, ReadLabRecordCsv clears
    // all the rows, so a half-read one never reaches the caller.
    return ReadRowLine(line, number, earlier, read.rows.emplace_back());
}

} // namespace

const std::vector<std::string>& LabRecordColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> cells = SplitCells(WrittenHeader());
        cells.erase(cells.begin());
        return cells;
    }();
    return columns;
}

std::vector<std::string> LabRowCells(const LabRow& row) {
    LabRecord record;
    record.Append(row);
    std::vector<std::string> cells = SplitCells(WrittenLines(record).at(1));
    cells.erase(cells.begin());
    return cells;
}

LabRecordRead ReadLabRecordCsv(std::string_view text) {
    LabRecordRead read;
    std::size_t number = 1;
    bool earlier = false; // a record written before the last column was added
    for (std::size_t start = 0; start < text.size(); ++number) {
        // Without a further line feed the end is the text's size, which is how LineEndProblem
        // learns that the line was cut short.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        read.error = LineEndProblem(line, number, end < text.size());
        if (read.error.empty() && number == 1) {
            // Only the header decides between the two formats, and the answer holds for every line
            // after it.
            earlier = line == EarlierHeader();
            if (!earlier && line != WrittenHeader()) {
                read.error = "line 1: not the lab record's header";
            }
        }
        if (read.error.empty() && number > 1) {
            // A line is the last when its line feed is the text's final character.
            read.error = ReadLine(line, number, end + 1 >= text.size(), earlier, read);
        }
        if (!read.error.empty()) {
            read.rows.clear();
            read.notKept = 0;
            return read;
        }
        start = end + 1;
    }
    // The number stays 1 only when the loop never ran, that is, for an empty text; a header alone
    // leaves it at 2 and is a valid record without rows.
    if (number == 1) {
        read.error = "line 1: empty, where the lab record's header stands";
    }
    return read;
}
