/*
 * Puts requests straight to ClassApi::Handle, with no HTTP server between, and checks the
 * statuses, the JSON and the CSV that come back. The tests run once on each kind of store; SetUp
 * opens it, gives it the hash of the teacher's token and builds an API whose replay callback only
 * notes the hand-in's id. Tests that need real verdicts build a second ClassApi over the same
 * store, with a callback that feeds a ReplayPool, and drain the pool before they read the
 * verdicts. Activities, hand-ins and assigned values pass between the APIs through that shared
 * store.
 */
#include "class/ClassApi.h"
#include "StoreKinds.h"
#include "StudentSession.h"
#include "class/HandinCheck.h"
#include "class/ReplayPool.h"
#include "class/TeacherToken.h"
#include "formats/LabRecordRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string Token = NewTeacherToken();
// Must stay below Token: constants of one file are built in the order they are defined, and this
// one reads the other.
const std::string Bearer = "Bearer " + Token;

// `count` densities the window takes.
json ManyValues(int count) {
    json values = json::array();
    for (int k = 1; k <= count; ++k) {
        // Dividing by 200.0 keeps the fraction: 300 values run from 0.005 to 1.5, all different.
        // With an integer 200 the first 199 would be 0, which is refused as a density.
        values.push_back(k / 200.0);
    }
    return values;
}

class ClassApiTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        kind_.Prepare(GetParam());
        // A skip or a failure raised inside Prepare leaves only Prepare, so it is asked for here
        // before the store is opened. After a skip gtest does not run the test's body, which would
        // find `api_` null.
        if (IsSkipped() || HasFailure()) {
            return;
        }
        store_ = kind_.Open();
        // The store gets the hash and the requests carry the token itself; without this line the
        // calls made with Bearer would have nothing to match.
        store_->SetTokenHash(TokenHash(Token));
        api_ = std::make_unique<ClassApi>(*store_, "http://127.0.0.1:8090",
                                          [this](std::int64_t id, const Activity&,
                                                 const std::string&) { replays_.push_back(id); });
    }

    // `path` may end in a query, ?name=value (taken as it is written).
    ApiResponse Call(const std::string& method, const std::string& path,
                     const std::string& body = "", const std::string& auth = Bearer) {
        // Without a '?' find gives npos and substr takes the whole path. Every request made here
        // comes from the same address, which the test of the limits relies on.
        ApiRequest request{method, path.substr(0, path.find('?')), auth, body, "127.0.0.1"};
        if (const std::size_t at = path.find('?'); at != std::string::npos) {
            const std::size_t is = path.find('=', at);
            // Takes one pair only, and the path must hold an '=' after the '?'.
            // "/api/activities/ABC?student=Ann" sets query["student"] to "Ann"; "?student=" sets
            // it to an empty text, which one of the refused cases needs.
            request.query[path.substr(at + 1, is - at - 1)] = path.substr(is + 1);
        }
        return api_->Handle(request);
    }
    // A fresh activity's code.
    std::string Make(const json& body = {{"title", "Gas"},
                                         {"inputs", {{"density", 0.3}, {"particles", 100}}},
                                         {"seed", 1},
                                         {"locked", {"density"}}}) {
        const ApiResponse made = Call("POST", "/api/activities", body.dump());
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. An answer without a code then gives an empty text.
        EXPECT_EQ(made.status, 201) << made.body;
        return json::parse(made.body).value("code", "");
    }
    static std::string HandinBody(const std::string& student, const std::string& client) {
        // The smallest record the tests need: a header of two columns and one row. The CSV tests
        // look for these same columns and cells in the teacher's table.
        return json{
            {"student", student}, {"client_id", client}, {"record", "sequence,what\n1,Run\n"}}
            .dump();
    }

    // Members are destroyed from the last to the first, so the API goes before the store it was
    // built on, and the store before the kind that opened it. Keep this order.
    StoreKind kind_;
    std::unique_ptr<ClassStore> store_;
    std::unique_ptr<ClassApi> api_;
    std::vector<std::int64_t> replays_;
};

// Follows one activity through its life: made, seen by a student, handed in to, listed, closed,
// opened again and cleared of one student. The empty last argument of Call is a student's request,
// sent without the token.
TEST_P(ClassApiTest, ATeacherMakesAnActivityAndAStudentHandsIn) {
    const std::string code = Make();
    ASSERT_EQ(code.size(), 6U);
    const ApiResponse shown = Call("GET", "/api/activities/" + code, "", "");
    ASSERT_EQ(shown.status, 200) << "anyone with the code sees the activity";
    EXPECT_EQ(json::parse(shown.body)["link"], "http://127.0.0.1:8090/a/" + code);
    EXPECT_EQ(json::parse(shown.body)["locked"], json({"density"}));

    const ApiResponse first =
        Call("POST", "/api/activities/" + code + "/handins", HandinBody("Ann", "c-1"), "");
    EXPECT_EQ(first.status, 201);
    EXPECT_EQ(json::parse(first.body)["reproduced"], nullptr) << "its replay has not ended";
    const ApiResponse again =
        Call("POST", "/api/activities/" + code + "/handins", HandinBody("Ann", "c-1"), "");
    EXPECT_EQ(again.status, 200) << "the same client id: the same hand-in";
    EXPECT_EQ(json::parse(again.body)["id"], json::parse(first.body)["id"]);
    EXPECT_EQ(replays_.size(), 1U) << "replayed once";

    const json listed = json::parse(Call("GET", "/api/activities/" + code + "/handins").body);
    ASSERT_EQ(listed.size(), 1U);
    EXPECT_EQ(listed[0]["student"], "Ann");
    const ApiResponse csv = Call("GET", "/api/activities/" + code + "/handins.csv");
    EXPECT_EQ(csv.contentType, "text/csv; charset=utf-8");
    // The first four columns are the table's own; the rest is the header of the handed-in record,
    // carried over as it was.
    EXPECT_EQ(csv.body.substr(0, csv.body.find('\n')), "student,handin,time,verdict,sequence,what");

    EXPECT_EQ(Call("POST", "/api/activities/" + code + "/close").status, 200);
    // Bob and his client id are new here, so the 409 comes from the closed activity and not from a
    // repeated hand-in.
    EXPECT_EQ(
        Call("POST", "/api/activities/" + code + "/handins", HandinBody("Bob", "c-2"), "").status,
        409);
    EXPECT_EQ(Call("POST", "/api/activities/" + code + "/open").status, 200);
    EXPECT_EQ(Call("DELETE", "/api/activities/" + code + "/students/Ann").body, R"({"deleted":1})");
}

// A temperature to equilibrate at, with its steps, preset and locked as any other input; the
// hand-ins' replay locks it.
TEST_P(ClassApiTest, TakesATemperatureToEquilibrateAt) {
    // 0.001 and 100 must still be taken; the table of refused calls below has 0 and 100.5, just
    // outside them.
    for (const double T : {0.001, 0.75, 100.0}) {
        const json inputs = {{"temperature", T}, {"equilibrate", 2000}, {"particles", 100}};
        const std::string code =
            Make({{"title", "Isotherm"}, {"inputs", inputs}, {"locked", {"temperature"}}});
        const json shown = json::parse(Call("GET", "/api/activities/" + code, "", "").body);
        // Compares the whole object: no input may be added, dropped or rounded on its way through
        // the store.
        EXPECT_EQ(shown["inputs"], inputs) << T;
        EXPECT_EQ(shown["locked"], json({"temperature"})) << T;
    }
}

// Each refused call: its status, and its plain message (JSON).
TEST_P(ClassApiTest, RefusesWhatAClassWouldNeverSend) {
    const std::string code = Make();
    const std::string handins = "/api/activities/" + code + "/handins";
    // One byte over the limit, and not JSON either: the 413 expected for it, and not 400, shows
    // that the size is judged before the content.
    const std::string big(MaxBodyBytes + 1, 'x');
    struct Case {
        const char* what;
        std::string method, path, body, auth;
        int status;
    };
    // The cases about an activity's body carry the teacher's token, since without it they would
    // end at 401 and never reach the check they are for. The hand-ins carry none, as a student's
    // page has none.
    const Case cases[] = {
        {"no token", "GET", "/api/activities", "", "", 401},
        {"a wrong token", "GET", "/api/activities", "", "Bearer " + std::string(64, '0'), 401},
        {"the token without Bearer", "GET", "/api/activities", "", Token, 401},
        {"an unknown code", "GET", "/api/activities/ZZZZZZ", "", "", 404},
        {"an unknown address", "GET", "/api/other", "", Bearer, 404},
        {"not JSON", "POST", "/api/activities", "{", Bearer, 400},
        {"no title", "POST", "/api/activities", R"({"inputs":{}})", Bearer, 400},
        {"an unknown input", "POST", "/api/activities", R"({"title":"a","inputs":{"x":1}})", Bearer,
         400},
        {"251 particles", "POST", "/api/activities", R"({"title":"a","inputs":{"particles":251}})",
         Bearer, 400},
        {"half a particle", "POST", "/api/activities",
         R"({"title":"a","inputs":{"particles":2.5}})", Bearer, 400},
        {"density 0", "POST", "/api/activities", R"({"title":"a","inputs":{"density":0}})", Bearer,
         400},
        {"temperature 0", "POST", "/api/activities", R"({"title":"a","inputs":{"temperature":0}})",
         Bearer, 400},
        {"temperature over 100", "POST", "/api/activities",
         R"({"title":"a","inputs":{"temperature":100.5}})", Bearer, 400},
        {"temperature as a text", "POST", "/api/activities",
         R"({"title":"a","inputs":{"temperature":"1"}})", Bearer, 400},
        {"a locked temperature without a value", "POST", "/api/activities",
         R"({"title":"a","inputs":{"equilibrate":500},"locked":["temperature"]})", Bearer, 400},
        {"a text for a number", "POST", "/api/activities",
         R"({"title":"a","inputs":{"density":"0.3"}})", Bearer, 400},
        {"a locked input without a value", "POST", "/api/activities",
         R"({"title":"a","inputs":{},"locked":["density"]})", Bearer, 400},
        {"a negative seed", "POST", "/api/activities", R"({"title":"a","seed":-1})", Bearer, 400},
        {"a spread that is a list", "POST", "/api/activities", R"({"title":"a","spread":[1]})",
         Bearer, 400},
        {"a spread of radius", "POST", "/api/activities",
         R"({"title":"a","spread":{"input":"radius","values":[1]}})", Bearer, 400},
        {"a spread of no values", "POST", "/api/activities",
         R"({"title":"a","spread":{"input":"density","values":[]}})", Bearer, 400},
        {"a spread of 301 values", "POST", "/api/activities",
         json{{"title", "a"}, {"spread", {{"input", "density"}, {"values", ManyValues(301)}}}}
             .dump(),
         Bearer, 400},
        {"a spread's density 0", "POST", "/api/activities",
         R"({"title":"a","spread":{"input":"density","values":[0.3,0]}})", Bearer, 400},
        {"a spread's velocity over 100", "POST", "/api/activities",
         R"({"title":"a","spread":{"input":"max_velocity","values":[100.5]}})", Bearer, 400},
        {"a spread's value a text", "POST", "/api/activities",
         R"({"title":"a","spread":{"input":"density","values":["0.3"]}})", Bearer, 400},
        {"a spread's input also locked", "POST", "/api/activities",
         R"({"title":"a","inputs":{"density":0.3},"locked":["density"],)"
         R"("spread":{"input":"density","values":[0.3]}})",
         Bearer, 400},
        {"a spread's input also preset", "POST", "/api/activities",
         R"({"title":"a","inputs":{"density":0.3},"spread":{"input":"density","values":[0.3]}})",
         Bearer, 400},
        {"a student's page named with a slash", "GET", "/api/activities/" + code + "?student=A/B",
         "", "", 400},
        {"a student's page named with nothing", "GET", "/api/activities/" + code + "?student=", "",
         "", 400},
        {"a body over 1 MB", "POST", handins, big, "", 413},
        {"a hand-in without a record", "POST", handins, R"({"student":"A","client_id":"c"})", "",
         400},
        {"a student name with a slash", "POST", handins,
         R"({"student":"A/B","client_id":"c","record":""})", "", 400},
        {"a student name with a line break", "POST", handins,
         R"({"student":"A\nB","client_id":"c","record":""})", "", 400},
        {"a record holding a nul", "POST", handins,
         R"({"student":"A","client_id":"c","record":"a\u0000b"})", "", 400},
        {"a client id with a slash", "POST", handins,
         R"({"student":"A","client_id":"../c","record":""})", "", 400},
        {"a hand-in to an unknown code", "POST", "/api/activities/ZZZZZZ/handins",
         HandinBody("A", "c"), "", 404},
        {"the teacher's table without the token", "GET", handins, "", "", 401},
        {"a student deleted without the token", "DELETE", "/api/activities/" + code + "/students/A",
         "", "", 401},
    };
    for (const Case& c : cases) {
        const ApiResponse answer = Call(c.method, c.path, c.body, c.auth);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        // The last argument turns exceptions off: an answer that is not JSON becomes a discarded
        // value, is_object() is false, and the case fails under its own name where a throw would
        // end the whole loop.
        const json message = json::parse(answer.body, nullptr, false);
        EXPECT_TRUE(message.is_object() && message["error"].is_string()) << c.what;
    }
    // None of the refused hand-ins may have reached the replay callback.
    EXPECT_TRUE(replays_.empty());
}

// One client may hand in as a class never would only so often; a class of 300 behind one
// address, each under their own client id, is not held back.
TEST_P(ClassApiTest, LimitsOneClientNotTheClass) {
    const std::string handins = "/api/activities/" + Make() + "/handins";
    int refused = 0;
    // The client ids alternate, c2 for an even k and c1 for an odd one. The first two posts are
    // new hand-ins and the other 68 repeat them, and the repeats must not use up the client's
    // allowance.
    for (int k = 0; k < 70; ++k) {
        refused += Call("POST", handins, HandinBody("Ann", "c" + std::to_string(k % 2 ? 1 : 2)), "")
                       .status == 429;
    }
    EXPECT_EQ(refused, 0) << "a page sending its two hand-ins again and again";
    // Here each post has a fresh client id under the same student name, so a new client id alone
    // does not escape the limit.
    for (int k = 0; k < 130; ++k) {
        refused +=
            Call("POST", handins, HandinBody("Ann", "n" + std::to_string(k)), "").status == 429;
    }
    EXPECT_GT(refused, 0) << "one student handing in 130 times a minute";
    // These come from the same address right after Ann was held back, so her refusals must not
    // spill over to other students.
    for (int k = 0; k < 300; ++k) {
        const std::string who = "s" + std::to_string(k);
        EXPECT_EQ(Call("POST", handins, HandinBody(who, who), "").status, 201) << who;
    }
    // Names asked from one address: a class of 300 opening its page twice passes, a script
    // making up names does not.
    const std::string show = "/api/activities/" + Make() + "?student=s";
    // k % 300 asks for s0 to s299 and then for the same names again: 600 requests, but only 300
    // different names.
    for (int k = 0; k < 600; ++k) {
        EXPECT_EQ(Call("GET", show + std::to_string(k % 300), "", "").status, 200) << k;
    }
    // Starts again from 0; the count left by Ann's hand-ins would make the check below pass by
    // itself.
    refused = 0;
    for (int k = 0; k < 700; ++k) {
        // The "x" keeps these names apart from the class's: "sx0" was not asked for before, while
        // "s0" was.
        refused += Call("GET", show + "x" + std::to_string(k), "", "").status == 429;
    }
    EXPECT_GT(refused, 0) << "1300 names a minute from one address";
}

// A genuine session comes back reproduced; the same with one number typed over does not,
// and neither does a genuine one from a seed the activity does not give.
TEST_P(ClassApiTest, HandinsAreReplayedAndTheirVerdictsShown) {
    // Declared before the API, whose callback refers to it: the API is then destroyed first and
    // cannot call into a pool that is gone.
    ReplayPool pool(*store_, CheckHandin, 2);
    ClassApi api(*store_, "http://127.0.0.1:8090",
                 [&](std::int64_t id, const Activity& a, const std::string& record) {
                     pool.Add(id, a, record);
                 });
    // Make() goes through `api_`, which only notes ids, so this test has its own helper for the
    // API that replays.
    const auto make = [&](const json& seed) {
        const json body = {{"title", "Gas"},
                           {"inputs", {{"particles", 60}}},
                           {"seed", seed},
                           {"locked", {"particles"}}};
        return json::parse(api.Handle({"POST", "/api/activities", Bearer, body.dump(), ""}).body)
            .value("code", "");
    };
    // A run's temperature typed over, one bit up.
    LabRecord typed;
    for (LabRow row : ReadLabRecordCsv(GenuineRecord()).rows) {
        // One row is already copied, so this is the second row of the session, and it is changed
        // only if it is a run. The other rows are appended as they were read.
        if (row.kind == RecordKind::Run && typed.Rows().size() == 1) {
            // The next double above is the smallest change there is. The test therefore also needs
            // the CSV to carry the temperature to its last bit: a rounded one would read as the
            // genuine value and be reproduced.
            row.results.Temperature = std::nextafter(row.results.Temperature, INFINITY);
        }
        typed.Append(row);
    }
    const std::string typedOver = typed.Csv();
    const std::string mine = make(Seed), other = make(Seed + 1);
    const auto handIn = [&](const std::string& code, const std::string& client,
                            const std::string& record) {
        const json body = {{"student", "Ann"}, {"client_id", client}, {"record", record}};
        return api.Handle({"POST", "/api/activities/" + code + "/handins", "", body.dump(), ""});
    };
    // The order matters: the checks below expect the list in the order of handing in, the genuine
    // record at 0 and the typed one at 1.
    handIn(mine, "genuine", GenuineRecord());
    handIn(mine, "typed", typedOver);
    handIn(other, "seed", GenuineRecord());
    // The verdicts are read right after this, so the replays must have ended by then.
    pool.Drain();
    const auto verdicts = [&](const std::string& code) {
        std::vector<json> all;
        for (const json& h :
             json::parse(api.Handle({"GET", "/api/activities/" + code + "/handins", Bearer, "", ""})
                             .body)) {
            all.push_back(h["verdict"]);
        }
        return all;
    };
    const std::vector<json> found = verdicts(mine);
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0]["reproduced"], true) << found[0].dump();
    EXPECT_EQ(found[1]["reproduced"], false);
    EXPECT_EQ(found[1]["verdict"], "does not reproduce") << found[1].dump();
    // A wrong seed is told apart from a wrong number: the record breaks what the activity sets, so
    // the verdict is "not allowed" and not "does not reproduce".
    EXPECT_EQ(verdicts(other).at(0)["verdict"], "not allowed");
    // The page sending the genuine one again learns its verdict at once.
    EXPECT_EQ(json::parse(handIn(mine, "genuine", GenuineRecord()).body)["reproduced"], true);
    const std::string csv =
        api.Handle({"GET", "/api/activities/" + mine + "/handins.csv", Bearer, "", ""}).body;
    // The commas on both sides make the match a whole cell of the table.
    EXPECT_NE(csv.find(",reproduced,"), std::string::npos);
    EXPECT_NE(csv.find(",does not reproduce,"), std::string::npos);
}

// A spread: each student, the first time the server sees their name, the next value of the
// list in turn, shown to them as a locked input and kept; a hand-in from a name not seen
// before gets its value then, and goes to its replay with it.
TEST_P(ClassApiTest, ASpreadGivesEachStudentTheirOwnValue) {
    std::vector<std::optional<double>> replayed;
    // Hand-ins go through this API, which notes the value each one is sent to replay with. The
    // pages are asked from `api_`, rebuilt below without a callback since no hand-in passes
    // through it. Both share the store, so a value given by one is known to the other.
    ClassApi api(*store_, "http://127.0.0.1:8090",
                 [&](std::int64_t, const Activity& a, const std::string&) {
                     replayed.push_back(a.assigned);
                 });
    api_ = std::make_unique<ClassApi>(*store_, "http://127.0.0.1:8090", nullptr);
    const json spread = {{"input", "max_velocity"}, {"values", {2, 4.5, 6}}};
    json sent = spread;
    // A key the spread does not know: the activity is still made, and the answer must come back
    // without it.
    sent["note"] = "kept nowhere";
    const std::string code = Make({{"title", "P-T"},
                                   {"inputs", {{"particles", 100}}},
                                   {"locked", {"particles"}},
                                   {"spread", sent}});
    const json plain = json::parse(Call("GET", "/api/activities/" + code, "", "").body);
    EXPECT_EQ(plain["spread"], spread) << "without a student: the spread itself, and only it";
    EXPECT_FALSE(plain.contains("assigned"));
    EXPECT_FALSE(plain["inputs"].contains("max_velocity"));
    // Not a mere reading: the first request with a new name assigns that student's value. It also
    // checks that the value is shown twice, under "assigned" and among the inputs, and that its
    // input is added after the teacher's locked ones.
    const auto valueOf = [&](const std::string& student) {
        const ApiResponse shown =
            Call("GET", "/api/activities/" + code + "?student=" + student, "", "");
        EXPECT_EQ(shown.status, 200) << shown.body;
        const json theirs = json::parse(shown.body);
        EXPECT_EQ(theirs["locked"], json({"particles", "max_velocity"})) << student;
        EXPECT_EQ(theirs["assigned"]["input"], "max_velocity");
        EXPECT_EQ(theirs["inputs"]["max_velocity"], theirs["assigned"]["value"]);
        return theirs["assigned"]["value"].get<double>();
    };
    // The value goes by the order in which names are first seen, modulo the three values: Ann 0,
    // Bob 1, Cid 2, and Dan, the fourth, 3 % 3 = 0, which is 2 again. Asking for Ann a second time
    // does not move the turn on.
    EXPECT_EQ(valueOf("Ann"), 2);
    EXPECT_EQ(valueOf("Bob"), 4.5);
    EXPECT_EQ(valueOf("Ann"), 2) << "Ann keeps hers";
    EXPECT_EQ(valueOf("Cid"), 6);
    EXPECT_EQ(valueOf("Dan"), 2) << "the list begun again";
    const auto handIn = [&](const std::string& student) {
        return api.Handle(
            {"POST", "/api/activities/" + code + "/handins", "", HandinBody(student, student), ""});
    };
    // Eve has not opened the page, so her value is chosen here: the fifth name, 4 % 3 = 1, gives
    // 4.5. Bob already has 4.5 from his page and keeps it.
    EXPECT_EQ(handIn("Eve").status, 201);
    EXPECT_EQ(handIn("Bob").status, 201);
    EXPECT_EQ(replayed, (std::vector<std::optional<double>>{4.5, 4.5})) << "Eve came fifth";
    EXPECT_EQ(valueOf("Eve"), 4.5);

    const json listed = json::parse(Call("GET", "/api/activities/" + code + "/handins").body);
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed[0]["assigned"], json({{"input", "max_velocity"}, {"value", 4.5}}));
    const std::string csv = Call("GET", "/api/activities/" + code + "/handins.csv").body;
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "student,handin,time,verdict,sequence,what,assigned")
        << "the spread's column after the record's";
    // The record's row "1,Run" is followed by the assigned value, under the last column of the
    // header.
    EXPECT_TRUE(csv.ends_with(",1,Run,4.5\n")) << csv;

    // An activity without a spread answers a student as it answers anyone, and keeps no name.
    const std::string gas = Make();
    // Both answers are asked for with the teacher's token, so the name in the query is the only
    // difference between them.
    const json gasShown = json::parse(Call("GET", "/api/activities/" + gas + "?student=Ann").body);
    EXPECT_EQ(gasShown, json::parse(Call("GET", "/api/activities/" + gas).body));
    EXPECT_TRUE(store_->Assignments(gas).empty());
    // The longest list is taken.
    Make({{"title", "Many"}, {"spread", {{"input", "density"}, {"values", ManyValues(300)}}}});
}

// A spread's hand-in is checked at its student's own value: a record at another is not
// allowed, the reason naming the value the teacher gave; the same record from the student
// given that value is reproduced. Hand-ins left unchecked by a stop get the same after it.
TEST_P(ClassApiTest, ASpreadsHandinsAreCheckedAtTheStudentsValue) {
    const json spread = {{"input", "max_velocity"}, {"values", {5, 3}}}; // the page's 5 first
    const std::string code = Make({{"title", "P-T"},
                                   {"inputs", {{"particles", 60}}},
                                   {"seed", Seed},
                                   {"locked", {"particles"}},
                                   {"spread", spread}});
    // The API is a parameter because it decides what becomes of the hand-in: one with a pool has
    // it replayed, while `api_` only stores it. The students all send the same record, so only
    // their assigned values can make the verdicts differ.
    const auto handIn = [&](ClassApi& api, const std::string& student) {
        const json body = {
            {"student", student}, {"client_id", student}, {"record", GenuineRecord()}};
        return api.Handle({"POST", "/api/activities/" + code + "/handins", "", body.dump(), ""});
    };
    const auto verdicts = [&] {
        std::map<std::string, json> all;
        for (const json& h :
             json::parse(Call("GET", "/api/activities/" + code + "/handins").body)) {
            all[h["student"]] = h["verdict"];
        }
        return all;
    };
    {
        // The block ends the first pool and its API before the second pool is made, as a stop of
        // the server would.
        ReplayPool pool(*store_, CheckHandin, 2);
        ClassApi api(*store_, "http://127.0.0.1:8090",
                     [&](std::int64_t id, const Activity& a, const std::string& record) {
                         pool.Add(id, a, record);
                     });
        // Ann hands nothing in; opening her page uses up the first value. Bob comes second and
        // gets 3, and Cid third, 2 % 2 = 0, gets 5 again, the value the record was made at.
        Call("GET", "/api/activities/" + code + "?student=Ann", "", "");
        handIn(api, "Bob"); // given 3 at hand-in time
        pool.Drain();
    }
    handIn(*api_, "Cid"); // given 5; stored, then the server stopped before its replay
    ReplayPool restarted(*store_, CheckHandin, 2);
    // Takes up what the store holds without a verdict. Cid's hand-in was never given to a pool, so
    // its verdict can come only from here, and its assigned value must have been kept in the
    // store.
    restarted.AddUnchecked();
    restarted.Drain();
    const std::map<std::string, json> found = verdicts();
    EXPECT_EQ(found.at("Bob")["verdict"], "not allowed") << found.at("Bob").dump();
    // The reason names the row, the input by its caption, the record's value and then the
    // student's own, so a change of this wording must be made here too.
    EXPECT_EQ(found.at("Bob")["reason"], "row 1: Max. Velocity 5, the teacher gave this student 3");
    EXPECT_EQ(found.at("Cid")["reproduced"], true) << found.at("Cid").dump();
}

// The last argument names each run after its store, as in
// Stores/ClassApiTest.LimitsOneClientNotTheClass/sqlite, where gtest would otherwise number them.
// Such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, ClassApiTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

} // namespace
