/*
 * Passes hand-ins through a ReplayPool with check functions written in the tests and reads the
 * resulting verdicts back from an SQLite store. Each hand-in is stored first, because the pool
 * reports its verdict under the id the store gave. Checks run on the pool's own threads, so Drain
 * has to come before a checked verdict is read.
 */
#include "class/ReplayPool.h"
#include "StoreKinds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <mutex>

using nlohmann::json;

namespace {

class ReplayPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kind_.Prepare("sqlite");
        store_ = kind_.Open();
        store_->AddActivity({"ABCDEF", "Gas", "", "{}", "1", "[]", true, ""});
    }
    // The store assigns the id, so 0 is passed in; the counter gives each hand-in its own client
    // id (c1, c2, ...).
    std::int64_t HandIn(const std::string& record) {
        return store_->AddHandin({0, "ABCDEF", "s", "c" + std::to_string(++made_), record, {}, ""})
            .id;
    }
    // Gives a null json both for an unknown id and for a hand-in that has no verdict yet.
    json Verdict(std::int64_t id) {
        for (const Handin& h : store_->Handins("ABCDEF")) {
            if (h.id == id) {
                return h.verdict ? json::parse(*h.verdict) : json();
            }
        }
        return json();
    }
    static std::string Reproduced(bool yes) { return json{{"reproduced", yes}}.dump(); }

    // Declared before store_ so that it is destroyed after it: its destructor removes the folder
    // holding the open database.
    StoreKind kind_;
    std::unique_ptr<ClassStore> store_;
    int made_ = 0;
};

TEST_F(ReplayPoolTest, EveryVerdictReachesTheStoreAndAFailedCheckIsSaid) {
    ReplayPool pool(
        *store_,
        [](const Activity&, const std::string& record) {
            if (record == "broken") {
                throw std::runtime_error("the record cannot be read");
            }
            return Reproduced(record == "good");
        },
        3);
    const Activity gas = *store_->FindActivity("ABCDEF");
    std::vector<std::int64_t> ids;
    for (const char* record : {"good", "changed", "broken", "good"}) {
        ids.push_back(HandIn(record));
        pool.Add(ids.back(), gas, record);
    }
    pool.Drain();
    EXPECT_EQ(Verdict(ids[0])["reproduced"], true);
    EXPECT_EQ(Verdict(ids[1])["reproduced"], false);
    // Null alone would also match a missing verdict; the "why" text proves that the exception was
    // caught and recorded.
    EXPECT_EQ(Verdict(ids[2])["reproduced"], nullptr);
    EXPECT_EQ(Verdict(ids[2])["why"], "not checked: the record cannot be read");
    EXPECT_EQ(Verdict(ids[3])["reproduced"], true);
}

// A full queue turns hand-ins away with a verdict that says so; after a restart the hand-ins
// left without a verdict are checked.
TEST_F(ReplayPoolTest, AFullQueueSaysSoAndARestartChecksWhatWasLeft) {
    // Shared, because the check waits on it once for each hand-in it is given.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const Activity gas = *store_->FindActivity("ABCDEF");
    const std::int64_t waiting = HandIn("good");
    {
        std::promise<void> started;
        std::once_flag first;
        ReplayPool busy(
            *store_,
            [&](const Activity&, const std::string&) {
                // The check runs again for the queued hand-in, and setting a promise twice would
                // throw.
                std::call_once(first, [&] { started.set_value(); });
                released.wait();
                return Reproduced(true);
            },
            1, 1);
        busy.Add(HandIn("good"), gas, "good"); // the one that runs
        // Until the only worker has taken the first hand-in, that one could still fill the single
        // queue place and `waiting` would be turned away.
        started.get_future().wait();
        busy.Add(waiting, gas, "good"); // the one the queue holds
        const std::int64_t turned = HandIn("good");
        busy.Add(turned, gas, "good"); // the one it turns away
        EXPECT_EQ(Verdict(turned)["why"], "not checked: too many hand-ins were waiting");
        // Must precede Drain, which would otherwise wait for a check that is itself still waiting.
        release.set_value();
        busy.Drain();
    }
    EXPECT_EQ(Verdict(waiting)["reproduced"], true);
    const std::int64_t left = HandIn("good"); // stored, then the server stopped
    ReplayPool restarted(
        *store_, [](const Activity&, const std::string&) { return Reproduced(true); }, 2);
    // Finds `left` through the store alone, as it was never added to a pool.
    restarted.AddUnchecked();
    restarted.Drain();
    EXPECT_EQ(Verdict(left)["reproduced"], true);
}

} // namespace
