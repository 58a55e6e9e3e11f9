#include "formats/OutputFile.h"

#include "formats/FileWait.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The folder part of a path: "out.txt" gives ".", "/out.txt" gives "/", and "a/b.txt" gives "a".
std::string Directory(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

constexpr std::string_view TemporarySuffix = ".tmp-XXXXXX";
constexpr std::size_t LongestPath = PATH_MAX - 1; // PATH_MAX counts the closing zero

// The longest file name the folder's file system takes.
std::size_t NameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// Why the kernel would refuse `path` as too long (ENAMETOOLONG), empty when it would not.
std::string LengthProblem(const std::string& path) {
    if (path.size() > LongestPath) {
        return "is " + std::to_string(path.size()) + " characters long; a path may have at most " +
               std::to_string(LongestPath);
    }
    const std::size_t last = path.rfind('/');
    const std::size_t nameStart = last == std::string::npos ? 0 : last + 1;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::size_t limit = start == nameStart ? NameLimit(Directory(path)) : NAME_MAX;
        if (end - start > limit) {
            return "has a name of " + std::to_string(end - start) +
                   " characters; a name may have at most " + std::to_string(limit);
        }
        start = end + 1;
    }
    return {};
}

// The mkstemp pattern of the temporary file beside `target`: its name and ".tmp-XXXXXX",
// the name cut short (at a character's start) where the whole would be too long a name or
// path. Empty when not even the suffix fits.
std::string TemporaryPattern(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t nameLimit = NameLimit(Directory(target));
    if (nameLimit < TemporarySuffix.size() || nameStart + TemporarySuffix.size() > LongestPath) {
        return {};
    }
    std::size_t keep = std::min({target.size() - nameStart, nameLimit - TemporarySuffix.size(),
                                 LongestPath - nameStart - TemporarySuffix.size()});
    while (keep > 0 && nameStart + keep < target.size() &&
           (static_cast<unsigned char>(target[nameStart + keep]) & 0xC0) == 0x80) {
        --keep; // not inside a UTF-8 character
    }
    return target.substr(0, nameStart + keep) + std::string(TemporarySuffix);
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
        const std::string next(target.data(), static_cast<std::size_t>(length));
        path = next.rfind('/', 0) == 0 ? next : Directory(path).append("/").append(next);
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

// FIFOs that OutputPathProblem found read, held open for the OutputFile that writes them.
struct HeldFifo {
    dev_t device;
    ino_t inode;
    int fd;
};
std::mutex heldLock;
std::vector<HeldFifo> held;

bool IsHeld(const struct stat& info) {
    const std::lock_guard lock(heldLock);
    for (const HeldFifo& h : held) {
        if (h.device == info.st_dev && h.inode == info.st_ino) {
            return true;
        }
    }
    return false;
}

int TakeHeld(const struct stat& info) {
    const std::lock_guard lock(heldLock);
    for (auto h = held.begin(); h != held.end(); ++h) {
        if (h->device == info.st_dev && h->inode == info.st_ino) {
            const int fd = h->fd;
            held.erase(h);
            return fd;
        }
    }
    return -1;
}

// Opens a FIFO for writing without waiting for a reader (ENXIO when there is none).
int OpenWithoutWaiting(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
}

constexpr const char* NoReader = "no program is reading the FIFO (start its reader first)";

// Why a path that exists but is no regular file cannot be written, empty when it can: a
// device is written as it is, a FIFO when a program reads it.
std::string SpecialFileProblem(const std::string& path, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        return "is a folder";
    }
    if (S_ISSOCK(info.st_mode)) {
        return "is a socket, which cannot be opened as a file";
    }
    if (::access(path.c_str(), W_OK) != 0) {
        return std::string("may not be written: ") + std::strerror(errno);
    }
    if (!S_ISFIFO(info.st_mode) || IsHeld(info)) {
        return {};
    }
    const int fd = OpenWithoutWaiting(path);
    if (fd < 0) {
        return errno == ENXIO
                   ? std::string("is a FIFO that no program is reading (start its reader first)")
                   : std::string("cannot be opened: ") + std::strerror(errno);
    }
    const std::lock_guard lock(heldLock);
    held.push_back({info.st_dev, info.st_ino, fd});
    return {};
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

std::string QuotedPath(const std::string& path) {
    constexpr std::size_t Longest = 60;
    if (path.size() <= Longest) {
        return path;
    }
    std::size_t start = path.size() - Longest;
    while (start < path.size() && (static_cast<unsigned char>(path[start]) & 0xC0) == 0x80) {
        ++start; // not inside a UTF-8 character
    }
    return "..." + path.substr(start);
}

void ReleaseCheckedOutputs() {
    const std::lock_guard lock(heldLock);
    for (const HeldFifo& h : held) {
        ::close(h.fd);
    }
    held.clear();
}

bool WritesToOpenFile(const std::string& path, int fd) {
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) != 0 || S_ISCHR(open.st_mode) || ::stat(path.c_str(), &named) != 0) {
        return false;
    }
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::string OutputPathProblem(const std::string& path) {
    if (std::string problem = LengthProblem(path); !problem.empty()) {
        return problem;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return SpecialFileProblem(path, info);
    }
    const std::string target = FollowLinks(path);
    if (const std::string problem = LengthProblem(target); !problem.empty()) {
        return "leads to '" + QuotedPath(target) + "', which " + problem;
    }
    if (::stat(target.c_str(), &info) == 0 && ::access(target.c_str(), W_OK) != 0) {
        return std::string("may not be written: ") + std::strerror(errno);
    }
    const std::string folder = Directory(target);
    if (::stat(folder.c_str(), &info) != 0) {
        return "is in a folder that does not exist ('" + QuotedPath(folder) + "')";
    }
    if (!S_ISDIR(info.st_mode)) {
        return "is in '" + QuotedPath(folder) + "', which is not a folder";
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "is in the folder '" + QuotedPath(folder) +
               "', which may not be written: " + std::strerror(errno);
    }
    if (TemporaryPattern(target).empty()) {
        return "leaves no room in its path for a temporary file beside it";
    }
    return {};
}

std::string ResolvedPath(const std::string& path) {
    std::string target = FollowLinks(path);
    char buffer[PATH_MAX];
    if (::realpath(Directory(target).c_str(), buffer) == nullptr) {
        return target;
    }
    const std::size_t slash = target.rfind('/');
    return std::string(buffer) + "/" +
           (slash == std::string::npos ? target : target.substr(slash + 1));
}

// Closes the file and removes its temporary, as after a failure.
void OutputFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        ForgetTemporary(temporary_);
        temporary_.clear();
    }
}

void OutputFile::Fail(const std::string& what, int error) {
    Close();
    std::string message = "cannot write '" + QuotedPath(path_) + "': " + what;
    if (error != 0) {
        message += std::string(": ") + std::strerror(error);
    }
    throw OutputFileError(message);
}

// A device or FIFO, opened without waiting and written as it is. The FIFO stays
// non-blocking: a write that would wait polls instead, where a signal can end the wait.
void OutputFile::OpenDirectly(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        Fail("opening", EISDIR);
    }
    fd_ = S_ISFIFO(info.st_mode) ? TakeHeld(info) : -1;
    if (fd_ < 0) {
        fd_ = OpenWithoutWaiting(path_);
    }
    if (fd_ < 0 && errno == ENXIO && S_ISFIFO(info.st_mode)) {
        Fail(NoReader, 0);
    }
    if (fd_ < 0) {
        Fail("opening");
    }
}

OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (const std::string problem = LengthProblem(path); !problem.empty()) {
        Fail("its path " + problem, 0);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        OpenDirectly(info); // followed by the kernel, as /dev/stdout must be
        return;
    }
    target_ = FollowLinks(path);
    const bool exists = ::stat(target_.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        OpenDirectly(info);
        return;
    }
    if (exists && ::access(target_.c_str(), W_OK) != 0) {
        Fail("opening");
    }
    std::string pattern = TemporaryPattern(target_);
    if (pattern.empty()) {
        Fail("creating a temporary file beside it", ENAMETOOLONG);
    }
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        Fail("creating a temporary file beside it");
    }
    temporary_ = name.data();
    RegisterTemporary(temporary_);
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

// Waits until a FIFO or device takes more; a signal that asks the program to stop ends the
// wait (poll is never restarted after a signal, whatever SA_RESTART says).
void OutputFile::WaitUntilWritable() {
    const std::string interrupted =
        "cannot write '" + QuotedPath(path_) + "': interrupted while waiting for it to be read";
    try {
        if (!WaitForFile(fd_, POLLOUT, interrupted.c_str())) {
            Fail("waiting for it to be read");
        }
    } catch (const FileWaitInterrupted&) {
        Close();
        throw;
    }
}

void OutputFile::Write(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd_, text.data(), text.size());
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitUntilWritable();
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            Fail("writing");
        }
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
