#pragma once

#include "class/ClassStore.h"

#include <filesystem>
#include <memory>
#include <string>

// The server's data folder: its database and the teacher's token. The first start in an
// empty folder makes both; the token lies in plain only in `teacher-token` (mode 0600), its
// hash in the database.
struct DataFolder {
    std::unique_ptr<ClassStore> store;
    std::string token;
};
// Opens (or makes) the folder, its store SQLite in it or, given `database` (postgresql://...),
// that PostgreSQL database; throws with a message a teacher can act on.
DataFolder OpenDataFolder(const std::filesystem::path& folder, const std::string& database = "");
// The token of a folder made before, or an error saying there is none.
std::string ReadTeacherToken(const std::filesystem::path& folder);
