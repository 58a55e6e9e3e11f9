#include "../TextTable.h"
#include "LabFixture.h"

#include "measure/NumberFormat.h"
#include "measure/Results.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#ifdef LJLAB_RUN_TOOL
#include "../tools/run/ToolRunner.h"
#endif

namespace {

class Export : public LabTest {
  protected:
    // The steps are text because they are typed into the field as a user would; a disabled Button4
    // fails the test inside Click.
    void RunSteps(const char* steps) {
        Type(c().Edit4, steps);
        Click(c().Button4);
    }
    // Sweep points until Series1 holds `points`, then stops the sweep.
    void Sweep(int points) {
        Type(c().Edit3, "20");
        Click(c().Button5);
        // TickSweep looks at the whole count of Series1, so points it still holds when the ticks
        // begin count towards `points`.
        TickSweep(points);
        Click(c().Button9);
    }
    // Gives bare names, without subfolders' contents. A set makes two listings comparable whatever
    // order the file system reports; a folder that does not exist throws.
    static std::set<std::string> FolderEntries(const std::string& folder) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(Export, LabRecordHoldsEveryCommandInOrderWithTheFieldValues) {
    const auto fieldTexts = [this] {
        std::vector<std::string> texts;
        for (FakeField* f : {c().Edit12, c().Edit5, c().Edit6, c().Edit7, c().Edit8, c().Edit9,
                             c().Edit10, c().Edit15, c().Edit16}) {
            texts.push_back(f->Text());
        }
        return texts;
    };
    std::vector<std::vector<std::string>> shown;
    Configure();
    RunSteps("20");
    shown.push_back(fieldTexts());
    RunSteps("40");
    shown.push_back(fieldTexts());
    Click(c().Button7);
    TickMovie([this] { return State.MovieStepTotal >= 200; });
    Click(c().Button8);
    shown.push_back(fieldTexts());
    Sweep(3);
    ASSERT_TRUE(boxes.empty());

    const std::vector<LabRow>& rows = Commands().Record().Rows();
    const std::vector<RecordKind> kinds = {
        RecordKind::Configuration, RecordKind::Run,        RecordKind::Run,       RecordKind::Movie,
        RecordKind::SweepPoint,    RecordKind::SweepPoint, RecordKind::SweepPoint};
    ASSERT_EQ(rows.size(), kinds.size());
    shown.push_back(fieldTexts()); // the last sweep point's
    const std::size_t withFields[] = {1, 2, 3, 6};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].kind, kinds[k]) << k;
        EXPECT_EQ(rows[k].inputs[0], 0.05);
        EXPECT_EQ(rows[k].inputs[1], 50);
        EXPECT_EQ(rows[k].hasResults, k > 0);
    }
    EXPECT_EQ(rows[1].inputs[5], 20);
    EXPECT_EQ(rows[2].inputs[5], 40);
    EXPECT_EQ(rows[6].inputs[6], 20);
    for (std::size_t s = 0; s < 4; ++s) {
        const std::array<double, 9> values = ResultValues(rows[withFields[s]].results);
        for (std::size_t k = 0; k < 9; ++k) {
            EXPECT_EQ(FormatGeneral4(values[k], '.'), shown[s][k]) << "row " << withFields[s];
        }
    }
    // The sweep points are the chart's points, in the order they came.
    const std::vector<std::string> csv = Lines(Commands().Record().Csv());
    ASSERT_EQ(csv.size(), rows.size() + 1);
    const std::vector<std::string> header = Cells(csv[0]);
    ASSERT_EQ(header.size(), 36u);
    EXPECT_EQ(Cells(csv[1])[1], "Initial Configuration");
    EXPECT_EQ(Cells(csv[4])[1], "Movie");
    EXPECT_EQ(Cells(csv[7])[1], "P-T point");
    EXPECT_EQ(header[20], "equilibrium");
    EXPECT_EQ(Cells(csv[7])[20], "1");
    // The mechanical pressure and its companions: empty for the configuration, exact after.
    EXPECT_EQ(header[22], "pressure");
    EXPECT_EQ(Cells(csv[1])[22], "");
    const MechanicalPressure& p = rows[6].results.Mechanical;
    EXPECT_EQ(std::strtod(Cells(csv[7])[22].c_str(), nullptr), p.Pressure);
    EXPECT_EQ(std::strtod(Cells(csv[7])[25].c_str(), nullptr), p.Density);
    EXPECT_EQ(std::strtod(Cells(csv[7])[26].c_str(), nullptr), p.CompressibilityFactor);
    EXPECT_EQ(std::strtod(Cells(csv[7])[21].c_str(), nullptr), rows[6].initialKinetic);
    // The velocity bound (Max. Velocity, or the sweep point's own draw), E and E0 per particle.
    EXPECT_EQ(header[27], "velocity_bound");
    EXPECT_EQ(header[28], "E_per_particle");
    EXPECT_EQ(header[29], "E0_per_particle");
    EXPECT_EQ(Cells(csv[1])[27], "5");
    const double bound = std::strtod(Cells(csv[7])[27].c_str(), nullptr);
    EXPECT_GT(bound, 0);
    EXPECT_LT(bound, 5);
    EXPECT_EQ(bound, rows[6].velocityBound);
    EXPECT_EQ(std::strtod(Cells(csv[7])[28].c_str(), nullptr), rows[6].meanEnergy / 50);
    EXPECT_EQ(std::strtod(Cells(csv[7])[29].c_str(), nullptr), rows[6].initialEnergy / 50);
    EXPECT_EQ(Cells(csv[1])[28], "");
    // The energy watch and the session's seed (the fixture's 1) on every row.
    EXPECT_EQ(header[30], "energy_change_per_particle");
    EXPECT_EQ(header[31], "energy_change_relative");
    EXPECT_EQ(header[33], "energy_warning");
    EXPECT_EQ(header[34], "seed");
    EXPECT_EQ(header[35], "temperature_target"); // an equilibration's only
    EXPECT_EQ(Cells(csv[7])[35], "");
    EXPECT_EQ(std::strtod(Cells(csv[7])[30].c_str(), nullptr), rows[6].results.EnergyChange);
    EXPECT_EQ(std::strtod(Cells(csv[7])[31].c_str(), nullptr),
              rows[6].results.EnergyChangeRelative);
    EXPECT_EQ(Cells(csv[7])[33], "0");
    EXPECT_EQ(Cells(csv[1])[34], "1");
    EXPECT_EQ(Cells(csv[7])[34], "1");
    EXPECT_EQ(header[24], "pressure_se_status");
    EXPECT_EQ(Cells(csv[1])[24], "");
    EXPECT_EQ(Cells(csv[7])[24], StandingWord(p.Standing));
    EXPECT_EQ(header[32], "energy_drift_rate_per_particle");
    EXPECT_EQ(std::strtod(Cells(csv[7])[32].c_str(), nullptr), rows[6].results.EnergyDriftRate);
}

TEST_F(Export, CopyResultsIsOneSpreadsheetRowOfInputsAndFullPrecisionOutputs) {
    Configure();
    RunSteps("30");
    const std::vector<std::string> lines = Lines(Exporter().ResultsText());
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> header = Cells(lines[0], '\t');
    const std::vector<std::string> values = Cells(lines[1], '\t');
    ASSERT_EQ(header.size(), 24u);
    ASSERT_EQ(values.size(), 24u);
    EXPECT_EQ(header[0], "Density");
    EXPECT_EQ(header[6], "TimeToEquilibrium");
    EXPECT_EQ(header[7], "Total Time");
    EXPECT_EQ(header[15], "Virial/2T");
    EXPECT_EQ(values[1], "50");
    const std::array<double, 9> results = ResultValues(Commands().LastResults());
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(std::strtod(values[k + 7].c_str(), nullptr), results[k]);
    }
    // The run's figures beyond the outputs: pressure and error, density, bound, energies.
    const LabRow& run = Commands().LastRun();
    const std::pair<const char*, double> figures[] = {
        {"Pressure", run.results.Mechanical.Pressure},
        {"Pressure standard error", run.results.Mechanical.StandardError},
        {"Actual density", 50.0 / (43 * 23)},
        {"Compressibility factor P/(nT)", run.results.Mechanical.CompressibilityFactor},
        {"Velocity bound", 5},
        {"E per particle", run.meanEnergy / 50},
        {"E0 per particle", State.InitialEnergy / 50}};
    for (std::size_t k = 0; k < std::size(figures); ++k) {
        EXPECT_EQ(header[16 + k], figures[k].first);
        if (std::isnan(figures[k].second)) { // no error for a short run: an empty cell
            EXPECT_EQ(values[16 + k], "") << header[16 + k];
        } else {
            EXPECT_EQ(std::strtod(values[16 + k].c_str(), nullptr), figures[k].second)
                << header[16 + k];
        }
    }
    EXPECT_EQ(std::strtod(values[21].c_str(), nullptr), std::strtod(values[9].c_str(), nullptr));
    // 30 steps of the gas right after Initial Configuration: the lattice still melting, no
    // error, and the row says so.
    EXPECT_EQ(header[23], "Pressure error standing");
    EXPECT_EQ(values[23], "settling");
}

// A name the user gives with a suffix of its own is kept; a bare one gets the file type's.
// The first question opens in the face's documents folder, later ones where the last file
// went; a question answered with a folder or a bare suffix writes nothing.
TEST_F(Export, SavedNamesKeepTheirOwnSuffixAndTheFirstQuestionOpensInDocuments) {
    Configure();
    RunSteps("20");
    struct Case {
        const char* typed;
        const char* written;
        void (Exports::*save)();
    };
    // The member pointer lets one table drive both SaveState and SaveLabRecord. The order matters:
    // just the first entry expects the documents folder.
    const Case cases[] = {{"state1.txt", "state1.txt", &Exports::SaveState},
                          {"mystate", "mystate.state", &Exports::SaveState},
                          {"record.txt", "record.txt", &Exports::SaveLabRecord},
                          {"record", "record.csv", &Exports::SaveLabRecord}};
    bool first = true;
    for (const Case& k : cases) {
        // The answer must be in place before the save, which asks its question and writes the file
        // within the same call.
        form().saveAnswer = PathOf(k.typed);
        (Exporter().*k.save)();
        EXPECT_TRUE(std::filesystem::exists(PathOf(k.written))) << k.typed;
        const std::string offeredFolder =
            std::filesystem::path(form().offered).parent_path().string();
        // The first file went to Folder(), so later questions must open there, also when the kind
        // of file changes from state to record.
        EXPECT_EQ(offeredFolder, first ? form().documents : Folder()) << k.typed;
        first = false;
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("state1.txt.state")));
    EXPECT_EQ(form().offered, Folder() + "/lab-record.csv");
    const std::set<std::string> before = FolderEntries(Folder());
    // None of these answers holds a usable file name: the folder itself, a bare suffix, the folder
    // with a trailing slash, and nothing at all.
    for (const std::string& answer : {Folder(), PathOf(".csv"), Folder() + "/", std::string()}) {
        form().saveAnswer = answer;
        Exporter().SaveLabRecord();
        EXPECT_EQ(FolderEntries(Folder()), before) << answer;
    }
    EXPECT_TRUE(boxes.empty());
}

// A picture's type follows the name's suffix, else the type chosen in the question.
TEST_F(Export, SavedPicturesTakeTheirTypeFromTheNameOrTheChosenFilter) {
    struct Case {
        const char* typed;
        const char* filter;
        const char* written;
        bool svg;
    };
    // Name and filter disagree in the last two cases: c.SVG stays SVG under the PNG filter and
    // keeps its capitals, and d.png stays PNG under the SVG filter. The bare names a and b take
    // the filter's type.
    const Case cases[] = {{"a", "PNG image (*.png)", "a.png", false},
                          {"b", "SVG image (*.svg)", "b.svg", true},
                          {"c.SVG", "PNG image (*.png)", "c.SVG", true},
                          {"d.png", "SVG image (*.svg)", "d.png", false}};
    for (const Case& k : cases) {
        form().saveAnswer = PathOf(k.typed);
        form().answerFilter = k.filter;
        // The callback returns a different text for each type, so the file's content shows which
        // one SaveImage passed to it.
        Exporter().SaveImage("energy-evolution", [](bool svg) { return svg ? "<svg/>" : "PNG"; });
        EXPECT_EQ(ReadFile(PathOf(k.written)), k.svg ? "<svg/>" : "PNG") << k.typed;
    }
    // The offered name ends in .png although the last question was answered with the SVG filter.
    EXPECT_EQ(std::filesystem::path(form().offered).filename(), "energy-evolution.png");
    EXPECT_EQ(Exports::SuggestedName("Pressure Vs Temperature"), "pressure-vs-temperature");
    // A run of other characters becomes one hyphen, with none at the ends: the closing bracket and
    // the blank after it give a single hyphen, and the outer blanks vanish.
    EXPECT_EQ(Exports::SuggestedName(" g(r) of pairs "), "g-r-of-pairs");
}

TEST_F(Export, AFailedSaveShowsOneErrorBoxAndLeavesNothingBehind) {
    Configure();
    RunSteps("10");
    // A folder the user may not write to; root may write anywhere, so for root a "folder"
    // that is a regular file. Then a full disk behind an existing name. Each is checked
    // against the listing of a folder of this test's own.
    const std::string locked = PathOf("locked");
    std::filesystem::create_directory(locked);
    // Mode 0555 does not hold root back, but a path below a regular file cannot be opened by
    // anyone.
    const bool root = ::geteuid() == 0;
    const std::string notAFolder = locked + "/plain-file";
    if (root) {
        std::ofstream(notAFolder).put('x');
    }
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    const std::string readOnly = root ? notAFolder + "/record.csv" : locked + "/record.csv";
    const std::string full = PathOf("full.csv");
    // Opening /dev/full succeeds and writing to it reports a full disk, so this case fails later
    // than the first. The link is part of the listing taken before the save and must survive it.
    std::filesystem::create_symlink("/dev/full", full);
    const std::pair<std::string, std::string> cases[] = {{readOnly, locked}, {full, Folder()}};
    for (const auto& [path, watched] : cases) {
        boxes.clear();
        form().saveAnswer = path;
        const std::set<std::string> before = FolderEntries(watched);
        Exporter().SaveLabRecord();
        ASSERT_EQ(boxes.size(), 1u) << path;
        EXPECT_TRUE(boxes[0].isError);
        EXPECT_NE(boxes[0].text.find(path), std::string::npos) << boxes[0].text;
        EXPECT_EQ(FolderEntries(watched), before);
    }
    ::chmod(locked.c_str(), 0755);
    // One question for each case: a failed save does not ask again.
    EXPECT_EQ(form().questions, 2);
}

// The ideal-gas line's density: the one typed, then the configuration's actual one, then
// the points' own, whatever is typed after.
TEST_F(Export, IdealGasDensityIsTheOneThePointsWereMadeAt) {
    // Nothing is configured yet, so the density follows the text in Edit1.
    EXPECT_EQ(Exporter().IdealGasDensity(), 0.05);
    Type(c().Edit1, "0.3");
    EXPECT_EQ(Exporter().IdealGasDensity(), 0.3);
    EXPECT_EQ(Exporter().IdealGasLabel(0.3), "nT, n = 0.3");
    Configure();
    // At density 0.3, 50 particles ask for an area of about 166.7. The box made is 17 by 9 = 153,
    // so the actual density is 50 / 153, shown as 0.3268.
    ASSERT_EQ(State.BoxWidth, 17);
    ASSERT_EQ(State.BoxHeight, 9);
    EXPECT_EQ(Exporter().IdealGasDensity(), 50.0 / 153);
    EXPECT_EQ(Exporter().IdealGasLabel(50.0 / 153), "nT, n = 0.3268");
    Sweep(1);
    Type(c().Edit1, "0.7");
    EXPECT_EQ(Exporter().IdealGasDensity(), 50.0 / 153);
    Click(c().Button6); // points cleared: the configuration's again
    EXPECT_EQ(Exporter().IdealGasDensity(), 50.0 / 153);
    Type(c().Edit1, "abc"); // a change clears the view, the state stays
    EXPECT_EQ(Exporter().IdealGasDensity(), 50.0 / 153);
    // A density that is not a number leaves the label without its "n =" part.
    EXPECT_EQ(Exporter().IdealGasLabel(std::nan("")), "nT");
}

#ifdef LJLAB_RUN_TOOL
// Both sides take 30 steps from the same saved state, the window directly and the tool from the
// file. SaveState must come before the second RunSteps, or the tool would start 30 steps too late.
// The results are compared exactly, so the file has to keep whatever those steps depend on at full
// precision.
TEST_F(Export, SavedStateContinuesBitForBitInLjlabRun) {
    Configure();
    RunSteps("50");
    form().saveAnswer = PathOf("system.state");
    Exporter().SaveState();
    RunSteps("30");
    ASSERT_TRUE(boxes.empty());
    const ToolResult tool = RunToolIn("run --load-state system.state --steps 30", Folder());
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    const std::string& out = tool.out;
    const std::vector<std::string> lines = Lines(out);
    // The results are read from the tool's last line. Its first cell is skipped, so results 0 to 8
    // sit in cells 1 to 9 and at least ten cells are needed.
    const std::vector<std::string> row = Cells(lines.back());
    ASSERT_GE(row.size(), 10u) << out;
    const std::array<double, 9> window = ResultValues(Commands().LastResults());
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(std::strtod(row[k + 1].c_str(), nullptr), window[k]) << "column " << k + 1;
    }
}
#endif

} // namespace
