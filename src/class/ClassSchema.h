#pragma once

#include <string>
#include <string_view>
#include <vector>

// The class's schema, version by version, one text for both stores: each is applied once and
// in order, and a released one never changes. `handinKey` is the hand-ins' key column as the
// store writes one that counts up by itself.
inline std::vector<std::string> ClassMigrations(std::string_view handinKey) {
    return {R"sql(
    CREATE TABLE teacher (id INTEGER PRIMARY KEY CHECK (id = 1), token_hash TEXT NOT NULL);
    CREATE TABLE activities (
        code TEXT PRIMARY KEY, title TEXT NOT NULL, instructions TEXT NOT NULL,
        inputs TEXT NOT NULL, seed TEXT NOT NULL, locked TEXT NOT NULL,
        open INTEGER NOT NULL DEFAULT 1, created TEXT NOT NULL);
    CREATE TABLE handins (
        id )sql" +
                std::string(handinKey) + R"sql(,
        activity TEXT NOT NULL REFERENCES activities (code),
        student TEXT NOT NULL, client_id TEXT NOT NULL, record TEXT NOT NULL,
        verdict TEXT, created TEXT NOT NULL, UNIQUE (activity, client_id));
    CREATE INDEX handins_by_student ON handins (activity, student);
    )sql",
            // A spread: each student their own value of one input, in the order they came
            // (`arrival`, from 0; the value is the spread's list at arrival modulo its length).
            R"sql(
    ALTER TABLE activities ADD COLUMN spread TEXT NOT NULL DEFAULT '';
    CREATE TABLE assignments (
        activity TEXT NOT NULL REFERENCES activities (code),
        student TEXT NOT NULL, arrival INTEGER NOT NULL,
        PRIMARY KEY (activity, student), UNIQUE (activity, arrival));
    )sql"};
}

// An activity's columns, in the order both stores read them.
inline constexpr const char* ActivityColumns =
    "SELECT code, title, instructions, inputs, seed, locked, open, created, spread FROM activities";
