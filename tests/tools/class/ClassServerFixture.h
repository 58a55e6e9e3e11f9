/*
 * Runs the real server program against a throwaway folder that is built before a test and deleted
 * after it. A test calls Start, owns the process it gets back, and reads the address and the
 * teacher's token from that process; the other helpers turn these into authorised requests and a
 * first activity. The folder outlives the servers started within a test, so a second Start with
 * the same data folder finds what the first one left.
 */
#pragma once

#include "ServerProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The class server as a teacher starts it: the real program on loopback, with its data folder
// in a folder of the test's own, beside a site folder (two pages, a link out of it).
class ClassServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The running test's name is part of the path, so different tests of this fixture do not
        // share a folder.
        root_ = std::filesystem::temp_directory_path() /
                ("ljlab-class-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown left behind; a missing folder is no error
        // here.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "site");
        std::ofstream(root_ / "site" / "index.html") << "<!DOCTYPE html><title>lab</title>";
        std::ofstream(root_ / "site" / "teacher.html") << "<!DOCTYPE html><title>class</title>";
        // Lies beside the site folder, not in it, so only a climb or the link below could reach
        // it. Tests search answers for this text.
        std::ofstream(root_ / "secret.txt") << "not for students";
        std::filesystem::create_symlink(root_ / "secret.txt", root_ / "site" / "leak.txt");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

  public:
    // The server on any free loopback port, over SQLite in its data folder or `database`.
    std::unique_ptr<ServerProcess> Start(const std::string& database = "",
                                         const std::string& data = "", long fileSizeLimit = -1,
                                         bool filePermissionsHold = false) {
        // Port 0 lets the system pick a free port, so the real address is known only once the
        // server runs.
        std::vector<std::string> arguments{"serve",
                                           "--data",
                                           data.empty() ? Data().string() : data,
                                           "--listen",
                                           "127.0.0.1:0",
                                           "--site",
                                           (root_ / "site").string()};
        if (!database.empty()) {
            arguments.insert(arguments.end(), {"--database", database});
        }
        arguments.insert(arguments.end(), extraArguments_.begin(), extraArguments_.end());
        return std::make_unique<ServerProcess>(LJLAB_CLASS_TOOL, arguments, fileSizeLimit,
                                               filePermissionsHold);
    }
    std::filesystem::path Data() const { return root_ / "data"; }
    static std::string Token(const ServerProcess& s) {
        // Takes what follows the '#'. In a line without one, find gives npos, and npos + 1 wraps
        // to 0, so the whole line comes back.
        return s.FirstLine().substr(s.FirstLine().find('#') + 1);
    }
    static httplib::Headers Teacher(const ServerProcess& s) {
        return {{"Authorization", "Bearer " + Token(s)}};
    }
    static std::string MakeActivity(const ServerProcess& s) {
        httplib::Client client(s.Address());
        const auto made =
            client.Post("/api/activities", Teacher(s),
                        R"({"title":"Gas","inputs":{"density":0.3},"seed":1})", "application/json");
        EXPECT_TRUE(made && made->status == 201);
        // The expectation above does not end the test, so a failed request, or an answer without a
        // code, yields an empty string.
        return made ? nlohmann::json::parse(made->body).value("code", "") : "";
    }

  protected:
    std::filesystem::path root_;
    std::vector<std::string> extraArguments_; // given to every start
};
