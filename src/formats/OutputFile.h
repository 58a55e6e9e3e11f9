#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>

// An output file that could not be written (exit code 1).
class OutputFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A path as messages quote it: its last 60 characters after "..." when it is longer.
std::string QuotedPath(const std::string& path);

// A file written as `cp` would write it, but never left half-written. A symlink is
// followed to its target. A regular file (or a new one) is written to a temporary file
// beside it and renamed into place on Commit: until then the old file is untouched, and a
// file not committed leaves nothing behind. A path that is not a regular file (a device
// such as /dev/null, a FIFO) is written directly; a FIFO no program reads is refused at once
// instead of waiting for a reader. A new file gets its mode from the umask,
// an existing one keeps its mode; a file the user may not write is refused. Every failure
// throws OutputFileError naming the path.
class OutputFile {
  public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view text);
    void Commit();

  private:
    void OpenDirectly(const struct stat& info);
    void WaitUntilWritable();
    [[noreturn]] void Fail(const std::string& what, int error);
    [[noreturn]] void Fail(const char* what) {
        const int error = errno;
        Fail(std::string(what), error);
    }
    void Close();

    std::string path_;   // as given, for messages
    std::string target_; // where it ends up (the symlink's target)
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

// Removes every temporary file of an OutputFile not yet committed. Safe to call from a
// signal handler (it only unlinks): a program ended by a second interrupt leaves none.
void RemoveOutputTemporaries();

// Why a file could not be written at `path`, checked before any work is done: a name or the
// path (or its temporary file's) is too long, its folder is missing or not writable, it is
// a folder or a socket, it exists and may not be written, or it is a FIFO that no program
// reads. Empty when it can be written. A FIFO found readable is held open until an
// OutputFile writes it, so that its reader does not see the end before the results.
std::string OutputPathProblem(const std::string& path);

// Closes the FIFOs OutputPathProblem held that no OutputFile took.
void ReleaseCheckedOutputs();

// Whether writing `path` would write or replace the file open as `fd` (the standard output,
// say): the same regular file, pipe or socket. A character device (/dev/null, a terminal)
// is not counted: both writers may share it.
bool WritesToOpenFile(const std::string& path, int fd);

// Writes `content` to `path` as an OutputFile.
void WriteFileAtomically(const std::string& path, const std::string& content);

// The file a path ends up at: symlinks followed (the last one may dangle), for telling
// whether two output options name the same file.
std::string ResolvedPath(const std::string& path);
