#pragma once

#include "class/StoreError.h"

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement: parameters bound by position (from 1), rows read by column (from 0).
class Statement {
  public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int k, const std::string& text);
    Statement& Bind(int k, std::int64_t number);
    // The next row: false when there is none.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    std::string Text(int column) const;
    std::int64_t Integer(int column) const;
    bool IsNull(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// An open SQLite database file: write-ahead log, every commit on the disk before it returns.
class SqliteDb {
  public:
    explicit SqliteDb(const std::string& path);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    void Exec(const char* sql);
    Statement Prepare(const char* sql) { return Statement(db_, sql); }
    std::int64_t LastRowId() const;
    int Changes() const;

  private:
    sqlite3* db_ = nullptr;
};

// A transaction that rolls back unless committed.
class Transaction {
  public:
    explicit Transaction(SqliteDb& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

  private:
    SqliteDb& db_;
    bool done_ = false;
};
