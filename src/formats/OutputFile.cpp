/*
 * Replaces regular files in one step, so that a reader finds either the old content or the
 * complete new one. The OutputFile constructor follows symlinks and opens a temporary file beside
 * the target, Write adds to it, and Commit flushes, closes and renames it, in that order. Fail and
 * the destructor remove what was not committed. A fixed table holds the names of pending
 * temporaries for RemoveOutputTemporaries, so each name is registered on creation and forgotten
 * once renamed or unlinked.
 */
#include "formats/OutputFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The folder part of a path: "out.txt" gives ".", "/out.txt" gives "/", and "a/b.txt" gives "a".
std::string Directory(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Follows symlinks from `path` (at most 40, as the kernel does) to the first path that is
// not one, which may not exist yet.
std::string FollowLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = ::readlink(path.c_str(), target.data(), PATH_MAX);
        if (length < 0) {
            return path;
        }
        // readlink writes no terminating zero, so the length it returns bounds the name.
        const std::string next(target.data(), static_cast<std::size_t>(length));
        // A relative link counts from the folder of the link, not from the working directory:
        // "/a/link" pointing to "b" leads to "/a/b".
        path = next.rfind('/', 0) == 0 ? next : Directory(path) + "/" + next;
    }
    return path;
}

// The temporary files not yet committed, where a signal handler can reach them without
// taking a lock or allocating: a fixed table of names.
constexpr int MostTemporaries = 16;
constexpr std::size_t TemporaryNameLength = PATH_MAX;
char temporaries[MostTemporaries][TemporaryNameLength];
volatile std::sig_atomic_t temporaryUsed[MostTemporaries];

void RegisterTemporary(const std::string& name) {
    // A name that does not fit, or that finds all 16 slots taken, stays out of the table; its
    // OutputFile still unlinks it.
    if (name.size() >= TemporaryNameLength) {
        return;
    }
    for (int k = 0; k < MostTemporaries; ++k) {
        if (temporaryUsed[k] == 0) {
            std::memcpy(temporaries[k], name.c_str(), name.size() + 1);
            // Set only after the name is complete, since a signal may arrive between the two
            // statements and the handler trusts the flag.
            temporaryUsed[k] = 1;
            return;
        }
    }
}

void ForgetTemporary(const std::string& name) {
    for (int k = 0; k < MostTemporaries; ++k) {
        if (temporaryUsed[k] != 0 && name == temporaries[k]) {
            temporaryUsed[k] = 0;
            return;
        }
    }
}

mode_t CurrentUmask() {
    // The mask can be read only by setting another, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

void RemoveOutputTemporaries() {
    for (int k = 0; k < MostTemporaries; ++k) {
        if (temporaryUsed[k] != 0) {
            ::unlink(temporaries[k]);
        }
    }
}

std::string OutputPathProblem(const std::string& path) {
    const std::string target = FollowLinks(path);
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return "is a folder";
        }
        if (::access(target.c_str(), W_OK) != 0) {
            return std::string("may not be written: ") + std::strerror(errno);
        }
        // Such a target gets no temporary file, so its folder needs no check.
        if (!S_ISREG(info.st_mode)) {
            return {}; // a device or FIFO is written directly
        }
    }
    const std::string folder = Directory(target);
    if (::stat(folder.c_str(), &info) != 0) {
        return "is in a folder that does not exist ('" + folder + "')";
    }
    if (!S_ISDIR(info.st_mode)) {
        return "is in '" + folder + "', which is not a folder";
    }
    // Creating and renaming the temporary file needs both write and search permission on the
    // folder, even when the target exists.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "is in the folder '" + folder +
               "', which may not be written: " + std::strerror(errno);
    }
    return {};
}

std::string ResolvedPath(const std::string& path) {
    const std::string target = FollowLinks(path);
    char buffer[PATH_MAX];
    // Only the folder goes through realpath, because the file itself may not exist yet.
    if (::realpath(Directory(target).c_str(), buffer) == nullptr) {
        return target;
    }
    const std::size_t slash = target.rfind('/');
    return std::string(buffer) + "/" +
           (slash == std::string::npos ? target : target.substr(slash + 1));
}

void OutputFile::Fail(const char* what) {
    // Saved first, because close and unlink may change errno before the message is built.
    const int error = errno;
    if (fd_ >= 0) {
        ::close(fd_);
        // The members are reset so that the destructor does not clean up twice. When the
        // constructor throws, no destructor runs, and this cleanup is the only one.
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        ForgetTemporary(temporary_);
        temporary_.clear();
    }
    throw OutputFileError("cannot write '" + path_ + "': " + what + ": " + std::strerror(error));
}

OutputFile::OutputFile(const std::string& path) : path_(path), target_(FollowLinks(path)) {
    struct stat info {};
    const bool exists = ::stat(target_.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        // stat succeeded, so errno is set by hand for the message in Fail.
        errno = EISDIR;
        Fail("opening");
    }
    if (exists && !S_ISREG(info.st_mode)) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) {
            Fail("opening");
        }
        // temporary_ stays empty, which tells Commit and the destructor that there is nothing to
        // sync, rename or unlink.
        return;
    }
    // The rename needs rights on the folder only and would replace even a read-only file, so the
    // file's own permission is tested here.
    if (exists && ::access(target_.c_str(), W_OK) != 0) {
        Fail("opening");
    }
    // In the same folder, since rename cannot cross file systems. mkstemp overwrites the six X's
    // in place and so needs a writable, terminated buffer.
    std::string pattern = target_ + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        Fail("creating a temporary file beside it");
    }
    temporary_ = name.data();
    RegisterTemporary(temporary_);
    // mkstemp creates the file for its owner alone. A new file gets what the umask leaves: 0666
    // with umask 022 becomes 0644.
    const mode_t mode = exists ? (info.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::fchmod(fd_, mode) != 0) {
        Fail("setting its permissions");
    }
    if (exists && (info.st_uid != ::geteuid() || info.st_gid != ::getegid())) {
        // Keep the owner where we may (as root); elsewhere the file becomes ours, as with cp.
        (void)!::fchown(fd_, info.st_uid, info.st_gid);
    }
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!committed_ && !temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
    if (!temporary_.empty()) {
        ForgetTemporary(temporary_);
    }
}

void OutputFile::Write(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd_, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            Fail("writing");
        }
        // write may take only part of the text: if 4 of 10 bytes went out, the next round offers
        // the other 6.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void OutputFile::Commit() {
    // The data must reach the disk before the new name does, or a crash could leave an empty file
    // under the old name.
    if (!temporary_.empty() && ::fsync(fd_) != 0) {
        Fail("writing");
    }
    const int fd = fd_;
    // Cleared before close, so that Fail cannot close the same descriptor number again.
    fd_ = -1;
    if (::close(fd) != 0) {
        Fail("closing");
    }
    if (!temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail("renaming the temporary file");
    }
    ForgetTemporary(temporary_);
    committed_ = true;
}

void WriteFileAtomically(const std::string& path, const std::string& content) {
    OutputFile file(path);
    file.Write(content);
    file.Commit();
}
