// One body of tests for both stores: SQLite in a file, and PostgreSQL started by the tests.
#include "StoreKinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ClassStoreTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override { kind_.Prepare(GetParam()); }
    // The store, opened anew on each call (a restart of the server).
    std::unique_ptr<ClassStore> Open() const { return kind_.Open(); }
    static Activity Gas(const std::string& code) {
        return {code, "Gas", "", R"({"density":0.3})", "1", R"(["density"])", true, ""};
    }
    StoreKind kind_;
};

TEST_P(ClassStoreTest, KeepsActivitiesAndHandinsAcrossReopening) {
    {
        const auto store = Open();
        EXPECT_EQ(store->SchemaVersion(), 1);
        EXPECT_TRUE(store->AddActivity(Gas("ABCDEF")));
        EXPECT_FALSE(store->AddActivity(Gas("ABCDEF"))) << "a code is taken once";
        const StoredHandin first = store->AddHandin({0, "ABCDEF", "Ann", "c1", "rec", {}, ""});
        EXPECT_TRUE(first.isNew);
        const StoredHandin again = store->AddHandin({0, "ABCDEF", "Ann", "c1", "other", {}, ""});
        EXPECT_EQ(again.id, first.id) << "the same client id is stored once";
        EXPECT_FALSE(again.isNew);
        store->SetVerdict(first.id, R"({"reproduced":true})");
        EXPECT_TRUE(store->SetOpen("ABCDEF", false));
        EXPECT_FALSE(store->SetOpen("NOPE", false));
        store->SetTokenHash("h1");
        store->SetTokenHash("h2");
    }
    const auto store = Open();
    EXPECT_EQ(store->SchemaVersion(), 1) << "migrations run once";
    EXPECT_EQ(store->TokenHash(), "h2");
    const std::optional<Activity> gas = store->FindActivity("ABCDEF");
    ASSERT_TRUE(gas);
    EXPECT_FALSE(gas->open);
    EXPECT_EQ(gas->inputs, R"({"density":0.3})");
    EXPECT_EQ(gas->created.size(), 20U) << gas->created;
    EXPECT_FALSE(store->FindActivity("NOPE"));
    const std::vector<Handin> handins = store->Handins("ABCDEF");
    ASSERT_EQ(handins.size(), 1U);
    EXPECT_EQ(handins[0].record, "rec");
    EXPECT_EQ(handins[0].verdict, R"({"reproduced":true})");
    EXPECT_EQ(store->VerdictOf(handins[0].id), R"({"reproduced":true})");
    EXPECT_FALSE(store->VerdictOf(handins[0].id + 1)) << "no such hand-in";
}

TEST_P(ClassStoreTest, DeletesOneStudentsHandinsOnly) {
    const auto store = Open();
    store->AddActivity(Gas("ABCDEF"));
    store->AddActivity(Gas("GHJKMN"));
    store->AddHandin({0, "ABCDEF", "Ann", "c1", "r", {}, ""});
    store->AddHandin({0, "ABCDEF", "Ann", "c2", "r", {}, ""});
    store->AddHandin({0, "ABCDEF", "Bob", "c3", "r", {}, ""});
    store->AddHandin({0, "GHJKMN", "Ann", "c1", "r", {}, ""});
    EXPECT_EQ(store->DeleteStudent("ABCDEF", "Ann"), 2);
    ASSERT_EQ(store->Handins("ABCDEF").size(), 1U);
    EXPECT_EQ(store->Handins("ABCDEF")[0].student, "Bob");
    EXPECT_EQ(store->Handins("GHJKMN").size(), 1U) << "the other activity's Ann stays";
}

TEST_P(ClassStoreTest, TextsAreStoredAsTheyCame) {
    // Quotes and SQL in a name are data: the statements bind their parameters.
    const auto store = Open();
    store->AddActivity(Gas("ABCDEF"));
    const std::string names[] = {"Robert'); DROP TABLE handins;--", "Zoë 张伟 محمد", "$1 \\x"};
    for (const std::string& name : names) {
        store->AddHandin({0, "ABCDEF", name, name, name, {}, ""});
    }
    const std::vector<Handin> stored = store->Handins("ABCDEF");
    ASSERT_EQ(stored.size(), std::size(names));
    for (std::size_t k = 0; k < stored.size(); ++k) {
        EXPECT_EQ(stored[k].student, names[k]);
        EXPECT_EQ(stored[k].record, names[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ClassStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// A file that is not the class's database stops the start with a message naming it; a
// database of a newer schema is not touched.
TEST(SqliteStoreTest, RefusesWhatItCannotUse) {
    const fs::path folder =
        fs::temp_directory_path() / ("ljlab-sqlite-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "class.sqlite").string();
    std::ofstream(path) << std::string(8192, 'x');
    try {
        SqliteStore store(path);
        ADD_FAILURE() << "a corrupt file was opened";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    fs::remove(path);
    { SqliteStore store(path); }
    {
        SqliteDb db(path);
        db.Exec("INSERT INTO schema_version (version) VALUES (99)");
    }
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
