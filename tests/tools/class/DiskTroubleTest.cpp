// The server on a disk that fills up or a data folder it cannot write: refused with a message
// naming the folder, nothing half-written, and serving again once there is room. A full disk
// is a file size limit (RLIMIT_FSIZE) on the server: its writes then fail as they would.
#include "ClassServerFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using ClassDiskTest = ClassServerTest;

// The server's writes fail from now on (0) or succeed again (RLIM_INFINITY).
void SetFileSizeLimit(pid_t pid, rlim_t bytes) {
    rlimit limit{};
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, nullptr, &limit), 0);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr), 0);
}

httplib::Result HandIn(httplib::Client& client, const std::string& path, const std::string& student,
                       const std::string& id) {
    return client.Post(
        path, json{{"student", student}, {"client_id", id}, {"record", "sequence\n1\n"}}.dump(),
        "application/json");
}

std::set<std::string> Students(const ServerProcess& server, const std::string& path) {
    httplib::Client client(server.Address());
    const auto listed = client.Get(path, ClassServerTest::Teacher(server));
    std::set<std::string> students;
    if (listed && listed->status == 200) {
        for (const json& h : json::parse(listed->body)) {
            students.insert(h["student"].get<std::string>());
        }
    }
    return students;
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ClassDiskTest, AFullDiskRefusesHandInsUntilThereIsRoomAgain) {
    auto server = Start();
    const std::string path = "/api/activities/" + MakeActivity(*server) + "/handins";
    httplib::Client client(server->Address());
    const auto first = HandIn(client, path, "Ann", "c-1");
    ASSERT_TRUE(first && first->status == 201);

    SetFileSizeLimit(server->Pid(), 0);
    const auto refused = HandIn(client, path, "Ben", "c-2");
    ASSERT_TRUE(refused) << "the server is gone";
    EXPECT_TRUE(refused->status == 507 || refused->status == 503)
        << refused->status << " " << refused->body;
    EXPECT_FALSE(json::parse(refused->body).value("error", "").empty()) << refused->body;
    // It goes on serving what needs no write.
    const auto page = client.Get("/");
    EXPECT_TRUE(page && page->status == 200);
    EXPECT_EQ(Students(*server, path), (std::set<std::string>{"Ann"})) << "nothing half-stored";

    SetFileSizeLimit(server->Pid(), RLIM_INFINITY);
    const auto taken = HandIn(client, path, "Ben", "c-2");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 201) << "the refused hand-in was not stored: now it is new";
    EXPECT_EQ(Students(*server, path), (std::set<std::string>{"Ann", "Ben"}));
    server->Stop(SIGTERM);
    auto again = Start();
    EXPECT_EQ(Students(*again, path), (std::set<std::string>{"Ann", "Ben"})) << "after a restart";
}

// Each start that cannot write stops with a message naming the folder and leaves what was
// there as it was: no token without its database, no database without its token.
TEST_F(ClassDiskTest, AStartThatCannotWriteStopsAndNamesTheFolder) {
    struct Case {
        const char* what;
        bool madeBefore; // a class made in the folder by an earlier start
        std::function<void(const fs::path&)> prepare;
        long fileSizeLimit;
    };
    const Case cases[] = {
        {"a file where the folder should be", false,
         [](const fs::path& data) { std::ofstream(data) << "not a folder"; }, -1},
        {"a full disk at the first start", false, [](const fs::path&) {}, 0},
        {"a full disk under a class made before", true, [](const fs::path&) {}, 0},
    };
    for (const Case& c : cases) {
        fs::remove_all(Data());
        std::string token;
        if (c.madeBefore) {
            token = Token(*Start());
        }
        c.prepare(Data());
        auto server = Start("", "", c.fileSizeLimit);
        EXPECT_NE(server->FirstLine().find(Data().string()), std::string::npos)
            << c.what << ": " << server->FirstLine();
        EXPECT_NE(WEXITSTATUS(server->Wait()), 0) << c.what;
        if (c.madeBefore) {
            EXPECT_EQ(FileText(Data() / "teacher-token"), token + "\n") << c.what;
        } else if (fs::is_directory(Data())) {
            EXPECT_FALSE(fs::exists(Data() / "teacher-token")) << c.what;
            EXPECT_FALSE(fs::exists(Data() / "class.sqlite")) << c.what;
        }
        if (fs::is_directory(Data())) {
            // Once the disk has room, the same folder starts.
            auto later = Start();
            EXPECT_EQ(later->FirstLine().find("teacher: "), 0U)
                << c.what << ": " << later->FirstLine();
            if (c.madeBefore) {
                EXPECT_EQ(Token(*later), token) << c.what;
            }
        }
    }
}

TEST_F(ClassDiskTest, AReadOnlyFolderOrDatabaseStopsTheStart) {
    struct Case {
        const char* what;
        const char* file; // the file made read-only, or the folder ("")
        mode_t mode;
    };
    const Case cases[] = {
        {"a read-only data folder", "", 0500},
        {"a read-only database file", "class.sqlite", 0400},
    };
    for (const Case& c : cases) {
        fs::remove_all(Data());
        const std::string token = Token(*Start());
        const fs::path target = Data() / c.file;
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        // Under root the server runs without its power to pass over permissions.
        auto server = Start("", "", -1, true);
        ASSERT_NE(server->FirstLine().rfind("teacher:", 0), 0U) << c.what << ": it serves";
        EXPECT_NE(server->FirstLine().find(Data().string()), std::string::npos)
            << c.what << ": " << server->FirstLine();
        EXPECT_NE(WEXITSTATUS(server->Wait()), 0) << c.what;
        ::chmod(target.c_str(), 0700);
        EXPECT_EQ(FileText(Data() / "teacher-token"), token + "\n") << c.what;
    }
}

} // namespace
