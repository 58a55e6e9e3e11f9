/*
 * Opens the server's data folder and makes sure that the token file and the hash in the database
 * belong together. OpenDataFolder makes the folder, tests that it takes writes, opens the store
 * and then asks it for a token hash. Without a hash this is a first start, and MakeTeacherToken
 * writes the file and then the hash; with one, the token is read back and must match. Every
 * failure leaves as an exception, so a returned DataFolder has both its store and its token.
 */
#include "DataFolder.h"

#include "class/PostgresStore.h"
#include "class/SqliteStore.h"
#include "class/TeacherToken.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path TokenFile(const fs::path& folder) {
    return folder / "teacher-token";
}

// Written whole or not at all: a temporary file of mode 0600, synced, then renamed.
void WriteToken(const fs::path& folder, const std::string& token) {
    // In the same folder as the final file, because rename replaces a file in one step only within
    // one file system.
    const fs::path temporary = folder / "teacher-token.new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string line = token + "\n";
    // A short write counts as a failure, so a cut-off token never reaches the rename.
    const bool written =
        fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    const bool synced = written && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may overwrite errno before the message is made.
    const int error = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!synced || std::rename(temporary.c_str(), TokenFile(folder).c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw std::runtime_error("the teacher's token cannot be written in " + folder.string() +
                                 ": " + std::strerror(error != 0 ? error : errno));
    }
}

// Refuses a folder that cannot take a write (read-only, or its disk full) before anything is
// made in it: a 64 KiB file written, synced and removed.
void CheckWritable(const fs::path& folder) {
    const fs::path probe = folder / ".write-check";
    // Large enough to need real disk space, which creating an empty file might not show to be
    // lacking.
    const std::string block(64 * 1024, '\0');
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool written =
        fd >= 0 && ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size()) &&
        ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
    if (!written) {
        // A short write need not set errno, so EIO stands in when there is no code to report.
        throw std::runtime_error("the data folder " + folder.string() +
                                 " cannot be written (read-only or its disk full?): " +
                                 std::strerror(error != 0 ? error : EIO));
    }
}

// The first start: the token's file, then its hash in the database; the file goes again when
// the database refuses the hash, so that neither is left without the other.
std::string MakeTeacherToken(const fs::path& folder, ClassStore& store) {
    std::string token = NewTeacherToken();
    // The file comes first because it can be taken back with unlink if the database then fails; it
    // holds the only plain copy of the token.
    WriteToken(folder, token);
    try {
        store.SetTokenHash(TokenHash(token));
    } catch (const StoreError& e) {
        ::unlink(TokenFile(folder).c_str());
        // Thrown anew to name the folder, with the kind kept so that callers can still tell store
        // errors apart.
        throw StoreError("the teacher's token cannot be stored for " + folder.string() + ": " +
                             e.what(),
                         e.kind());
    }
    return token;
}

} // namespace

std::string ReadTeacherToken(const fs::path& folder) {
    std::ifstream in(TokenFile(folder));
    std::string token;
    // Reading with >> stops at the newline WriteToken adds, so the 64 characters are the token
    // alone; a missing, empty or cut file fails here too.
    if (!(in >> token) || token.size() != 64) {
        throw std::runtime_error("no teacher's token in " + folder.string() +
                                 " (start `ljlab-class serve --data " + folder.string() +
                                 "` once to make one)");
    }
    return token;
}

DataFolder OpenDataFolder(const fs::path& folder, const std::string& database) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("the data folder " + folder.string() +
                                 " cannot be made: " + error.message());
    }
    CheckWritable(folder);
    DataFolder data;
    if (database.empty()) {
        data.store = std::make_unique<SqliteStore>((folder / "class.sqlite").string());
    } else if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
        data.store = std::make_unique<PostgresStore>(database);
    } else {
        throw std::runtime_error("--database " + database + " is not a postgresql:// address");
    }
    // The database decides whether this is a first start, not the file: if a hash exists but the
    // file is gone, ReadTeacherToken throws and no new token is made.
    const std::optional<std::string> hash = data.store->TokenHash();
    if (!hash) {
        data.token = MakeTeacherToken(folder, *data.store);
        return data;
    }
    data.token = ReadTeacherToken(folder);
    // Catches a token file paired with another database, such as after a different --database was
    // given.
    if (!TokenMatches(data.token, *hash)) {
        throw std::runtime_error(TokenFile(folder).string() +
                                 " does not hold the token this database knows");
    }
    return data;
}
