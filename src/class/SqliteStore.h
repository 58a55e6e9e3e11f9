#pragma once

#include "class/ClassStore.h"
#include "class/Sqlite.h"

#include <mutex>

// The class in one SQLite file, its schema brought up to date on opening.
class SqliteStore final : public ClassStore {
  public:
    // `maxPages` (0: none) caps the file's size in pages, as tests do to meet a full disk.
    explicit SqliteStore(const std::string& path, std::int64_t maxPages = 0);

    int SchemaVersion() override;
    std::optional<std::string> TokenHash() override;
    void SetTokenHash(const std::string& hash) override;
    bool AddActivity(const Activity& activity) override;
    std::optional<Activity> FindActivity(const std::string& code) override;
    std::vector<Activity> Activities() override;
    bool SetOpen(const std::string& code, bool open) override;
    StoredHandin AddHandin(const Handin& handin) override;
    std::vector<Handin> Handins(const std::string& code) override;
    void SetVerdict(std::int64_t id, const std::string& verdict) override;
    std::optional<std::string> VerdictOf(std::int64_t id) override;
    std::int64_t Assign(const std::string& code, const std::string& student) override;
    std::map<std::string, std::int64_t> Assignments(const std::string& code) override;
    int DeleteStudent(const std::string& code, const std::string& student) override;

  private:
    void Migrate();

    std::mutex mutex_;
    SqliteDb db_;
};
