// A state file read from its path: opened without waiting, within the longest line and the
// most lines a state file may have.
#include "formats/StateFile.h"

#include "formats/FileWait.h"
#include "formats/StateLineWords.h"
#include "formats/UsageError.h"
#include "measure/NumberParse.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The bytes of a file opened without waiting, read in blocks; a FIFO, pipe or terminal is
// waited on before each block (FileWait), where a signal can end the wait.
class ByteSource {
  public:
    ByteSource(int fd, bool waits, const std::string& interrupted)
        : fd_(fd), waits_(waits), interrupted_(interrupted) {}
    ~ByteSource() { ::close(fd_); }
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    // The next byte, or EOF at the end (or on an error, which Error() then tells).
    int Next() {
        if (at_ == size_ && !Fill()) {
            return EOF;
        }
        return static_cast<unsigned char>(buffer_[at_++]);
    }
    int Error() const { return error_; }

  private:
    bool Fill() {
        while (error_ == 0) {
            if (waits_ && !WaitForFile(fd_, POLLIN, interrupted_.c_str())) {
                error_ = errno;
                break;
            }
            const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
            if (n > 0) {
                at_ = 0;
                size_ = static_cast<std::size_t>(n);
                return true;
            }
            if (n == 0) {
                break;
            }
            if (errno != EINTR && errno != EAGAIN) {
                error_ = errno;
            }
        }
        return false;
    }

    int fd_;
    bool waits_;
    const std::string& interrupted_;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    std::size_t at_ = 0, size_ = 0;
    int error_ = 0;
};

// Throws a problem of the file `name`, after `what` ("--load-state: ").
struct FileRefusal {
    const std::string& what;
    const std::string& name;
    [[noreturn]] void operator()(const std::string& problem) const {
        throw UsageError(what + "'" + Quoted(name) + "' " + problem);
    }
};

// The file opened for reading without waiting (a FIFO with no writer yet would block the
// open itself, where no signal could end it), `info` its status; a directory is refused.
int OpenStateFile(const std::string& path, struct stat& info, const FileRefusal& refuse) {
    if (::stat(path.c_str(), &info) != 0) {
        refuse(std::string("cannot be opened: ") + std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        refuse("is a directory, not a state file");
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        refuse(std::string("cannot be opened: ") + std::strerror(error));
    }
    return fd;
}

// Whether `line` (the `number`-th) is the header "N Lx Ly"; if so, and its count is one a
// file may hold, `maxLines` becomes enough lines for that many particles.
bool LimitToHeader(const std::string& line, int number, int& maxLines) {
    const std::size_t start = number == 1 ? AfterByteOrderMark(line) : 0;
    const std::vector<std::string> tokens = Tokens(line.substr(start));
    if (tokens.empty() || tokens[0].rfind('#', 0) == 0) {
        return false;
    }
    const auto n = ParseWholeNumber(tokens[0]);
    if (n && *n >= 1 && *n < MaxToolParticles) {
        maxLines = number + *n + 2 * MaxStateExtraLines;
    }
    return true;
}

// The file's text, read line by line within the longest line and the most lines a state
// file may have (`size` the regular file's, or 0).
std::string BoundedText(ByteSource& file, long long size, const FileRefusal& refuse) {
    // Enough lines for the largest file: a header, every particle, comments and blanks;
    // once the header has announced its count, enough for that many particles.
    int maxLines = 1 + MaxToolParticles + 2 * MaxStateExtraLines;
    bool announced = false;
    std::string text, line;
    // Room for the whole file at once: growing by doubling would hold up to three times its
    // size for a moment.
    if (size > 0) {
        const long long most = static_cast<long long>(maxLines) * MaxStateLineLength;
        text.reserve(static_cast<std::size_t>(std::min<long long>(size, most)) + 1);
    }
    int lines = 0;
    for (int c = file.Next(); c != EOF; c = file.Next()) {
        if (c != '\n') {
            if (line.size() == MaxStateLineLength) {
                refuse("line " + std::to_string(lines + 1) + " is longer than " +
                       std::to_string(MaxStateLineLength) + " characters: not a state file");
            }
            line += static_cast<char>(c);
            continue;
        }
        if (++lines > maxLines) {
            refuse("has more than " + std::to_string(maxLines) + " lines: not a state file");
        }
        announced = announced || LimitToHeader(line, lines, maxLines);
        text += line;
        text += '\n';
        line.clear();
    }
    if (file.Error() != 0) {
        refuse(std::string("cannot be read: ") + std::strerror(file.Error()));
    }
    text += line;
    return text;
}

} // namespace

StateFileData ReadStateFile(const std::string& path, const std::string& what,
                            const std::string& name) {
    const FileRefusal refuse{what, name};
    struct stat info {};
    const int fd = OpenStateFile(path, info, refuse);
    const std::string interrupted =
        what + "'" + Quoted(name) + "' was not read: interrupted while waiting for its writer";
    ByteSource file(fd, !S_ISREG(info.st_mode), interrupted);
    const long long size = S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size) : 0;
    return ParseStateText(BoundedText(file, size, refuse), name);
}
