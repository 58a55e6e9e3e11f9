/*
 * Wraps SQLite's C calls in owning objects and turns their error codes into StoreError. SqliteDb
 * opens and sets up the connection, and Statement prepares, binds, steps and reads on it.
 * Statements must be gone before their SqliteDb closes, because sqlite3_close refuses while one is
 * left. Transaction brackets several statements and undoes them unless Commit succeeds.
 */
#include "class/Sqlite.h"

#include <sqlite3.h>

namespace {

// Extended codes keep the primary one in their low byte: SQLITE_IOERR_WRITE is 778, and 778 & 0xff
// is 10, SQLITE_IOERR.
StoreError::Kind KindOf(int code) {
    switch (code & 0xff) { // the primary code, without its extended part
    case SQLITE_FULL:
        return StoreError::Kind::Full;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return StoreError::Kind::ReadOnly;
    case SQLITE_IOERR:
        return StoreError::Kind::Unavailable;
    default:
        return StoreError::Kind::Other;
    }
}

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    if (db == nullptr) {
        throw StoreError(what + ": out of memory");
    }
    throw StoreError(what + ": " + sqlite3_errmsg(db), KindOf(sqlite3_extended_errcode(db)));
}

} // namespace

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
        Fail(db, "the database refused a statement");
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int k, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary may be bound.
    if (sqlite3_bind_text(statement_, k, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(db_, "a value could not be bound");
    }
    return *this;
}

Statement& Statement::Bind(int k, std::int64_t number) {
    if (sqlite3_bind_int64(statement_, k, number) != SQLITE_OK) {
        Fail(db_, "a value could not be bound");
    }
    return *this;
}

bool Statement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) {
        Fail(db_, "the database could not be read or written");
    }
    return false;
}

void Statement::Run() {
    while (Step()) {
    }
}

std::string Statement::Text(int column) const {
    // The text is asked for before its size, as the first call may convert the value and change
    // its length. NULL comes back as an empty string; IsNull tells the two apart.
    const auto* text = sqlite3_column_text(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

std::int64_t Statement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

// Ask this before Text or Integer on the same column: SQLite leaves the type undefined once a
// value has been converted.
bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteDb::SqliteDb(const std::string& path) {
    const int opened =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and has to be closed
        // after reading it.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("the database " + path + " cannot be opened: " + why, KindOf(opened));
    }
    // SQLite opens a file it may not write for reading only; a class's store must take hand-ins.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        sqlite3_close(db_);
        throw StoreError("the database " + path + " cannot be written (read-only)",
                         StoreError::Kind::ReadOnly);
    }
    // Waits up to 5 seconds for another connection's lock before giving up with an error.
    sqlite3_busy_timeout(db_, 5000);
    try {
        // A file that is not a database fails here, before anything is written to it.
        Exec("PRAGMA quick_check");
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = FULL");
        // Foreign keys are a setting of the connection, not of the file, so each opening turns
        // them on.
        Exec("PRAGMA foreign_keys = ON");
    } catch (const StoreError& e) {
        // The destructor does not run when the constructor throws, so the handle is closed here.
        sqlite3_close(db_);
        throw StoreError("the database " + path + " cannot be used: " + e.what(), e.kind());
    }
}

SqliteDb::~SqliteDb() {
    sqlite3_close(db_);
}

void SqliteDb::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError(why, KindOf(sqlite3_extended_errcode(db_)));
    }
}

std::int64_t SqliteDb::LastRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

int SqliteDb::Changes() const {
    return sqlite3_changes(db_);
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.Exec("ROLLBACK");
        } catch (const StoreError&) { // NOLINT(bugprone-empty-catch): nothing to undo
        }
    }
}

void Transaction::Commit() {
    db_.Exec("COMMIT");
    // Reached only if COMMIT succeeded; otherwise the destructor still rolls back.
    done_ = true;
}
