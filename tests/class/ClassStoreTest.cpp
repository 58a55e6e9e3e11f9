#include "class/ClassStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, removed after it.
class ClassStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("ljlab-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Path() const { return (folder_ / "class.sqlite").string(); }
    static Activity Gas(const std::string& code) {
        return {code, "Gas", "", R"({"density":0.3})", "1", R"(["density"])", true, ""};
    }
    fs::path folder_;
};

TEST_F(ClassStoreTest, KeepsActivitiesAndHandinsAcrossReopening) {
    {
        ClassStore store(Path());
        EXPECT_EQ(store.SchemaVersion(), 1);
        EXPECT_TRUE(store.AddActivity(Gas("ABCDEF")));
        EXPECT_FALSE(store.AddActivity(Gas("ABCDEF"))) << "a code is taken once";
        const StoredHandin first = store.AddHandin({0, "ABCDEF", "Ann", "c1", "rec", {}, ""});
        EXPECT_TRUE(first.isNew);
        const StoredHandin again = store.AddHandin({0, "ABCDEF", "Ann", "c1", "other", {}, ""});
        EXPECT_EQ(again.id, first.id) << "the same client id is stored once";
        EXPECT_FALSE(again.isNew);
        store.SetVerdict(first.id, R"({"reproduced":true})");
        EXPECT_TRUE(store.SetOpen("ABCDEF", false));
        EXPECT_FALSE(store.SetOpen("NOPE", false));
    }
    ClassStore store(Path());
    EXPECT_EQ(store.SchemaVersion(), 1) << "migrations run once";
    const std::optional<Activity> gas = store.FindActivity("ABCDEF");
    ASSERT_TRUE(gas);
    EXPECT_FALSE(gas->open);
    EXPECT_EQ(gas->inputs, R"({"density":0.3})");
    const std::vector<Handin> handins = store.Handins("ABCDEF");
    ASSERT_EQ(handins.size(), 1U);
    EXPECT_EQ(handins[0].record, "rec");
    EXPECT_EQ(handins[0].verdict, R"({"reproduced":true})");
}

TEST_F(ClassStoreTest, DeletesOneStudentsHandinsOnly) {
    ClassStore store(Path());
    store.AddActivity(Gas("ABCDEF"));
    store.AddHandin({0, "ABCDEF", "Ann", "c1", "r", {}, ""});
    store.AddHandin({0, "ABCDEF", "Ann", "c2", "r", {}, ""});
    store.AddHandin({0, "ABCDEF", "Bob", "c3", "r", {}, ""});
    EXPECT_EQ(store.DeleteStudent("ABCDEF", "Ann"), 2);
    ASSERT_EQ(store.Handins("ABCDEF").size(), 1U);
    EXPECT_EQ(store.Handins("ABCDEF")[0].student, "Bob");
}

TEST_F(ClassStoreTest, TextsAreStoredAsTheyCame) {
    // Quotes and SQL in a name are data: the statements bind their parameters.
    ClassStore store(Path());
    store.AddActivity(Gas("ABCDEF"));
    const std::string name = "Robert'); DROP TABLE handins;--";
    store.AddHandin({0, "ABCDEF", name, "c1", std::string("a\0b", 3), {}, ""});
    ASSERT_EQ(store.Handins("ABCDEF").size(), 1U);
    EXPECT_EQ(store.Handins("ABCDEF")[0].student, name);
    EXPECT_EQ(store.Handins("ABCDEF")[0].record, std::string("a\0b", 3));
}

// A file that is not the class's database stops the start with a message naming it.
TEST_F(ClassStoreTest, RefusesWhatItCannotUse) {
    { std::ofstream(Path()) << std::string(8192, 'x'); }
    try {
        ClassStore store(Path());
        FAIL() << "a corrupt file was opened";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(Path()), std::string::npos) << e.what();
    }
    fs::remove(Path());
    { ClassStore store(Path()); }
    {
        SqliteDb db(Path());
        db.Exec("INSERT INTO schema_version (version) VALUES (99)");
    }
    EXPECT_THROW(ClassStore{Path()}, StoreError) << "a newer schema is not touched";
}

// A database where none can be made (its folder is a file) is refused with the path named.
TEST_F(ClassStoreTest, APlaceNoDatabaseCanBeMadeIsRefused) {
    std::ofstream(folder_ / "file") << "x";
    const std::string inside = (folder_ / "file" / "class.sqlite").string();
    try {
        ClassStore store(inside);
        FAIL() << "a database was made inside a file";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(inside), std::string::npos) << e.what();
    }
}

} // namespace
