// A database that has no room left (SQLite's page limit: a real SQLITE_FULL): the hand-in is
// refused with 507 and not stored, and taken once room is made again.
#include "class/ClassApi.h"
#include "class/SqliteStore.h"
#include "class/TeacherToken.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

TEST(ClassStoreFullTest, AFullStoreSaysSoAndStoresNothing) {
    const fs::path folder =
        fs::temp_directory_path() / ("ljlab-store-full-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "class.sqlite").string();
    {
        SqliteStore room(path); // the schema, before the limit
    }
    SqliteStore store(path, 40); // pages of 4 KiB
    const std::string token = NewTeacherToken();
    store.SetTokenHash(TokenHash(token));
    ClassApi api(store, "http://127.0.0.1:8090");
    const auto call = [&api, &token](const std::string& method, const std::string& at,
                                     const std::string& body = "") {
        return api.Handle({method, at, "Bearer " + token, body, "127.0.0.1"});
    };
    const ApiResponse made =
        call("POST", "/api/activities", R"({"title":"Gas","inputs":{},"seed":1})");
    ASSERT_EQ(made.status, 201) << made.body;
    const std::string code = json::parse(made.body)["code"];
    const std::string handins = "/api/activities/" + code + "/handins";
    const auto handIn = [&](int k) {
        return call("POST", handins,
                    json{{"student", "s" + std::to_string(k)},
                         {"client_id", "c" + std::to_string(k)},
                         {"record", std::string(6000, 'a' + k % 26)}}
                        .dump());
    };
    int stored = 0;
    ApiResponse answer;
    for (; stored < 100 && (answer = handIn(stored)).status == 201; ++stored) {
    }
    ASSERT_LT(stored, 100) << "the page limit was never met";
    ASSERT_GT(stored, 0);
    EXPECT_EQ(answer.status, 507) << answer.body;
    EXPECT_NE(json::parse(answer.body)["error"].get<std::string>().find("full"), std::string::npos);
    const auto listed = [&] { return json::parse(call("GET", handins).body).size(); };
    EXPECT_EQ(listed(), static_cast<std::size_t>(stored)) << "the refused one is not there";

    // A student's data deleted frees pages; the refused hand-in, sent again, is new.
    EXPECT_EQ(call("DELETE", "/api/activities/" + code + "/students/s0").status, 200);
    EXPECT_EQ(handIn(stored).status, 201);
    EXPECT_EQ(listed(), static_cast<std::size_t>(stored));
    fs::remove_all(folder);
}

} // namespace
