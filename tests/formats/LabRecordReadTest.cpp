#include "formats/LabRecordRead.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// NaN stands for an empty cell. The last two inputs, "# of Time Intervals" and
// "TimeToEquilibrium", stay empty here; the other kinds of row start from this one and fill in
// what they need.
LabRow Configuration() {
    LabRow row;
    row.kind = RecordKind::Configuration;
    row.inputs = {0.05, 50, 0.9, 0.002, 5, NaN, NaN};
    row.initialEnergy = 31.25;
    row.initialKinetic = 0.1 + 0.2; // 0.30000000000000004: every digit counts
    row.velocityBound = 5;
    row.seed = 2147483646;
    return row;
}

// A row with results whose every number is a hard one to write and read back.
LabRow Measured(RecordKind kind, double steps, double equilibrate) {
    LabRow row = Configuration();
    row.kind = kind;
    row.inputs[5] = steps;
    row.inputs[6] = equilibrate;
    row.hasResults = true;
    row.inEquilibrium = kind != RecordKind::Movie;
    RunResults& r = row.results;
    r.TotalTime = 0.020000000000000004;
    r.Temperature = 5e-324; // the smallest subnormal
    // Compares equal to +0.0, so only a comparison of bits notices a lost sign.
    r.EnergyPerParticle = -0.0;
    r.PressureFlux = 1.7976931348623157e308;
    r.PressureVirial = -1e-300;
    // Above 2^53, where neighbouring doubles lie 16 apart: the digits written must lead back to
    // this very one.
    r.DisplacementSq = 123456789012345680;
    r.VelocityCorrelation = 1.0 / 3;
    r.CompressibilityRatio = -2.5;
    r.VirialRatio = 0.1;
    r.Mechanical.Pressure = 7.528;
    r.Mechanical.StandardError = kind == RecordKind::Run ? 0.026 : NaN; // an empty cell
    r.Mechanical.Standing =
        kind == RecordKind::Run ? ErrorStanding::Reliable : ErrorStanding::TooShort;
    r.Mechanical.Density = 0.0498;
    r.Mechanical.CompressibilityFactor = 1.0 / 7;
    r.EnergyChange = 1e-17;
    // The Run row's -0.01 must not fire it: a refusal case puts energy_warning 1 into that row and
    // expects the reader to object.
    r.EnergyChangeRelative = kind == RecordKind::Movie ? 0.06 : -0.01; // the watch fires
    r.EnergyDriftRate = -3.3e-5;
    row.meanEnergy = 30.000000000000004;
    row.velocityBound = kind == RecordKind::SweepPoint ? 2.718281828459045 : 5;
    return row;
}

std::vector<LabRow> Rows() {
    return {Configuration(), Measured(RecordKind::Run, 10, NaN),
            Measured(RecordKind::Movie, 3, NaN), Measured(RecordKind::SweepPoint, 500, 500)};
}

// The Measurements window's Equilibrate: coupled steps in TimeToEquilibrium, no results.
LabRow Equilibration() {
    LabRow row = Configuration();
    row.kind = RecordKind::Equilibration;
    // inputs[5] stays NaN, because a row of this kind that gives a number of time intervals is
    // refused.
    row.inputs[6] = 2000;
    row.temperatureTarget = 0.7000000000000001;
    row.initialKinetic = 35.00000000000001;
    return row;
}

// Each call starts a new record, so the sequence begins at 1 again and two lists of rows can be
// compared through their texts.
std::string Text(const std::vector<LabRow>& rows) {
    LabRecord record;
    for (const LabRow& row : rows) {
        record.Append(row);
    }
    return record.Csv();
}

// Unlike ==, this tells -0.0 from +0.0 and lets a NaN match a NaN of the same bits, which the
// empty cells need.
bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The fields of a row the record carries, as numbers, in one list.
std::vector<double> Numbers(const LabRow& row) {
    // Kind, flags, seed and the error's standing are not doubles, so the round-trip test compares
    // them separately. Both rows pass through here in the same order, so the number in a failure
    // message means the same field in each.
    std::vector<double> n(row.inputs.begin(), row.inputs.end());
    const RunResults& r = row.results;
    for (double v : ResultValues(r)) {
        n.push_back(v);
    }
    const MechanicalPressure& p = r.Mechanical;
    for (double v :
         {p.Pressure, p.StandardError, p.Density, p.CompressibilityFactor, r.EnergyChange,
          r.EnergyChangeRelative, r.EnergyDriftRate, row.meanEnergy, row.initialEnergy,
          row.initialKinetic, row.velocityBound, row.temperatureTarget}) {
        n.push_back(v);
    }
    return n;
}

TEST(LabRecordRead, GivesBackEveryFieldTheWriterWroteBitForBit) {
    const std::vector<LabRow> rows = Rows();
    const std::string text = Text(rows);
    const LabRecordRead read = ReadLabRecordCsv(text);
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_EQ(read.rows.size(), rows.size());
    // The row without results goes through the same comparison, so the reader has to leave its
    // result fields exactly as a fresh LabRow has them.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const LabRow &a = rows[k], &b = read.rows[k];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.hasResults, b.hasResults);
        EXPECT_EQ(a.inEquilibrium, b.inEquilibrium);
        EXPECT_EQ(a.seed, b.seed);
        EXPECT_EQ(a.results.Mechanical.Standing, b.results.Mechanical.Standing);
        const std::vector<double> x = Numbers(a), y = Numbers(b);
        for (std::size_t n = 0; n < x.size(); ++n) {
            EXPECT_TRUE(SameBits(x[n], y[n])) << "row " << k << " number " << n;
        }
    }
    // Writing the rows again also covers cells that Numbers does not list, such as the sequence.
    EXPECT_EQ(Text(read.rows), text);
}

TEST(LabRecordRead, TakesAnEmptyRecordAndTheLargestSeed) {
    EXPECT_TRUE(ReadLabRecordCsv(LabRecord{}.Csv()).Ok());
    LabRow row = Configuration();
    // 18446744073709551615, or 2^64 - 1: a reader going through double would round it to 2^64.
    // That next integer is among the refused seeds.
    row.seed = std::numeric_limits<std::uint64_t>::max();
    const LabRecordRead read = ReadLabRecordCsv(Text({row}));
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.rows.at(0).seed, row.seed);
}

TEST(LabRecordRead, NamesTheColumnsAsTheHeaderDoes) {
    const std::vector<std::string>& columns = LabRecordColumns();
    // The sequence cell is not among these names, so a line has 36 cells. Index 0 is the kind of
    // row, 1 to 7 are the seven inputs, and the results begin at 8.
    ASSERT_EQ(columns.size(), 35u);
    EXPECT_EQ(columns.front(), "what");
    EXPECT_EQ(columns[1], "Density");
    EXPECT_EQ(columns[8], "Total Time");
    EXPECT_EQ(columns[33], "seed");
    EXPECT_EQ(columns.back(), "temperature_target");
    EXPECT_EQ(LabRowCells(Configuration()).size(), columns.size());
}

// The good record with the cell of `column` on line `line` (2: the first row) replaced.
std::string WithCell(int line, const std::string& column, const std::string& cell) {
    const std::string text = Text(Rows());
    std::size_t start = 0;
    for (int k = 1; k < line; ++k) {
        start = text.find('\n', start) + 1;
    }
    const std::size_t end = text.find('\n', start);
    std::vector<std::string> cells;
    for (std::size_t at = start;; ++at) {
        // Past the line's last comma, find gives a comma of a later line or npos. The minimum cuts
        // both to the end of this line, so the last cell is taken even when it is empty.
        const std::size_t comma = std::min(text.find(',', at), end);
        cells.push_back(text.substr(at, comma - at));
        // The loop's ++at then steps over the comma to the next cell.
        at = comma;
        if (comma == end) {
            break;
        }
    }
    const auto& columns = LabRecordColumns();
    // The + 1 passes the sequence cell, so "what", at index 0, is cell 1. A name not in the list
    // gives 35 + 1 = 36, one past the last cell, and at() throws instead of letting the wrong cell
    // be changed.
    const std::size_t k = std::find(columns.begin(), columns.end(), column) - columns.begin() + 1;
    cells.at(k) = cell;
    std::string changed;
    for (const std::string& c : cells) {
        // An empty string marks the first cell here, which works because a line starts with its
        // sequence or, in the header, that column's name.
        changed += (changed.empty() ? "" : ",") + c;
    }
    return text.substr(0, start) + changed + text.substr(end);
}

TEST(LabRecordRead, RefusesWhatTheWriterDoesNotWriteNamingTheLine) {
    const std::string good = Text(Rows());
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "line 1: empty"},
        {"sequence,what\n", "line 1: not the lab record's header"},
        {good.substr(0, good.size() - 1), "line 5: the record ends inside this line"},
        {good.substr(0, good.find('\n')) + "\r\n", "line 1: a carriage return"},
        {good + "\n", "line 6: 1 cells, the lab record has 36 columns"},
        {good + good.substr(good.find('\n') + 1), "line 6: sequence \"1\", where the lab writes 5"},
        {WithCell(3, "what", "Walk"), "line 3, column what: \"Walk\" is no kind of row"},
        {WithCell(3, "Temperature", "nan"), "line 3, column Temperature: \"nan\" is not a finite"},
        {WithCell(3, "Temperature", "inf"), "column Temperature: \"inf\" is not a finite number"},
        {WithCell(3, "Pflux", "1e999"), "line 3, column Pflux: \"1e999\" is not a finite number"},
        {WithCell(3, "Pflux", "0x10"), "column Pflux: \"0x10\" is not a finite number"},
        {WithCell(3, "Pflux", " 1"), "column Pflux: \" 1\" is not a finite number"},
        {WithCell(3, "Pflux", "+1"), "column Pflux: \"+1\" is not a finite number"},
        {WithCell(3, "Pflux", "\"1\""), "column Pflux: \"\"1\"\" is not a finite number"},
        {WithCell(2, "seed", "-1"), "line 2, column seed: \"-1\" is no seed"},
        {WithCell(2, "seed", "18446744073709551616"),
         "column seed: \"18446744073709551616\" is no"},
        {WithCell(3, "equilibrium", "2"), "line 3, column equilibrium: \"2\" is neither 0 nor 1"},
        {WithCell(3, "pressure_se_status", "good"), "\"good\" is no standing of an error"},
        {WithCell(3, "# of Time Intervals", ""), "line 3: the Run row needs # of Time Intervals"},
        {WithCell(5, "TimeToEquilibrium", ""), "line 5: the P-T point row needs TimeToEquilibrium"},
        {WithCell(2, "TimeToEquilibrium", "5"),
         "line 2: the Initial Configuration row has no Time"},
        {WithCell(3, "Density", ""), "line 3: the Run row needs Density"},
        {WithCell(2, "Total Time", "1"), "line 2: the Initial Configuration row has no results"},
        {WithCell(3, "Total Time", ""), "line 3: the Run row needs its results"},
        {WithCell(3, "E_per_particle", "0.6"), "line 3, column E_per_particle: \"0.6\", where the"},
        {WithCell(3, "energy_warning", "1"), "line 3, column energy_warning: \"1\", where the lab"},
        {WithCell(3, "Temperature", "0.50"), "line 3, column Temperature: \"0.50\", where the lab"},
        {WithCell(3, "seed", "007"), "line 3, column seed: \"007\", where the lab writes \"7\""},
        {WithCell(3, "Pflux", std::string(400, '9')), "\"9999999999999999999999999999999999999999"
                                                      "...\" is not a finite number"},
    };
    for (const Case& c : cases) {
        const LabRecordRead read = ReadLabRecordCsv(c.text);
        EXPECT_NE(read.error.find(c.error), std::string::npos)
            << "expected: " << c.error << "\ngot: " << read.error;
        EXPECT_TRUE(read.rows.empty()) << c.error;
    }
}

// The record as written before the temperature_target column: each line's last cell gone.
std::string WithoutLastColumn(const std::string& text) {
    std::string earlier;
    // The condition sets end before the body uses it and stops after the last newline. An empty
    // last cell still has its comma, so cutting at the last comma removes exactly one cell, in the
    // header too.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = text.substr(start, end - start);
        earlier += line.substr(0, line.rfind(',')) + "\n";
    }
    return earlier;
}

TEST(LabRecordRead, ReadsEquilibrationsAndRecordsWrittenBeforeTheirColumn) {
    const std::vector<LabRow> rows = {Configuration(), Equilibration(),
                                      Measured(RecordKind::Run, 10, NaN)};
    const std::string text = Text(rows);
    const LabRecordRead read = ReadLabRecordCsv(text);
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[1].kind, RecordKind::Equilibration);
    EXPECT_TRUE(SameBits(read.rows[1].temperatureTarget, Equilibration().temperatureTarget));
    EXPECT_EQ(read.rows[1].inputs[6], 2000);
    EXPECT_EQ(Text(read.rows), text);
    // An older record (no equilibrations, one column fewer) reads as the same rows.
    const std::string old = WithoutLastColumn(Text(Rows()));
    const LabRecordRead earlier = ReadLabRecordCsv(old);
    ASSERT_TRUE(earlier.Ok()) << earlier.error;
    // Written again, the older rows gain the missing column as empty cells and equal the present
    // text.
    EXPECT_EQ(Text(earlier.rows), Text(Rows()));

    LabRow untargeted = Equilibration(), targetedRun = Measured(RecordKind::Run, 10, NaN),
           counted = Equilibration(), measured = Measured(RecordKind::Run, 10, NaN);
    untargeted.temperatureTarget = NaN;
    targetedRun.temperatureTarget = 1;
    counted.inputs[5] = 10;
    // A Run row turned into an equilibration: its intervals go, and it gets a TimeToEquilibrium
    // and a target, so the results it still carries are the one thing left to refuse.
    measured.kind = RecordKind::Equilibration;
    measured.inputs[5] = NaN;
    measured.inputs[6] = 10;
    measured.temperatureTarget = 1;
    struct Case {
        std::string text;
        const char* error;
    };
    // The fifth text puts a row of 36 cells under the older header of 35 columns: the header sets
    // the width for the rows below it. The last one shows that the older layout cannot hold an
    // equilibration, as it has no cell for the target.
    const Case cases[] = {
        {Text({Configuration(), untargeted}),
         "line 3: the Equilibration row needs temperature_target"},
        {Text({Configuration(), targetedRun}), "line 3: the Run row has no temperature_target"},
        {Text({Configuration(), counted}), "line 3: the Equilibration row has no # of Time"},
        {Text({Configuration(), measured}), "line 3: the Equilibration row has no results"},
        {WithoutLastColumn(Text({Configuration()})).substr(0, old.find('\n') + 1) +
             Text({Configuration()}).substr(Text({Configuration()}).find('\n') + 1),
         "line 2: 36 cells, the lab record has 35 columns"},
        {WithoutLastColumn(Text({Configuration(), Equilibration()})),
         "line 3: the Equilibration row needs temperature_target"},
    };
    for (const Case& c : cases) {
        const LabRecordRead bad = ReadLabRecordCsv(c.text);
        EXPECT_NE(bad.error.find(c.error), std::string::npos)
            << "expected: " << c.error << "\ngot: " << bad.error;
    }
}

// A session of `rows` rows (a configuration, then runs), of which the record keeps its first
// LabRecord::MaxRows.
LabRecord Session(std::size_t rows) {
    LabRecord record;
    record.Append(Configuration());
    // Starts at 1 because the configuration is the first row. Rows past the bound are appended as
    // well; the record then only counts them.
    for (std::size_t k = 1; k < rows; ++k) {
        record.Append(Measured(RecordKind::Run, 10, NaN));
    }
    return record;
}

// A full record ends in the line that counts the rows not kept: read, it gives the rows kept
// and that count. The line stands only there, as the writer writes it, and no row follows
// the bound.
TEST(LabRecordRead, AFullRecordCountsTheRowsItDidNotKeep) {
    const std::size_t max = LabRecord::MaxRows;
    const LabRecord full = Session(max + 3);
    ASSERT_EQ(full.Rows().size(), max);
    ASSERT_EQ(full.NotKept(), 3);
    const std::string text = full.Csv(), note = NotKeptLine(3) + "\n";
    // The literal fixes the wording, with the singular for one row on the next line; the reader
    // accepts the count only in this form.
    EXPECT_EQ(note, "# the record holds its first 10000 rows; 3 later rows were not kept\n");
    EXPECT_EQ(NotKeptLine(1), "# the record holds its first 10000 rows; 1 later row was not kept");
    ASSERT_EQ(text.substr(text.size() - note.size()), note);
    const LabRecordRead read = ReadLabRecordCsv(text);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.rows.size(), max);
    EXPECT_EQ(read.notKept, 3);
    // A record built from the kept rows has dropped none, so its text lacks the closing line and
    // the note is added here.
    EXPECT_EQ(Text(read.rows) + note, text);
    EXPECT_EQ(Session(max).Csv(), Text(read.rows)); // exactly full: nothing to say

    const std::string rows = text.substr(0, text.size() - note.size());
    // size() - 2 passes over the final newline, so rfind stops at the one before the last row; the
    // row keeps its own newline.
    const std::string lastRow = rows.substr(rows.rfind('\n', rows.size() - 2) + 1);
    // Sequence 10001 is the right next number, so the bound alone is left to refuse the row.
    const std::string beyond = std::to_string(max + 1) + lastRow.substr(lastRow.find(','));
    const std::string at = "line " + std::to_string(max + 2) + ": ";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {Text(Rows()) + note, "line 6: the rows not kept are said only after the record's 10000"},
        {text + NotKeptLine(1) + "\n", at + "the rows not kept are said only after"},
        {rows + beyond, at + "the lab keeps at most 10000 rows"},
        {rows + "# the record holds its first 10000 rows; 03 later rows were not kept\n",
         at + "not the line the lab writes for rows it did not keep"},
        {rows + "# the record holds its first 10000 rows; 1 later rows were not kept\n",
         at + "not the line the lab writes"},
        {rows + "# the record holds its first 10000 rows; 0 later rows were not kept\n",
         at + "not the line the lab writes"},
        {rows + "# 3 rows were not kept\n", at + "not the line the lab writes"},
    };
    for (const Case& c : cases) {
        const LabRecordRead bad = ReadLabRecordCsv(c.text);
        EXPECT_NE(bad.error.find(c.error), std::string::npos)
            << "expected: " << c.error << "\ngot: " << bad.error;
        EXPECT_TRUE(bad.rows.empty()) << c.error;
        // No count comes back either, even from the second text, whose first note is well formed.
        EXPECT_EQ(bad.notKept, 0) << c.error;
    }
}

} // namespace
