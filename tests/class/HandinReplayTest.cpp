/*
 * Plays a student's session at the page, takes the record it writes as CSV and checks what the
 * replay says about it. Most tests follow one path: the record is read into rows, a row or an
 * activity limit is changed, the rows are written back, and ReplayHandinCsv gives a verdict for
 * the record and for its rows, with reasons and differing columns. Order matters throughout, since
 * a row's replay starts from the state the rows before it left. Limits are checked ahead of the
 * replay, so a refusal costs no simulation. Rows are counted from 0 in the code and from 1 in the
 * messages.
 */
#include "class/HandinReplay.h"
#include "StudentSession.h"
#include "formats/LabRecordRead.h"
#include "measure/FullPrecision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot stand
// in a function that returns one.
std::vector<LabRow> Rows(const std::string& csv) {
    const LabRecordRead read = ReadLabRecordCsv(csv);
    EXPECT_TRUE(read.Ok()) << read.error;
    return read.rows;
}

// The way back from Rows(). Numbers must survive the trip to the last bit, since tests change a
// value by a single step of a double and expect just that change to be found. A LabRecord keeps at
// most MaxRows rows.
std::string Csv(const std::vector<LabRow>& rows) {
    LabRecord record;
    for (const LabRow& row : rows) {
        record.Append(row);
    }
    return record.Csv();
}

// Joins the rows' verdict words in order, so that one comparison shows the whole pattern when it
// fails.
std::string Kinds(const HandinVerdict& verdict) {
    std::string kinds;
    for (const RowVerdict& row : verdict.rows) {
        kinds += std::string(kinds.empty() ? "" : ", ") + VerdictWord(row.verdict);
    }
    return kinds;
}

TEST(HandinReplay, ReproducesEveryRowOfASessionAtThePageInEitherLanguage) {
    for (char separator : {'.', ','}) {
        const std::string csv = separator == '.' ? GenuineRecord() : Session(separator);
        EXPECT_EQ(csv, GenuineRecord()) << "the record does not depend on the language";
        const std::vector<LabRow> rows = Rows(csv);
        // The loop below indexes both lists, so their sizes are asserted and not merely expected.
        ASSERT_EQ(rows.size(), 10u);
        const HandinVerdict verdict = ReplayHandinCsv(csv, {});
        EXPECT_EQ(verdict.verdict, Verdict::Reproduced) << verdict.reason;
        ASSERT_EQ(verdict.rows.size(), rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(verdict.rows[k].verdict, Verdict::Reproduced)
                << "row " << k + 1 << ": " << verdict.rows[k].reason;
        }
    }
}

// A sweep past the record's bound at the page: the record keeps its first rows and says how
// many it did not keep, and every row it kept replays, the last one too.
TEST(HandinReplay, ReproducesTheRowsABoundedRecordKept) {
    Student s('.');
    s.Type("Edit2", "20");
    s.Type("Edit3", "1");
    s.Click("Button10");
    s.Click("Button1");
    s.Click("Button5");
    // The bound is 10000 rows, so this makes 10040 points. Button5 gives the first, which is why
    // the loop of ticks starts at 1.
    const std::size_t points = LabRecord::MaxRows + 40;
    for (std::size_t k = 1; k < points; ++k) {
        s.Tick("Timer2");
    }
    s.Click("Button9");
    const std::string csv = s.Record();
    const LabRecordRead read = ReadLabRecordCsv(csv);
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_EQ(read.rows.size(), LabRecord::MaxRows);
    // One configuration and 10040 points are 10041 rows, of which 10000 are kept and 41 are not.
    EXPECT_EQ(read.notKept, static_cast<long>(points + 1 - LabRecord::MaxRows));
    ActivityLimits limits;
    // Raised to the session's own number of points, so that this limit does not refuse the record
    // before its last kept row is replayed.
    limits.maxSweepPoints = static_cast<double>(points);
    const HandinVerdict verdict = ReplayHandinCsv(csv, limits);
    EXPECT_EQ(verdict.verdict, Verdict::Reproduced) << verdict.reason;
    EXPECT_EQ(verdict.reason, "every row kept reproduced; the record holds its first 10000 rows; " +
                                  std::to_string(read.notKept) + " later rows were not kept");
    ASSERT_EQ(verdict.rows.size(), LabRecord::MaxRows);
    EXPECT_EQ(verdict.rows.back().verdict, Verdict::Reproduced) << verdict.rows.back().reason;
}

TEST(HandinReplay, TakesTheValuesTheActivityLocksAndCountsTheWork) {
    ActivityLimits limits;
    // These are the values the session used, so the locks must let the record through; the
    // refusals are tried further down.
    limits.locked = {{"particles", 60}, {"radius", 0.9}, {"equilibrate", 100}};
    limits.seed = Seed;
    int replayed = 0;
    // The callback gets the index of the row about to be replayed, and returning true lets the
    // replay go on. Comparing it with the count shows that rows come in order and none is skipped.
    const HandinVerdict verdict = ReplayHandinCsv(GenuineRecord(), limits, [&](std::size_t row) {
        EXPECT_EQ(row, static_cast<std::size_t>(replayed));
        ++replayed;
        return true;
    });
    EXPECT_EQ(verdict.verdict, Verdict::Reproduced) << verdict.reason;
    EXPECT_EQ(replayed, 10);
    // Two configurations, runs of 200, 200, 100, 100 and 100 steps, a movie of 100 in four
    // frames, two sweep points of 2 x 100 + 1: 60 particles each, and 13 commands.
    EXPECT_EQ(verdict.particleSteps, 60 * (1 + 200 + 200 + 100 + 100 + 201 + 201 + 100 + 1 + 100) +
                                         13 * CommandParticleSteps);
}

// Equilibrations at the page: one after the configuration, one between a run and a movie
// (whose steps then start after the coupled ones).
std::string EquilibratedSession(char separator) {
    Student s(separator);
    s.Type("Edit2", "60");
    s.Click("Button10");
    s.Click("Button1");
    s.Equilibrate("0.8", "300");
    // Edit4 holds the steps of a run, and later those of one movie frame: with 20 in it, the three
    // ticks below make a movie of 60 steps.
    s.Type("Edit4", "200");
    s.Click("Button4");
    s.Equilibrate("0.8", "150");
    s.Type("Edit4", "20");
    s.Click("Button7");
    for (int k = 0; k < 3; ++k) {
        s.Tick("Timer1");
    }
    s.Click("Button8");
    s.Type("Edit4", "100");
    s.Click("Button4");
    return s.Record();
}

TEST(HandinReplay, ReproducesEquilibrationsAndLocksTheirTemperature) {
    const std::string csv = EquilibratedSession('.');
    EXPECT_EQ(EquilibratedSession(','), csv) << "the record does not depend on the language";
    const std::vector<LabRow> rows = Rows(csv);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1].kind, RecordKind::Equilibration);
    EXPECT_EQ(rows[4].kind, RecordKind::Movie);
    ActivityLimits limits;
    // The lock on the temperature is held against the target of the equilibrations, 0.8 in both.
    limits.locked = {{"temperature", 0.8}, {"particles", 60}};
    const HandinVerdict verdict = ReplayHandinCsv(csv, limits);
    EXPECT_EQ(verdict.verdict, Verdict::Reproduced) << verdict.reason;
    EXPECT_EQ(Kinds(verdict), "reproduced, reproduced, reproduced, reproduced, reproduced, "
                              "reproduced");
    // A configuration, 300 and 150 coupled steps, runs of 200 and 100, a movie of 60 in three
    // frames: 60 particles each, and 8 commands.
    EXPECT_EQ(verdict.particleSteps,
              60 * (1 + 300 + 200 + 150 + 60 + 100) + 8 * CommandParticleSteps);

    // Each limit is met by some rows and broken by one. The lock of 300 passes row 2 and stops at
    // row 4, which took 150; the bound of 250 on a run's steps also holds for an equilibration, so
    // row 2 with 300 breaks it.
    const std::pair<std::function<void(ActivityLimits&)>, const char*> refusals[] = {
        {[](ActivityLimits& l) { l.locked["temperature"] = 0.7; },
         "row 2: temperature_target 0.8, which the activity fixes at 0.7"},
        {[](ActivityLimits& l) { l.locked["equilibrate"] = 300; },
         "row 4: TimeToEquilibrium 150, which the activity fixes at 300"},
        {[](ActivityLimits& l) { l.maxStepsPerRun = 250; },
         "row 2: steps a run 300, the activity allows at most 250"},
    };
    for (const auto& [limit, reason] : refusals) {
        ActivityLimits l;
        limit(l);
        const HandinVerdict refused = ReplayHandinCsv(csv, l);
        EXPECT_EQ(refused.verdict, Verdict::NotAllowed) << reason;
        // A find() result of 0 means that the reason starts with this text; more may follow it.
        EXPECT_EQ(refused.reason.find(reason), 0u) << refused.reason;
    }

    // A temperature typed over: that row does not reproduce, and says where.
    std::vector<LabRow> tampered = rows;
    // The target is an input of the replay and not only a recorded result, so the smallest
    // possible change to it already shows in the row's numbers, first in E0.
    tampered[1].temperatureTarget = std::nextafter(0.8, 1.0);
    const HandinVerdict changed = ReplayHandinCsv(Csv(tampered), {});
    EXPECT_EQ(changed.rows.at(1).verdict, Verdict::DoesNotReproduce);
    EXPECT_EQ(changed.rows.at(0).verdict, Verdict::Reproduced);
    ASSERT_FALSE(changed.rows[1].differences.empty());
    EXPECT_EQ(changed.rows[1].differences.front().column, "E0");
}

// The genuine record with one number of one row moved to the next double up: a number
// typed over by the smallest change it can take.
struct Tampering {
    // Counted from 0, while the verdict's text names the row as this plus 1.
    std::size_t row;
    const char* column;
    // Returns a reference, so the test can read the old number and write the new one through it.
    // The lambdas spell out double& because a deduced return type would drop the reference and
    // give a copy.
    std::function<double&(LabRow&)> field;
};

TEST(HandinReplay, FindsANumberTypedOverAndNamesItsColumn) {
    // The rows are chosen across the kinds: a configuration, a run, the movie, both sweep points
    // and two later runs.
    const Tampering cases[] = {
        {0, "E0", [](LabRow& r) -> double& { return r.initialEnergy; }},
        {1, "Temperature", [](LabRow& r) -> double& { return r.results.Temperature; }},
        {3, "Z", [](LabRow& r) -> double& { return r.results.VelocityCorrelation; }},
        {5, "Pvirial", [](LabRow& r) -> double& { return r.results.PressureVirial; }},
        {6, "velocity_bound", [](LabRow& r) -> double& { return r.velocityBound; }},
        {7, "pressure", [](LabRow& r) -> double& { return r.results.Mechanical.Pressure; }},
        {9, "Total Time", [](LabRow& r) -> double& { return r.results.TotalTime; }},
    };
    for (const Tampering& c : cases) {
        std::vector<LabRow> rows = Rows(GenuineRecord());
        double& value = c.field(rows[c.row]);
        // Copied before the change, because value refers to the cell inside rows that the next
        // line overwrites.
        const double before = value;
        value = std::nextafter(value, INFINITY);
        const HandinVerdict verdict = ReplayHandinCsv(Csv(rows), {});
        EXPECT_EQ(verdict.verdict, Verdict::DoesNotReproduce) << c.column;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const RowVerdict& row = verdict.rows.at(k);
            // The rows after the changed one still reproduce: the replay carries on from the state
            // it computed itself, and a typed-over result does not enter that state.
            if (k != c.row) {
                EXPECT_EQ(row.verdict, Verdict::Reproduced) << c.column << ", row " << k + 1;
                continue;
            }
            EXPECT_EQ(row.verdict, Verdict::DoesNotReproduce) << c.column;
            ASSERT_FALSE(row.differences.empty()) << c.column;
            const CellDifference& d = row.differences.front();
            EXPECT_EQ(d.column, c.column);
            // Written in full precision, since two neighbouring doubles would look the same when
            // rounded to fewer digits.
            EXPECT_EQ(d.recorded, FullPrecision(value));
            EXPECT_EQ(d.replayed, FullPrecision(before));
            EXPECT_NE(verdict.reason.find("row " + std::to_string(c.row + 1) + ": " + c.column +
                                          " recorded"),
                      std::string::npos)
                << verdict.reason;
        }
    }
}

// The first step after a configuration takes the accelerations the last step left: rows
// that continue from one that does not reproduce are not replayable, up to the first with
// steps that reproduces again.
TEST(HandinReplay, CallsWhatContinuesFromAChangedInputNotReplayable) {
    std::vector<LabRow> rows = Rows(GenuineRecord());
    rows[1].inputs[5] = 199; // the first run's steps, its results left as they were
    const HandinVerdict verdict = ReplayHandinCsv(Csv(rows), {});
    // Row 2 was replayed with 199 steps in place of 200, so rows 3 to 6 start from a state that is
    // not the student's. Row 7, the second sweep point, has steps and reproduces, which ends the
    // doubt for the rows after it.
    EXPECT_EQ(Kinds(verdict), "reproduced, does not reproduce, not replayable, not replayable, "
                              "not replayable, not replayable, reproduced, reproduced, "
                              "reproduced, reproduced");
    EXPECT_EQ(verdict.verdict, Verdict::DoesNotReproduce);
    EXPECT_EQ(verdict.rows[1].differences.front().column, "Total Time");
    // The reason names the row where the trouble began, row 2, and not row 5 just before it.
    EXPECT_EQ(verdict.rows[5].reason, "it continues from row 2, which does not reproduce");
}

TEST(HandinReplay, RefusesWhatTheActivityDoesNotAllowBeforeReplayingAnything) {
    // limit changes one setting of otherwise default limits, and reason is the start of the
    // message that this must give.
    struct Case {
        std::function<void(ActivityLimits&)> limit;
        const char* reason;
    };
    // The first row that breaks the limit is the one named. A density of 0.05 given to the student
    // fits the first configuration, so the refusal falls on the second one, row 9, with 0.1. The
    // last case breaks no single row: the work of the whole record, 60 x 1204 for the particles
    // and 13000 for the commands, comes to 85240.
    const Case cases[] = {
        {[](ActivityLimits& l) { l.locked["density"] = 0.06; },
         "row 1: Density 0.05, which the activity fixes at 0.06"},
        {[](ActivityLimits& l) { l.locked["steps"] = 100; },
         "row 2: # of Time Intervals 200, which the activity fixes at 100"},
        {[](ActivityLimits& l) { l.locked["max_velocity"] = 4; },
         "row 1: Max. Velocity 5, which the activity fixes at 4"},
        {[](ActivityLimits& l) { l.assigned["max_velocity"] = 2.5; },
         "row 1: Max. Velocity 5, the teacher gave this student 2.5"},
        {[](ActivityLimits& l) { l.assigned["density"] = 0.05; },
         "row 9: Density 0.1, the teacher gave this student 0.05"},
        {[](ActivityLimits& l) { l.locked["equilibrate"] = 50; },
         "row 6: TimeToEquilibrium 100, which the activity fixes at 50"},
        {[](ActivityLimits& l) { l.maxParticles = 50; },
         "row 1: # of Particles 60, the activity allows at most 50"},
        {[](ActivityLimits& l) { l.maxStepsPerRun = 150; },
         "row 2: steps a run 200, the activity allows at most 150"},
        {[](ActivityLimits& l) { l.maxSweepPoints = 1; },
         "row 7: P-T point 2, the activity allows at most 1"},
        {[](ActivityLimits& l) { l.seed = 7; }, "row 1: seed 1234, the activity gives 7"},
        {[](ActivityLimits& l) { l.maxParticleSteps = 60000; },
         "more work than the activity allows: particle-steps 85240, the activity allows at most "
         "60000"},
    };
    for (const Case& c : cases) {
        ActivityLimits limits;
        c.limit(limits);
        int replayed = 0;
        const HandinVerdict verdict = ReplayHandinCsv(GenuineRecord(), limits, [&](std::size_t) {
            ++replayed;
            return true;
        });
        EXPECT_EQ(verdict.verdict, Verdict::NotAllowed) << c.reason;
        EXPECT_EQ(verdict.reason.find(c.reason), 0u) << verdict.reason;
        // The count stays 0 even where the offending row is late in the record, such as row 9: the
        // limits are held against the whole record first.
        EXPECT_EQ(replayed, 0) << c.reason;
        ASSERT_EQ(verdict.rows.size(), 10u);
        // One offending row refuses the hand-in as a whole, so the rows that kept within the
        // limits get the same verdict.
        for (const RowVerdict& row : verdict.rows) {
            EXPECT_EQ(row.verdict, Verdict::NotAllowed) << c.reason;
        }
    }
    ActivityLimits unknown;
    // A lock under a name the replay does not know throws; passing over it would leave the
    // teacher's lock without effect and unnoticed.
    unknown.locked["colour"] = 1;
    EXPECT_THROW(ReplayHandinCsv(GenuineRecord(), unknown), std::invalid_argument);
}

// A record that claims far more work than any activity allows: 250 particles, one run of
// 4 x 10^9 steps; a movie of 5 x 10^11 steps by its Total Time.
TEST(HandinReplay, RefusesAClaimOfEndlessWorkAtOnce) {
    std::vector<LabRow> rows = Rows(GenuineRecord());
    rows.resize(2);
    // Both rows carry the particle count among their inputs, so both are changed to keep them in
    // agreement.
    rows[0].inputs[1] = rows[1].inputs[1] = 250;
    rows[1].inputs[5] = 4e9;
    std::vector<LabRow> movie = Rows(GenuineRecord());
    movie.resize(4);
    // A movie's steps are worked out from its Total Time, so a large time alone claims a large
    // amount of work while the inputs stay modest.
    movie[3].results.TotalTime = 1e9;
    struct Case {
        std::vector<LabRow> rows;
        double maxStepsPerRun;
        const char* reason;
    };
    // The second case allows 10^10 steps a run, so the total catches it: 250 x (1 + 4000000000)
    // plus 2 commands of 1000 is 1000000002250. The movie comes to 466666666300 steps in frames of
    // 25, so its 18666666652 frames each count as a command: 60 x 466666666701 + 1000 x
    // 18666666655 is 46666666657060.
    const Case cases[] = {
        {rows, 1e5, "row 2: steps a run 4000000000, the activity allows at most 100000"},
        {rows, 1e10, "more work than the activity allows: particle-steps 1000000002250"},
        {movie, 1e5, "more work than the activity allows: particle-steps 46666666657060"},
    };
    for (const Case& c : cases) {
        int replayed = 0;
        ActivityLimits limits;
        limits.maxStepsPerRun = c.maxStepsPerRun;
        const HandinVerdict verdict = ReplayHandinCsv(Csv(c.rows), limits, [&](std::size_t) {
            ++replayed;
            return true;
        });
        EXPECT_EQ(verdict.verdict, Verdict::NotAllowed);
        EXPECT_EQ(verdict.reason.find(c.reason), 0u) << verdict.reason;
        // The refusal has to come from arithmetic on the rows; replaying even one of these claims
        // would keep the test running far too long.
        EXPECT_EQ(replayed, 0);
    }
}

TEST(HandinReplay, CallsAMovieTheRecordCannotReplayNotReplayableAndWhatContinuesFromIt) {
    // (The state continues from the movie until the sweep points, the second of which
    // reproduces again.)
    std::vector<LabRow> rows = Rows(GenuineRecord());
    // With the Total Time of the run before it, the movie has 0 steps, fewer than the 25 of its
    // one recorded frame, so the replay cannot tell how to reach that frame.
    rows[3].results.TotalTime = rows[2].results.TotalTime; // a movie of no steps
    const HandinVerdict verdict = ReplayHandinCsv(Csv(rows), {});
    EXPECT_EQ(Kinds(verdict), "reproduced, reproduced, reproduced, not replayable, "
                              "not replayable, not replayable, reproduced, reproduced, "
                              "reproduced, reproduced");
    // No row was shown to be wrong, so the record as a whole is not replayable; the test before
    // ends in the harsher verdict because one of its rows was replayed and differed.
    EXPECT_EQ(verdict.verdict, Verdict::NotReplayable);
    EXPECT_EQ(verdict.rows[3].reason, "the record keeps only the movie's last frame, and its "
                                      "Total Time holds fewer steps than its last frame");
    EXPECT_EQ(verdict.rows[4].reason, "it continues from row 4, which the record cannot replay");
    EXPECT_EQ(verdict.reason.find("row 4: the record keeps only"), 0u) << verdict.reason;

    // A configuration reproduces whatever came before it, but the run after it does not
    // say whether the state is the student's: it is not replayable either.
    Student student('.');
    student.Type("Edit1", "0.5"); // dense enough for forces between the lattice's neighbours
    student.Click("Button10");
    student.Click("Button1");
    student.Click("Button7");
    student.Tick("Timer1");
    student.Tick("Timer1");
    student.Click("Button8");
    student.Type("Edit1", "0.4");
    student.Click("Button1");
    student.Click("Button4");
    std::vector<LabRow> configured = Rows(student.Record());
    ASSERT_EQ(configured.size(), 4u);
    // First without a change, to show that the four rows (configuration, movie, configuration,
    // run) replay, so the verdicts below come from the changed time alone.
    EXPECT_EQ(Kinds(ReplayHandin(configured, {})),
              "reproduced, reproduced, reproduced, reproduced");
    configured[1].results.TotalTime = 0;
    // The second configuration starts anew and reproduces, but the run's first step still uses the
    // accelerations the movie left, and those are unknown.
    EXPECT_EQ(Kinds(ReplayHandin(configured, {})),
              "reproduced, not replayable, reproduced, not replayable");
}

TEST(HandinReplay, FindsRowsTheLabCouldNotHaveWritten) {
    const std::vector<LabRow> genuine = Rows(GenuineRecord());
    // Runs without the configuration before them, and a second configuration's rows
    // carried over to the first's session with another particle count.
    std::vector<LabRow> runs(genuine.begin() + 1, genuine.begin() + 3);
    std::vector<LabRow> count = genuine;
    // Zero particles: the replayed configuration then writes no row, while the record claims that
    // it did.
    count[0].inputs[1] = 0;
    // Only rows 2 and 3 are handed in. Run becomes available through a configuration, so a record
    // that opens with a run could not have come from the page.
    const HandinVerdict a = ReplayHandinCsv(Csv(runs), {});
    EXPECT_EQ(a.verdict, Verdict::DoesNotReproduce);
    EXPECT_EQ(a.reason,
              "row 1: Run is off at this point of the session: the lab could not have written "
              "this row");
    const HandinVerdict b = ReplayHandin(count, {});
    EXPECT_EQ(b.rows[0].verdict, Verdict::DoesNotReproduce);
    EXPECT_EQ(b.rows[0].reason.find("Initial Configuration wrote no row: "), 0u)
        << b.rows[0].reason;
}

TEST(HandinReplay, SaysWhyItReplayedNothing) {
    // A record without rows is still readable, so this is not the Unreadable verdict of the texts
    // below.
    const HandinVerdict empty = ReplayHandinCsv(LabRecord{}.Csv(), {});
    EXPECT_EQ(empty.verdict, Verdict::NotReplayable);
    EXPECT_EQ(empty.reason, "the record holds no rows");

    std::string typedOver = GenuineRecord();
    // 5 is the length of ",Run,", so the 0 lands at the front of the cell that follows the first
    // run's kind.
    typedOver.insert(typedOver.find(",Run,") + 5, "0");
    // Text that is no record, a record with one cell altered, and one whose last two characters
    // are cut off.
    for (const std::string& text :
         {std::string("hello"), typedOver, GenuineRecord().substr(0, GenuineRecord().size() - 2)}) {
        const HandinVerdict verdict = ReplayHandinCsv(text, {});
        EXPECT_EQ(verdict.verdict, Verdict::Unreadable);
        // rfind with position 0 looks only at the start, so this asks whether the reason begins by
        // naming a line.
        EXPECT_EQ(verdict.reason.rfind("line ", 0), 0u) << verdict.reason;
        EXPECT_TRUE(verdict.rows.empty());
    }

    int calls = 0;
    const HandinVerdict stopped = ReplayHandinCsv(GenuineRecord(), {}, [&](std::size_t row) {
        ++calls;
        // False for row index 3 stops the replay before that row. The callback has then been
        // called for 0, 1, 2 and 3, which makes four calls, and it is not called again for the six
        // rows after it.
        return row < 3;
    });
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(Kinds(stopped), "reproduced, reproduced, reproduced, not replayable, "
                              "not replayable, not replayable, not replayable, not replayable, "
                              "not replayable, not replayable");
    // A stopped replay keeps the verdicts already reached, and the reason names the first row it
    // did not replay, index 3 being row 4.
    EXPECT_EQ(stopped.reason, "row 4: the replay was stopped before it");
}

} // namespace
