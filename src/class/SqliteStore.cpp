/*
 * Keeps activities, hand-ins, verdicts and student assignments in one SQLite file. The constructor
 * brings the schema up to date before other calls can use it. Each operation holds mutex_ from its
 * first statement to its last, because the connection is shared and LastRowId and Changes report
 * on whatever ran last on it. No operation calls another, which would lock the mutex a second
 * time. A hand-in goes in through AddHandin without a verdict, gets one from SetVerdict and is
 * read back by Handins or VerdictOf.
 */
#include "class/SqliteStore.h"

#include "class/ClassSchema.h"

#include <array>
#include <ctime>

namespace {

// A migration's place is its version: index 0 brings version 1. New ones go at the end, since a
// changed or moved one is not run again on files that already have it.
const std::vector<std::string> Migrations = ClassMigrations("INTEGER PRIMARY KEY AUTOINCREMENT");

// UTC in a fixed width of 20 characters, so sorting the text sorts by time.
std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    return {text.data(), std::strftime(text.data(), text.size(), "%FT%TZ", &utc)};
}

// The indexes follow the column order of ActivityColumns; a column added or moved there has to be
// matched here.
Activity ActivityAt(const Statement& row) {
    return {row.Text(0), row.Text(1),         row.Text(2), row.Text(3), row.Text(4),
            row.Text(5), row.Integer(6) != 0, row.Text(7), row.Text(8)};
}

} // namespace

SqliteStore::SqliteStore(const std::string& path, std::int64_t maxPages) : db_(path) {
    Migrate();
    // The limit comes after the migrations, so it does not stop them; 0 or less sets none. SQLite
    // keeps it for this connection only, and a write that needs more pages fails with SQLITE_FULL,
    // which becomes Kind::Full.
    if (maxPages > 0) {
        db_.Exec(("PRAGMA max_page_count = " + std::to_string(maxPages)).c_str());
    }
}

void SqliteStore::Migrate() {
    const std::lock_guard lock(mutex_);
    db_.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // An empty table gives NULL for MAX, which COALESCE turns into version 0.
    Statement read = db_.Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    read.Step();
    const auto have = static_cast<std::size_t>(read.Integer(0));
    if (have > Migrations.size()) {
        throw StoreError("the database has schema version " + std::to_string(have) +
                         ", newer than this program knows (" + std::to_string(Migrations.size()) +
                         ")");
    }
    for (std::size_t k = have; k < Migrations.size(); ++k) {
        // The change and its version row commit together, so a failure leaves the file at the
        // version before. From version 2 of 4, the loop runs indexes 2 and 3 and records versions
        // 3 and 4.
        Transaction change(db_);
        db_.Exec(Migrations[k].c_str());
        db_.Prepare("INSERT INTO schema_version (version) VALUES (?)")
            .Bind(1, static_cast<std::int64_t>(k + 1))
            .Run();
        change.Commit();
    }
}

int SqliteStore::SchemaVersion() {
    const std::lock_guard lock(mutex_);
    Statement read = db_.Prepare("SELECT MAX(version) FROM schema_version");
    read.Step();
    return static_cast<int>(read.Integer(0));
}

std::optional<std::string> SqliteStore::TokenHash() {
    const std::lock_guard lock(mutex_);
    Statement read = db_.Prepare("SELECT token_hash FROM teacher WHERE id = 1");
    if (!read.Step()) {
        return std::nullopt;
    }
    return read.Text(0);
}

void SqliteStore::SetTokenHash(const std::string& hash) {
    const std::lock_guard lock(mutex_);
    // The fixed id 1 keeps a single row: a new hash replaces the old one.
    db_.Prepare("INSERT OR REPLACE INTO teacher (id, token_hash) VALUES (1, ?)")
        .Bind(1, hash)
        .Run();
}

bool SqliteStore::AddActivity(const Activity& a) {
    const std::lock_guard lock(mutex_);
    Statement insert =
        db_.Prepare("INSERT OR IGNORE INTO activities (code, title, instructions, inputs, seed, "
                    "locked, open, created, spread) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.Bind(1, a.code).Bind(2, a.title).Bind(3, a.instructions).Bind(4, a.inputs);
    insert.Bind(5, a.seed).Bind(6, a.locked).Bind(7, std::int64_t{a.open ? 1 : 0}).Bind(8, Now());
    insert.Bind(9, a.spread);
    insert.Run();
    // An ignored insert changes no row, so false means that no activity was added.
    return db_.Changes() == 1;
}

std::optional<Activity> SqliteStore::FindActivity(const std::string& code) {
    const std::lock_guard lock(mutex_);
    Statement read = db_.Prepare((std::string(ActivityColumns) + " WHERE code = ?").c_str());
    read.Bind(1, code);
    if (!read.Step()) {
        return std::nullopt;
    }
    return ActivityAt(read);
}

std::vector<Activity> SqliteStore::Activities() {
    const std::lock_guard lock(mutex_);
    Statement read =
        db_.Prepare((std::string(ActivityColumns) + " ORDER BY created, code").c_str());
    std::vector<Activity> all;
    while (read.Step()) {
        all.push_back(ActivityAt(read));
    }
    return all;
}

bool SqliteStore::SetOpen(const std::string& code, bool open) {
    const std::lock_guard lock(mutex_);
    db_.Prepare("UPDATE activities SET open = ? WHERE code = ?")
        .Bind(1, std::int64_t{open ? 1 : 0})
        .Bind(2, code)
        .Run();
    // SQLite counts matched rows even when the value stays the same, so opening an open activity
    // gives true, and false means there is no such code.
    return db_.Changes() == 1;
}

// A hand-in sent again is not stored twice: the insert is passed over, and the id of the one
// already stored under this client id comes back with false.
StoredHandin SqliteStore::AddHandin(const Handin& h) {
    const std::lock_guard lock(mutex_);
    Statement insert =
        db_.Prepare("INSERT OR IGNORE INTO handins (activity, student, client_id, record, "
                    "created) VALUES (?, ?, ?, ?, ?)");
    insert.Bind(1, h.activity).Bind(2, h.student).Bind(3, h.clientId).Bind(4, h.record);
    insert.Bind(5, Now()).Run();
    if (db_.Changes() == 1) {
        return {db_.LastRowId(), true};
    }
    Statement before = db_.Prepare("SELECT id FROM handins WHERE activity = ? AND client_id = ?");
    before.Bind(1, h.activity).Bind(2, h.clientId);
    before.Step();
    return {before.Integer(0), false};
}

std::vector<Handin> SqliteStore::Handins(const std::string& code) {
    const std::lock_guard lock(mutex_);
    Statement read = db_.Prepare("SELECT id, activity, student, client_id, record, verdict, "
                                 "created FROM handins WHERE activity = ? ORDER BY id");
    read.Bind(1, code);
    std::vector<Handin> all;
    while (read.Step()) {
        Handin h{read.Integer(0), read.Text(1), read.Text(2), read.Text(3),
                 read.Text(4),    std::nullopt, read.Text(6)};
        // NULL stays nullopt rather than becoming an empty text, since ReplayPool::AddUnchecked
        // queues the hand-ins that have no verdict.
        if (!read.IsNull(5)) {
            h.verdict = read.Text(5);
        }
        all.push_back(std::move(h));
    }
    return all;
}

void SqliteStore::SetVerdict(std::int64_t id, const std::string& verdict) {
    const std::lock_guard lock(mutex_);
    db_.Prepare("UPDATE handins SET verdict = ? WHERE id = ?").Bind(1, verdict).Bind(2, id).Run();
}

std::optional<std::string> SqliteStore::VerdictOf(std::int64_t id) {
    const std::lock_guard lock(mutex_);
    Statement read = db_.Prepare("SELECT verdict FROM handins WHERE id = ?");
    read.Bind(1, id);
    // An unknown id and a hand-in not yet checked both give nullopt.
    if (!read.Step() || read.IsNull(0)) {
        return std::nullopt;
    }
    return read.Text(0);
}

// Arrivals count from 0 within an activity: with no rows MAX is NULL and COALESCE gives 0; after 0
// and 1 the next student gets 2. A student who already has a number keeps it, as the insert is
// then ignored and the SELECT below reads the stored one.
std::int64_t SqliteStore::Assign(const std::string& code, const std::string& student) {
    const std::lock_guard lock(mutex_);
    // One statement: SQLite writes one at a time, so no other can take the same arrival.
    db_.Prepare("INSERT OR IGNORE INTO assignments (activity, student, arrival) SELECT ?, ?, "
                "COALESCE(MAX(arrival) + 1, 0) FROM assignments WHERE activity = ?")
        .Bind(1, code)
        .Bind(2, student)
        .Bind(3, code)
        .Run();
    Statement read =
        db_.Prepare("SELECT arrival FROM assignments WHERE activity = ? AND student = ?");
    read.Bind(1, code).Bind(2, student);
    if (!read.Step()) {
        throw StoreError("no assignment was kept for a student of " + code);
    }
    return read.Integer(0);
}

std::map<std::string, std::int64_t> SqliteStore::Assignments(const std::string& code) {
    const std::lock_guard lock(mutex_);
    Statement read = db_.Prepare("SELECT student, arrival FROM assignments WHERE activity = ?");
    read.Bind(1, code);
    std::map<std::string, std::int64_t> all;
    while (read.Step()) {
        all[read.Text(0)] = read.Integer(1);
    }
    return all;
}

int SqliteStore::DeleteStudent(const std::string& code, const std::string& student) {
    const std::lock_guard lock(mutex_);
    // Hand-ins and assignment go together or not at all: an error in either DELETE rolls both
    // back.
    Transaction change(db_);
    db_.Prepare("DELETE FROM handins WHERE activity = ? AND student = ?")
        .Bind(1, code)
        .Bind(2, student)
        .Run();
    // Read before the second DELETE, which would overwrite the count; the result counts hand-ins,
    // not assignments.
    const int removed = db_.Changes();
    db_.Prepare("DELETE FROM assignments WHERE activity = ? AND student = ?")
        .Bind(1, code)
        .Bind(2, student)
        .Run();
    change.Commit();
    return removed;
}
