/*
 * Keeps activities, hand-ins, verdicts and assignments in PostgreSQL over a single connection. The
 * methods that use the database take mutex_ first, since a pqxx connection carries one transaction
 * at a time, and then run their statements through InTransaction, which commits them together or
 * not at all and turns database failures into StoreError. The constructor connects and migrates,
 * so the other methods can count on the current schema. Values travel as bound parameters, not as
 * part of the SQL text.
 */
#include "class/PostgresStore.h"

#include "class/ClassSchema.h"

#include <pqxx/pqxx>

#include <array>

// The one connection of a store.
struct PostgresConnection {
    explicit PostgresConnection(const std::string& url) : db(url) {}
    pqxx::connection db;
};

namespace {

// The statement at index k brings the schema to version k + 1. New ones belong at the end: a
// database already at version 3 skips the first three, whatever they now say.
const std::vector<std::string> Migrations = ClassMigrations("BIGSERIAL PRIMARY KEY");
// This is SQL to be joined into a statement; bound as a parameter it would be stored as plain
// text. In this fixed layout the order of the text is the order of time, which the sort in
// Activities relies on.
constexpr const char* Now = "to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')";

// Columns are read by position, so the order here must match the select list in ActivityColumns.
// The open flag is stored as an integer, 0 for closed.
Activity ActivityAt(const pqxx::row& r) {
    return {r[0].as<std::string>(), r[1].as<std::string>(), r[2].as<std::string>(),
            r[3].as<std::string>(), r[4].as<std::string>(), r[5].as<std::string>(),
            r[6].as<int>() != 0,    r[7].as<std::string>(), r[8].as<std::string>()};
}

// The kind of a failure by its SQLSTATE: 53100 disk full, 25006 a read-only transaction (a
// standby), class 08 and 57P a lost or refused connection.
StoreError::Kind KindOf(const std::string& state) {
    // Must come before the test for the prefix 53, which would otherwise report a full disk as
    // Unavailable.
    if (state == "53100") {
        return StoreError::Kind::Full;
    }
    if (state == "25006") {
        return StoreError::Kind::ReadOnly;
    }
    // The rest of class 53 is a lack of resources, such as 53300 for too many connections, and
    // counts as unavailable.
    if (state.starts_with("08") || state.starts_with("57P") || state.starts_with("53")) {
        return StoreError::Kind::Unavailable;
    }
    return StoreError::Kind::Other;
}

// Runs `body` in one transaction, a database failure said as the store's error.
template <typename Body> auto InTransaction(pqxx::connection& db, Body&& body) {
    const std::string said = "the PostgreSQL database: ";
    try {
        // If the body or the commit throws, the destructor of work rolls back what was done.
        pqxx::work work(db);
        // The result is held in a variable, so a body must return something; those with nothing to
        // tell return 0.
        auto result = body(work);
        // The commit comes before the return, so a caller does not get a result whose commit has
        // failed.
        work.commit();
        return result;
    } catch (const pqxx::sql_error& e) {
        // Caught ahead of pqxx::failure, its base class, where the SQLSTATE and with it the kind
        // would be lost.
        throw StoreError(said + e.what(), KindOf(e.sqlstate()));
    } catch (const pqxx::broken_connection& e) {
        throw StoreError(said + e.what(), StoreError::Kind::Unavailable);
    } catch (const pqxx::failure& e) {
        throw StoreError(said + e.what());
    }
}

} // namespace

PostgresStore::PostgresStore(const std::string& url) {
    try {
        db_ = std::make_unique<PostgresConnection>(url);
    } catch (const pqxx::failure& e) {
        throw StoreError("the PostgreSQL database cannot be reached: " + std::string(e.what()));
    }
    // Stands outside the try, so a failed migration keeps its own message and is not reported as
    // an unreachable database.
    Migrate();
}

PostgresStore::~PostgresStore() = default;

// Applies the missing migrations in one transaction, so a failure in any of them leaves the
// database at its former version. With four known and version 2 found, it runs indexes 2 and 3 and
// records versions 3 and 4.
void PostgresStore::Migrate() {
    const std::lock_guard lock(mutex_);
    InTransaction(db_->db, [](pqxx::work& w) {
        // Taken before anything is read: a second server waits here and then finds the versions
        // the first has committed. PostgreSQL frees the lock when the transaction ends, also on a
        // rollback.
        w.exec("SELECT pg_advisory_xact_lock(4915)"); // one server migrates at a time
        w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        // A new table has no rows and MAX gives NULL, which counts as version 0, so every
        // migration runs.
        const auto have = static_cast<std::size_t>(
            w.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0].as<int>());
        // An older program stops here before it touches a schema it does not know; the exception
        // passes through InTransaction unchanged.
        if (have > Migrations.size()) {
            throw StoreError("the database has schema version " + std::to_string(have) +
                             ", newer than this program knows");
        }
        for (std::size_t k = have; k < Migrations.size(); ++k) {
            w.exec(Migrations[k]);
            w.exec_params("INSERT INTO schema_version (version) VALUES ($1)",
                          static_cast<int>(k + 1));
        }
        return 0;
    });
}

// Needs no default for an empty table, because the constructor's migration has already recorded
// its versions.
int PostgresStore::SchemaVersion() {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [](pqxx::work& w) {
        return w.exec1("SELECT MAX(version) FROM schema_version")[0].as<int>();
    });
}

std::optional<std::string> PostgresStore::TokenHash() {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [](pqxx::work& w) -> std::optional<std::string> {
        const pqxx::result r = w.exec("SELECT token_hash FROM teacher WHERE id = 1");
        // No row means that no token has been set yet, which the caller sees as an empty optional.
        return r.empty() ? std::nullopt : std::optional(r[0][0].as<std::string>());
    });
}

void PostgresStore::SetTokenHash(const std::string& hash) {
    const std::lock_guard lock(mutex_);
    InTransaction(db_->db, [&](pqxx::work& w) {
        // The fixed id 1 keeps a single row, so a new hash replaces the old one.
        w.exec_params("INSERT INTO teacher (id, token_hash) VALUES (1, $1) "
                      "ON CONFLICT (id) DO UPDATE SET token_hash = $1",
                      hash);
        return 0;
    });
}

bool PostgresStore::AddActivity(const Activity& a) {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [&](pqxx::work& w) {
        // A code already in use inserts nothing, so the affected rows are 0 and the caller gets
        // false with the old activity untouched.
        const std::string insert =
            std::string("INSERT INTO activities (code, title, instructions, inputs, seed, locked, "
                        "open, spread, created) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, ") +
            Now + ") ON CONFLICT DO NOTHING";
        return w.exec_params(insert, a.code, a.title, a.instructions, a.inputs, a.seed, a.locked,
                             a.open ? 1 : 0, a.spread)
                   .affected_rows() == 1;
    });
}

std::optional<Activity> PostgresStore::FindActivity(const std::string& code) {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [&](pqxx::work& w) -> std::optional<Activity> {
        const pqxx::result r =
            w.exec_params(std::string(ActivityColumns) + " WHERE code = $1", code);
        return r.empty() ? std::nullopt : std::optional(ActivityAt(r[0]));
    });
}

std::vector<Activity> PostgresStore::Activities() {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [](pqxx::work& w) {
        std::vector<Activity> all;
        // Times are kept to the second, so the code settles the order of activities made within
        // the same one.
        for (const auto& row : w.exec(std::string(ActivityColumns) + " ORDER BY created, code")) {
            all.push_back(ActivityAt(row));
        }
        return all;
    });
}

bool PostgresStore::SetOpen(const std::string& code, bool open) {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [&](pqxx::work& w) {
        // PostgreSQL counts the rows matched, not those changed: opening an open activity gives
        // true, and false means the code is unknown.
        return w.exec_params("UPDATE activities SET open = $1 WHERE code = $2", open ? 1 : 0, code)
                   .affected_rows() == 1;
    });
}

// Storing is repeatable: the same client id in the same activity gives back the first hand-in's id
// with false, and the first record stays, so a client can send again after a lost answer.
StoredHandin PostgresStore::AddHandin(const Handin& h) {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [&](pqxx::work& w) {
        const pqxx::result made = w.exec_params(
            std::string("INSERT INTO handins (activity, student, client_id, record, created) "
                        "VALUES ($1, $2, $3, $4, ") +
                Now + ") ON CONFLICT (activity, client_id) DO NOTHING RETURNING id",
            h.activity, h.student, h.clientId, h.record);
        // RETURNING yields a row just for a real insert; after a conflict the result is empty and
        // the id has to be looked up.
        if (!made.empty()) {
            return StoredHandin{made[0][0].as<std::int64_t>(), true};
        }
        const pqxx::row before =
            w.exec_params1("SELECT id FROM handins WHERE activity = $1 AND client_id = $2",
                           h.activity, h.clientId);
        return StoredHandin{before[0].as<std::int64_t>(), false};
    });
}

std::vector<Handin> PostgresStore::Handins(const std::string& code) {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [&](pqxx::work& w) {
        std::vector<Handin> all;
        for (const auto& r : w.exec_params("SELECT id, activity, student, client_id, record, "
                                           "verdict, created FROM handins WHERE activity = $1 "
                                           "ORDER BY id",
                                           code)) {
            // The verdict starts empty and is filled when its column is not NULL, because reading
            // NULL as a string would throw. ClassCsv shows the empty one as "replaying".
            Handin h{r[0].as<std::int64_t>(), r[1].as<std::string>(), r[2].as<std::string>(),
                     r[3].as<std::string>(),  r[4].as<std::string>(), std::nullopt,
                     r[6].as<std::string>()};
            if (!r[5].is_null()) {
                h.verdict = r[5].as<std::string>();
            }
            all.push_back(std::move(h));
        }
        return all;
    });
}

void PostgresStore::SetVerdict(std::int64_t id, const std::string& verdict) {
    const std::lock_guard lock(mutex_);
    InTransaction(db_->db, [&](pqxx::work& w) {
        // An id that is no longer there, as after DeleteStudent, matches no row and passes without
        // an error.
        w.exec_params("UPDATE handins SET verdict = $1 WHERE id = $2", verdict, id);
        return 0;
    });
}

std::optional<std::string> PostgresStore::VerdictOf(std::int64_t id) {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [&](pqxx::work& w) -> std::optional<std::string> {
        const pqxx::result r = w.exec_params("SELECT verdict FROM handins WHERE id = $1", id);
        // An unknown hand-in and one without a verdict look the same to the caller.
        if (r.empty() || r[0][0].is_null()) {
            return std::nullopt;
        }
        return r[0][0].as<std::string>();
    });
}

// Numbers a code's students from 0 in order of arrival; a student who comes again gets the number
// given the first time.
std::int64_t PostgresStore::Assign(const std::string& code, const std::string& student) {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [&](pqxx::work& w) {
        // The activity's row locked first: servers over one database assign one at a time,
        // and each INSERT's MAX sees the arrivals committed before it.
        w.exec_params("SELECT 1 FROM activities WHERE code = $1 FOR UPDATE", code);
        // An aggregate without GROUP BY gives one row even over no rows, so the first student is
        // inserted with COALESCE's 0; with 0, 1 and 2 taken the next gets 3.
        const pqxx::result made =
            w.exec_params("INSERT INTO assignments (activity, student, arrival) SELECT $1, $2, "
                          "COALESCE(MAX(arrival) + 1, 0) FROM assignments WHERE activity = $1 "
                          "ON CONFLICT (activity, student) DO NOTHING RETURNING arrival",
                          code, student);
        if (!made.empty()) {
            return made[0][0].as<std::int64_t>();
        }
        // An empty result above means the student already had a number, so exactly one row is
        // expected here.
        return w
            .exec_params1("SELECT arrival FROM assignments WHERE activity = $1 AND student = $2",
                          code, student)[0]
            .as<std::int64_t>();
    });
}

std::map<std::string, std::int64_t> PostgresStore::Assignments(const std::string& code) {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [&](pqxx::work& w) {
        std::map<std::string, std::int64_t> all;
        for (const auto& r :
             w.exec_params("SELECT student, arrival FROM assignments WHERE activity = $1", code)) {
            // The numbers can have gaps after a deletion, so the size of the map is not the next
            // arrival.
            all[r[0].as<std::string>()] = r[1].as<std::int64_t>();
        }
        return all;
    });
}

int PostgresStore::DeleteStudent(const std::string& code, const std::string& student) {
    const std::lock_guard lock(mutex_);
    return InTransaction(db_->db, [&](pqxx::work& w) {
        // The count returned is of hand-ins alone, so 0 can still mean that an assignment was
        // removed.
        const auto removed = static_cast<int>(
            w.exec_params("DELETE FROM handins WHERE activity = $1 AND student = $2", code, student)
                .affected_rows());
        // Goes in the same transaction as the hand-ins, so neither is left without the other. If
        // the student held the highest arrival, the next new student receives that number again.
        w.exec_params("DELETE FROM assignments WHERE activity = $1 AND student = $2", code,
                      student);
        return removed;
    });
}
