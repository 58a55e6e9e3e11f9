#pragma once

#include "class/StoreError.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// An activity a teacher hands out: its inputs, locked fields and spread as the JSON the API
// takes.
struct Activity {
    std::string code;
    std::string title;
    std::string instructions;
    std::string inputs; // a JSON object: input name -> value
    std::string seed;   // a whole number, or "per-student"
    std::string locked; // a JSON array of input names
    bool open = true;
    std::string created;  // UTC, ISO 8601
    std::string spread{}; // a JSON object {"input", "values"}, or "" for none
    // One student's own value of the spread's input (not stored: set for their hand-in).
    std::optional<double> assigned = std::nullopt;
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

// Where the class's activities and hand-ins are kept (SQLite in the data folder, or a school's
// PostgreSQL): every change committed before the call returns; calls from several threads
// take turns. A server keeps nothing of its own beyond it.
class ClassStore {
  public:
    virtual ~ClassStore() = default;
    ClassStore() = default;
    ClassStore(const ClassStore&) = delete;
    ClassStore& operator=(const ClassStore&) = delete;

    virtual int SchemaVersion() = 0;
    virtual std::optional<std::string> TokenHash() = 0;
    virtual void SetTokenHash(const std::string& hash) = 0;

    // False when the code is taken.
    virtual bool AddActivity(const Activity& activity) = 0;
    virtual std::optional<Activity> FindActivity(const std::string& code) = 0;
    virtual std::vector<Activity> Activities() = 0;
    // False when there is no such activity.
    virtual bool SetOpen(const std::string& code, bool open) = 0;

    virtual StoredHandin AddHandin(const Handin& handin) = 0;
    virtual std::vector<Handin> Handins(const std::string& code) = 0;
    virtual void SetVerdict(std::int64_t id, const std::string& verdict) = 0;
    // One hand-in's verdict: none while its replay runs (or when there is no such hand-in).
    virtual std::optional<std::string> VerdictOf(std::int64_t id) = 0;
    // The student's arrival in the activity's spread (from 0, in the order students came):
    // made the first time, its number counted in the same statement, then kept.
    virtual std::int64_t Assign(const std::string& code, const std::string& student) = 0;
    // Every assigned student of the activity and their arrival.
    virtual std::map<std::string, std::int64_t> Assignments(const std::string& code) = 0;
    // The number of hand-ins removed (the student's assignment goes with them).
    virtual int DeleteStudent(const std::string& code, const std::string& student) = 0;
};
