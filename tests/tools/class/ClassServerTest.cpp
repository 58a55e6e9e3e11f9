// The class server as a teacher starts it: its token, hostile requests, kill -9, two servers
// over one PostgreSQL, a corrupt database.
#include "../../class/PostgresServer.h"
#include "ClassServerFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

TEST_F(ClassServerTest, TheFirstStartMakesTheTokenAndEveryStartPrintsIt) {
    auto server = Start();
    ASSERT_TRUE(server->FirstLine().starts_with("teacher: http://127.0.0.1:"))
        << server->FirstLine();
    const std::string token = Token(*server);
    EXPECT_EQ(token.size(), 64U);
    // The word struct is needed, because a function of the same name hides the type.
    struct stat info {};
    ASSERT_EQ(::stat((Data() / "teacher-token").c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: 0600 is read and write for the
    // owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777U, 0600U) << "the plain token is the teacher's alone";
    std::string stored;
    std::ifstream(Data() / "teacher-token") >> stored;
    EXPECT_EQ(stored, token);
    // Made before the stop, so that the second server has something to find in the data folder.
    const std::string code = MakeActivity(*server);
    EXPECT_EQ(WEXITSTATUS(server->Stop(SIGTERM)), 0) << "SIGTERM ends it cleanly";

    // Start without arguments uses the same data folder again, which is what carries the token and
    // the activity over.
    auto again = Start();
    EXPECT_EQ(Token(*again), token) << "later starts print the same line";
    httplib::Client client(again->Address());
    const auto shown = client.Get("/api/activities/" + code);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200) << "a restart keeps the activity";
    // The token command prints the bare token with no address before it, so its whole first line
    // is compared, not the part after a '#'.
    ServerProcess printed(LJLAB_CLASS_TOOL, {"token", "--data", Data().string()});
    EXPECT_EQ(printed.FirstLine(), token);
}

// Each hostile request gets its refusal, and the server still serves after all of them.
TEST_F(ClassServerTest, HostileRequestsAreRefusedAndItGoesOnServing) {
    auto server = Start();
    const std::string code = MakeActivity(*server);
    httplib::Client client(server->Address());
    struct Case {
        const char* what;
        std::string method, path, body;
        int status;
    };
    // The first six must look like pages that do not exist, so a refusal does not tell whether
    // there is a file behind the path. The large body has 1,200,000 bytes, which is over 1 MB
    // whether that means 1,000,000 or 1,048,576.
    const Case cases[] = {
        {"a climb out of the site", "GET", "/../secret.txt", "", 404},
        {"an encoded climb", "GET", "/%2e%2e/secret.txt", "", 404},
        {"an encoded slash", "GET", "/..%2fsecret.txt", "", 404},
        {"a link out of the site", "GET", "/leak.txt", "", 404},
        {"a hidden file", "GET", "/.git/config", "", 404},
        {"a nul in the path", "GET", "/index.html%00.js", "", 404},
        {"a body over 1 MB", "POST", "/api/activities/" + code + "/handins",
         std::string(1200000, 'x'), 413},
        {"not JSON", "POST", "/api/activities/" + code + "/handins", "{\"student\":", 400},
        {"JSON of the wrong shape", "POST", "/api/activities/" + code + "/handins", "[1,2]", 400},
        {"no token", "GET", "/api/activities", "", 401},
        {"an unknown method", "PUT", "/api/activities", "{}", 404},
    };
    for (const Case& c : cases) {
        // Whatever is neither GET nor PUT is sent as POST, so a case with a new method needs its
        // own branch here.
        httplib::Result answer = c.method == "GET" ? client.Get(c.path)
                                 : c.method == "PUT"
                                     ? client.Put(c.path, c.body, "application/json")
                                     : client.Post(c.path, c.body, "application/json");
        // Must end the test on failure, since the lines below read through the answer.
        ASSERT_TRUE(answer) << c.what << ": no answer";
        EXPECT_EQ(answer->status, c.status) << c.what;
        // A status alone would not show a leak in the body, so the body is searched for the text
        // SetUp wrote to secret.txt.
        EXPECT_EQ(answer->body.find("not for students"), std::string::npos) << c.what;
    }
    // After all of them, the students' and the teacher's pages.
    for (const auto& [path, title] :
         {std::pair<std::string, std::string>{"/a/" + code, "lab"}, {"/teacher", "class"}}) {
        // The titles are those SetUp wrote: "lab" is in index.html, so the activity's address must
        // serve that page, and "class" is in teacher.html.
        const auto page = client.Get(path);
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 200) << path;
        EXPECT_NE(page->body.find("<title>" + title + "</title>"), std::string::npos) << path;
        // Looks for one directive within the header, so further directives beside it do not fail
        // the test.
        EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'self'"),
                  std::string::npos);
    }
}

// Killed while hand-ins arrive: every hand-in it acknowledged is there after the restart.
TEST_F(ClassServerTest, KillNineLosesNoAcknowledgedHandin) {
    auto server = Start();
    const std::string path = "/api/activities/" + MakeActivity(*server) + "/handins";
    // Taken before the kill and used after the restart, so the listing also shows that the token
    // still holds.
    const std::string token = Token(*server);
    std::set<std::int64_t> acknowledged;
    // Atomic because the killer thread reads it while this thread counts up. The set of ids needs
    // no lock: only this thread touches it.
    std::atomic<int> count = 0;
    // The kill comes from another thread once 150 are acknowledged, while the next are sent.
    std::thread killer([&] {
        while (count.load() < 150) {
            std::this_thread::yield();
        }
        // SIGKILL cannot be caught, so the server gets no chance to flush or close anything; what
        // survives was stored before.
        server->Stop(SIGKILL);
    });
    httplib::Client client(server->Address());
    // The count is only an upper bound: the loop is meant to end at the break, when the killed
    // server stops answering.
    for (int k = 0; k < 100000; ++k) {
        // Each hand-in has a client_id of its own, so none is taken for a repeat of an earlier
        // one.
        const json body = {{"student", "s" + std::to_string(k)},
                           {"client_id", "c" + std::to_string(k)},
                           {"record", "sequence,what\n1,Run\n"}};
        const auto answer = client.Post(path, body.dump(), "application/json");
        // No answer leaves open whether the hand-in was stored, so it is not counted as
        // acknowledged.
        if (!answer) {
            break;
        }
        if (answer->status == 201) {
            // The id goes into the set before the count rises, so when the killer sees 150, those
            // ids are already recorded.
            acknowledged.insert(json::parse(answer->body)["id"].get<std::int64_t>());
            ++count;
        }
    }
    // Stop has returned once the thread is joined, so the second server does not open the data
    // folder while the first is still being killed. It also comes before the assertion, since
    // leaving the test with the thread unjoined would terminate the program.
    killer.join();
    ASSERT_GE(acknowledged.size(), 150U);
    auto again = Start();
    httplib::Client teacher(again->Address());
    const auto listed = teacher.Get(path, {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(listed && listed->status == 200);
    std::set<std::int64_t> stored;
    for (const json& h : json::parse(listed->body)) {
        stored.insert(h["id"].get<std::int64_t>());
    }
    // Checked in one direction only: the server may hold more than was acknowledged, such as a
    // hand-in stored just before the kill whose answer never arrived.
    for (const std::int64_t id : acknowledged) {
        EXPECT_TRUE(stored.count(id)) << "hand-in " << id << " was acknowledged, then lost";
    }
    RecordProperty("acknowledged", static_cast<int>(acknowledged.size()));
    RecordProperty("stored_after_restart", static_cast<int>(stored.size()));
}

// Two servers over one PostgreSQL database serve one class: what one stores the other shows,
// and a hand-in sent to both (a page retrying through another server) is stored once.
TEST_F(ClassServerTest, TwoServersOverOnePostgresServeOneClass) {
    PostgresServer* postgres = PostgresServer::Shared();
    // Without PostgreSQL the test is skipped, but where LJLAB_CI is set it fails, so that a
    // missing installation there cannot pass unnoticed.
    if (postgres == nullptr) {
        if (std::getenv("LJLAB_CI") != nullptr) {
            FAIL() << "PostgreSQL is not installed (Debian's postgresql)";
        }
        GTEST_SKIP() << "PostgreSQL is not installed";
    }
    const std::string database = postgres->NewDatabase();
    // Each server gets a data folder of its own, so anything both of them show must come through
    // the shared database.
    auto first = Start(database, (root_ / "one").string());
    ASSERT_FALSE(first->Address().empty()) << first->FirstLine();
    // The second's folder holds the first's token: one database, one teacher.
    fs::create_directories(root_ / "two");
    // The order matters: the first start has to make the token before it can be copied, and the
    // copy has to be in place before the second start.
    fs::copy_file(root_ / "one" / "teacher-token", root_ / "two" / "teacher-token");
    auto second = Start(database, (root_ / "two").string());
    ASSERT_EQ(Token(*second), Token(*first)) << second->FirstLine();
    const std::string path = "/api/activities/" + MakeActivity(*first) + "/handins";
    const std::string body = R"({"student":"Ann","client_id":"c-1","record":"sequence\n1\n"})";
    httplib::Client one(first->Address()), two(second->Address());
    // The same client_id goes to both servers. The first answers 201 for a new hand-in, the second
    // 200 with the same id, and the list holds one entry.
    const auto sent = one.Post(path, body, "application/json");
    const auto again = two.Post(path, body, "application/json");
    ASSERT_TRUE(sent && again);
    EXPECT_EQ(sent->status, 201);
    EXPECT_EQ(again->status, 200) << again->body;
    EXPECT_EQ(json::parse(again->body)["id"], json::parse(sent->body)["id"]);
    const auto listed = two.Get(path, Teacher(*second));
    ASSERT_TRUE(listed && listed->status == 200);
    EXPECT_EQ(json::parse(listed->body).size(), 1U);

    // A spread: each student's value from whichever server they reach first, and the same
    // from the other (the name as a page sends it, %-encoded).
    const auto made =
        one.Post("/api/activities", Teacher(*first),
                 R"({"title":"P-T","spread":{"input":"density","values":[0.1,0.2,0.3]}})",
                 "application/json");
    ASSERT_TRUE(made && made->status == 201);
    const std::string spread =
        "/api/activities/" + json::parse(made->body)["code"].get<std::string>();
    // A failed request gives a null value, which equals no number, so the comparison below fails
    // instead of parsing a bad answer.
    const auto valueOf = [&](httplib::Client& client, const std::string& student) {
        const auto shown = client.Get(spread + "?student=" + student);
        return shown && shown->status == 200 ? json::parse(shown->body)["assigned"]["value"]
                                             : json();
    };
    // Values go out in the order students first appear, whichever server they ask: Ann B takes
    // 0.1, Bob 0.2, Cid 0.3. The two later requests repeat a student through the other server and
    // must not move on to another value.
    EXPECT_EQ(valueOf(one, "Ann%20B"), 0.1);
    EXPECT_EQ(valueOf(two, "Bob"), 0.2);
    EXPECT_EQ(valueOf(one, "Cid"), 0.3);
    EXPECT_EQ(valueOf(two, "Ann%20B"), 0.1);
    EXPECT_EQ(valueOf(one, "Bob"), 0.2);
    // Her hand-in, her name in the body, carries the value her page was given.
    ASSERT_TRUE(two.Post(spread + "/handins",
                         R"({"student":"Ann B","client_id":"c-2","record":"sequence\n1\n"})",
                         "application/json"));
    // Read from the first server although the hand-in went to the second, so it too must have
    // passed through the database.
    const auto handins = one.Get(spread + "/handins", Teacher(*first));
    ASSERT_TRUE(handins && handins->status == 200);
    EXPECT_EQ(json::parse(handins->body).at(0)["assigned"]["value"], 0.1) << handins->body;
}

// A damaged database must end the start with an error that names the file. The 10,000 letters are
// put in place before the first start, so the server meets an existing file that is no SQLite
// database.
TEST_F(ClassServerTest, ACorruptDatabaseStopsTheStartWithAMessage) {
    fs::create_directories(Data());
    std::ofstream(Data() / "class.sqlite") << std::string(10000, 'z');
    auto server = Start();
    EXPECT_NE(server->FirstLine().find("class.sqlite"), std::string::npos) << server->FirstLine();
    // Wait rather than Stop, because the program has to end by itself, with a nonzero exit status.
    EXPECT_NE(WEXITSTATUS(server->Wait()), 0);
}

} // namespace
