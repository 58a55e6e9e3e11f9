#pragma once

#include "class/Sqlite.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// An activity a teacher hands out: its inputs and locked fields as the JSON the API takes.
struct Activity {
    std::string code;
    std::string title;
    std::string instructions;
    std::string inputs; // a JSON object: input name -> value
    std::string seed;   // a whole number, or "per-student"
    std::string locked; // a JSON array of input names
    bool open = true;
    std::string created; // UTC, ISO 8601
};

// A student's hand-in: the lab record as sent, and the replay's verdict once known.
struct Handin {
    std::int64_t id = 0;
    std::string activity;
    std::string student;
    std::string clientId;
    std::string record;
    std::optional<std::string> verdict; // none while its replay runs
    std::string created;
};

// Where a hand-in went: its id, and whether it is new (false: the same client id came before).
struct StoredHandin {
    std::int64_t id = 0;
    bool isNew = false;
};

// The class's activities and hand-ins in one SQLite file, its schema brought up to date on
// opening. Every change is committed before the call returns; calls from several threads
// take turns.
class ClassStore {
  public:
    explicit ClassStore(const std::string& path);

    int SchemaVersion();
    std::optional<std::string> TokenHash();
    void SetTokenHash(const std::string& hash);

    // False when the code is taken.
    bool AddActivity(const Activity& activity);
    std::optional<Activity> FindActivity(const std::string& code);
    std::vector<Activity> Activities();
    // False when there is no such activity.
    bool SetOpen(const std::string& code, bool open);

    StoredHandin AddHandin(const Handin& handin);
    std::vector<Handin> Handins(const std::string& code);
    void SetVerdict(std::int64_t id, const std::string& verdict);
    // The number of hand-ins removed.
    int DeleteStudent(const std::string& code, const std::string& student);

  private:
    void Migrate();

    std::mutex mutex_;
    SqliteDb db_;
};
