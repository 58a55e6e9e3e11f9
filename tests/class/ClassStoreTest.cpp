// One body of tests for both stores: SQLite in a file, and PostgreSQL started by the tests.
#include "StoreKinds.h"
#include "class/ClassSchema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

// gtest builds a new fixture for each test and each store kind, so kind_ is prepared afresh every
// time and a test does not see another's rows. A test reaches the database through Open(), and
// calling that twice in one test gives two stores over the same data: one after the other they
// stand for a restart, side by side for two servers.
class ClassStoreTest : public ::testing::TestWithParam<std::string> {
  protected:
    // GetParam() is the "sqlite" or "postgresql" of the suite's instantiation below. It must run
    // before the first Open(), which relies on the prepared kind.
    void SetUp() override { kind_.Prepare(GetParam()); }
    // The store, opened anew on each call (a restart of the server).
    std::unique_ptr<ClassStore> Open() const { return kind_.Open(); }
    // Filled by position, so the order of Activity's fields matters here. The last text, the
    // creation time, is left empty: the store fills it in, as the first test checks.
    static Activity Gas(const std::string& code) {
        return {code, "Gas", "", R"({"density":0.3})", "1", R"(["density"])", true, ""};
    }
    // Three values only, while arrivals go on counting past them: the tests below expect an
    // arrival of 3 and more, so Assign does not wrap at the number of values.
    static Activity Spread(const std::string& code) {
        Activity a = Gas(code);
        a.spread = R"({"input":"max_velocity","values":[2,4,6]})";
        return a;
    }
    StoreKind kind_;
};

TEST_P(ClassStoreTest, KeepsActivitiesAndHandinsAcrossReopening) {
    {
        // The braces end this store's life before the second Open(), so what is read afterwards
        // comes from the database and not from this object's memory.
        const auto store = Open();
        EXPECT_EQ(store->SchemaVersion(), 2);
        EXPECT_TRUE(store->AddActivity(Gas("ABCDEF")));
        EXPECT_FALSE(store->AddActivity(Gas("ABCDEF"))) << "a code is taken once";
        // The leading 0 is the place of the id, which the store assigns and returns.
        const StoredHandin first = store->AddHandin({0, "ABCDEF", "Ann", "c1", "rec", {}, ""});
        EXPECT_TRUE(first.isNew);
        // Same activity, student and client id but another record: the call answers with the first
        // row's id, and "rec" stays, as the check after reopening shows.
        const StoredHandin again = store->AddHandin({0, "ABCDEF", "Ann", "c1", "other", {}, ""});
        EXPECT_EQ(again.id, first.id) << "the same client id is stored once";
        EXPECT_FALSE(again.isNew);
        store->SetVerdict(first.id, R"({"reproduced":true})");
        EXPECT_TRUE(store->SetOpen("ABCDEF", false));
        EXPECT_FALSE(store->SetOpen("NOPE", false));
        // One hash is kept, so the second call replaces the first.
        store->SetTokenHash("h1");
        store->SetTokenHash("h2");
    }
    const auto store = Open();
    EXPECT_EQ(store->SchemaVersion(), 2) << "migrations run once";
    EXPECT_EQ(store->TokenHash(), "h2");
    const std::optional<Activity> gas = store->FindActivity("ABCDEF");
    ASSERT_TRUE(gas);
    EXPECT_FALSE(gas->open);
    EXPECT_EQ(gas->inputs, R"({"density":0.3})");
    // Twenty characters is the length of a UTC time such as 2024-01-01T00:00:00Z.
    EXPECT_EQ(gas->created.size(), 20U) << gas->created;
    EXPECT_FALSE(store->FindActivity("NOPE"));
    const std::vector<Handin> handins = store->Handins("ABCDEF");
    ASSERT_EQ(handins.size(), 1U);
    EXPECT_EQ(handins[0].record, "rec");
    EXPECT_EQ(handins[0].verdict, R"({"reproduced":true})");
    EXPECT_EQ(store->VerdictOf(handins[0].id), R"({"reproduced":true})");
    // Only one hand-in was stored, so the next id belongs to no row and the answer is empty rather
    // than an empty text.
    EXPECT_FALSE(store->VerdictOf(handins[0].id + 1)) << "no such hand-in";
}

TEST_P(ClassStoreTest, DeletesOneStudentsHandinsOnly) {
    const auto store = Open();
    store->AddActivity(Gas("ABCDEF"));
    store->AddActivity(Gas("GHJKMN"));
    store->AddHandin({0, "ABCDEF", "Ann", "c1", "r", {}, ""});
    store->AddHandin({0, "ABCDEF", "Ann", "c2", "r", {}, ""});
    store->AddHandin({0, "ABCDEF", "Bob", "c3", "r", {}, ""});
    // The client id c1 is used again on purpose: it repeats only within another activity, so this
    // is a new hand-in and not a resend of Ann's first.
    store->AddHandin({0, "GHJKMN", "Ann", "c1", "r", {}, ""});
    // Two, for c1 and c2 in this activity.
    EXPECT_EQ(store->DeleteStudent("ABCDEF", "Ann"), 2);
    ASSERT_EQ(store->Handins("ABCDEF").size(), 1U);
    EXPECT_EQ(store->Handins("ABCDEF")[0].student, "Bob");
    EXPECT_EQ(store->Handins("GHJKMN").size(), 1U) << "the other activity's Ann stays";
}

// Each student's arrival is given once, in turn, and kept: across a restart, apart from the
// other activities', and gone with the student's data.
TEST_P(ClassStoreTest, AssignsStudentsInTurnAndKeepsEach) {
    {
        const auto store = Open();
        store->AddActivity(Spread("ABCDEF"));
        store->AddActivity(Spread("GHJKMN"));
        EXPECT_EQ(store->Assign("ABCDEF", "Ann"), 0);
        EXPECT_EQ(store->Assign("ABCDEF", "Bob"), 1);
        EXPECT_EQ(store->Assign("ABCDEF", "Ann"), 0) << "Ann keeps hers";
        EXPECT_EQ(store->Assign("ABCDEF", "Cid"), 2);
        EXPECT_EQ(store->Assign("GHJKMN", "Bob"), 0) << "each activity counts its own";
    }
    const auto store = Open();
    EXPECT_EQ(store->FindActivity("ABCDEF")->spread, Spread("").spread);
    // An activity looked up by its code alone carries no student's arrival, even when arrivals
    // have been given.
    EXPECT_EQ(store->FindActivity("ABCDEF")->assigned, std::nullopt);
    EXPECT_EQ(store->Assign("ABCDEF", "Bob"), 1) << "a restart keeps them";
    EXPECT_EQ(store->Assign("ABCDEF", "Dan"), 3);
    const std::map<std::string, std::int64_t> all{{"Ann", 0}, {"Bob", 1}, {"Cid", 2}, {"Dan", 3}};
    EXPECT_EQ(store->Assignments("ABCDEF"), all);
    store->AddHandin({0, "ABCDEF", "Dan", "c1", "r", {}, ""});
    EXPECT_EQ(store->DeleteStudent("ABCDEF", "Dan"), 1);
    // The result counts deleted hand-ins, so it is 0 here although the call also removes Bob's
    // assignment.
    EXPECT_EQ(store->DeleteStudent("ABCDEF", "Bob"), 0) << "Bob handed nothing in";
    EXPECT_EQ(store->Assignments("ABCDEF").count("Bob"), 0U) << "his assignment went too";
    // Ann's 0 and Cid's 2 are left. Counting the rows would give 2, which Cid holds, and filling
    // the gap would give Bob's old 1; one past the highest arrival still kept gives 3.
    EXPECT_EQ(store->Assign("ABCDEF", "Eve"), 3);
    EXPECT_EQ(store->Assignments("GHJKMN").size(), 1U);
}

// Two servers over one database assigning at once: every student one arrival, the arrivals
// 0, 1, 2, ... without a gap or a twin, and a student both ask for the same on both.
TEST_P(ClassStoreTest, TwoStoresAssigningAtOnceGiveConsecutiveArrivals) {
    const std::unique_ptr<ClassStore> stores[] = {Open(), Open()};
    stores[0]->AddActivity(Spread("ABCDEF"));
    constexpr int Each = 25;
    // Both threads wait here until the other has arrived, so that their calls overlap instead of
    // one thread finishing before the second has started.
    std::latch start(2);
    // Each thread writes only the elements at its own index, so these arrays need no lock; they
    // are read after the joins.
    std::vector<std::int64_t> got[2];
    std::int64_t annOf[2] = {-1, -1};
    std::string failed[2];
    std::vector<std::thread> threads;
    threads.reserve(2);
    for (int t = 0; t < 2; ++t) {
        // t is captured by value because the loop goes on changing it; the rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            try {
                for (int k = 0; k < Each; ++k) {
                    // The thread's number leads the name, from "0-0" to "1-24", so Ann is the only
                    // student both threads ask for.
                    const std::string name = std::to_string(t) + "-" + std::to_string(k);
                    got[t].push_back(stores[t]->Assign("ABCDEF", name));
                    // 25 / 2 is 12, so each thread asks for Ann after its thirteenth student,
                    // while the other is likely still at work.
                    if (k == Each / 2) {
                        annOf[t] = stores[t]->Assign("ABCDEF", "Ann");
                    }
                }
            } catch (const StoreError& e) {
                // An exception leaving a thread's function would end the whole program, so the
                // message is carried out and checked after the joins.
                failed[t] = e.what();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failed[0] + failed[1], "");
    // 25 arrivals from each thread and one for Ann make 51. A set drops twins, so 51 distinct
    // whole numbers with 0 as the lowest and 50 as the highest leave no room for a gap.
    std::set<std::int64_t> arrivals(got[0].begin(), got[0].end());
    arrivals.insert(got[1].begin(), got[1].end());
    arrivals.insert(annOf[0]);
    EXPECT_EQ(annOf[0], annOf[1]) << "Ann is one student on both servers";
    ASSERT_EQ(arrivals.size(), std::size_t{2 * Each + 1}) << "no arrival given twice";
    EXPECT_EQ(*arrivals.begin(), 0);
    EXPECT_EQ(*arrivals.rbegin(), 2 * Each) << "none skipped";
    EXPECT_EQ(stores[1]->Assignments("ABCDEF").size(), std::size_t{2 * Each + 1});
}

TEST_P(ClassStoreTest, TextsAreStoredAsTheyCame) {
    // Quotes and SQL in a name are data: the statements bind their parameters.
    const auto store = Open();
    store->AddActivity(Gas("ABCDEF"));
    // A quote that would end an SQL literal, letters outside ASCII, and text shaped like a
    // PostgreSQL placeholder and an escape. Each name also serves as client id and record, so
    // three columns are tried at once.
    const std::string names[] = {"Robert'); DROP TABLE handins;--", "Zoë 张伟 محمد", "$1 \\x"};
    for (const std::string& name : names) {
        store->AddHandin({0, "ABCDEF", name, name, name, {}, ""});
    }
    const std::vector<Handin> stored = store->Handins("ABCDEF");
    ASSERT_EQ(stored.size(), std::size(names));
    for (std::size_t k = 0; k < stored.size(); ++k) {
        // Comparing by position also checks that hand-ins come back in the order they were added.
        EXPECT_EQ(stored[k].student, names[k]);
        EXPECT_EQ(stored[k].record, names[k]);
    }
}

// The last argument puts the kind's name into the test's name in place of an index; gtest accepts
// only letters, digits and underscores there, and no duplicates.
INSTANTIATE_TEST_SUITE_P(Stores, ClassStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// A database of the first schema, as released, is brought up to date with its activities.
TEST(SqliteStoreTest, UpgradesTheFirstSchemaKeepingItsActivities) {
    // The process id keeps test programs running side by side apart, and the "v1" keeps this
    // folder apart from the next test's.
    const fs::path folder =
        fs::temp_directory_path() / ("ljlab-sqlite-v1-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "class.sqlite").string();
    {
        SqliteDb db(path);
        db.Exec("CREATE TABLE schema_version (version INTEGER NOT NULL)");
        // Only the first migration is run, and version 1 is recorded by hand, so that opening the
        // store has the later step left to do on a table that already holds a row.
        db.Exec(ClassMigrations("INTEGER PRIMARY KEY AUTOINCREMENT").at(0).c_str());
        db.Exec("INSERT INTO schema_version (version) VALUES (1)");
        db.Exec("INSERT INTO activities (code, title, instructions, inputs, seed, locked, created) "
                "VALUES ('ABCDEF', 'Gas', '', '{}', '1', '[]', '2024-01-01T00:00:00Z')");
    }
    SqliteStore store(path);
    EXPECT_EQ(store.SchemaVersion(), 2);
    ASSERT_TRUE(store.FindActivity("ABCDEF"));
    EXPECT_EQ(store.FindActivity("ABCDEF")->spread, "") << "no spread";
    EXPECT_EQ(store.Assign("ABCDEF", "Ann"), 0);
    fs::remove_all(folder);
}

// A file that is not the class's database stops the start with a message naming it; a
// database of a newer schema is not touched.
TEST(SqliteStoreTest, RefusesWhatItCannotUse) {
    const fs::path folder =
        fs::temp_directory_path() / ("ljlab-sqlite-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "class.sqlite").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the store opens it. It does not begin with the header of an SQLite file.
    std::ofstream(path) << std::string(8192, 'x');
    try {
        SqliteStore store(path);
        ADD_FAILURE() << "a corrupt file was opened";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    // With the corrupt file gone, the next line lets the store create a proper database, whose
    // version is then raised beyond what this program knows.
    fs::remove(path);
    { SqliteStore store(path); }
    {
        SqliteDb db(path);
        db.Exec("INSERT INTO schema_version (version) VALUES (99)");
    }
    // The braces matter: SqliteStore(path); as a statement would declare a variable named path
    // instead of opening the file.
    EXPECT_THROW(SqliteStore{path}, StoreError);
    // Where no database can be made (its folder is a file), the path is named.
    std::ofstream(folder / "file") << "x";
    const std::string inside = (folder / "file" / "class.sqlite").string();
    try {
        SqliteStore store(inside);
        ADD_FAILURE() << "a database was made inside a file";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(inside), std::string::npos) << e.what();
    }
    fs::remove_all(folder);
}

} // namespace
