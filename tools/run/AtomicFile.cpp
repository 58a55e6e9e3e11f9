/*
 * Replaces a file by way of mkstemp, write, fsync and rename. Once the temporary file exists, a
 * step that fails unlinks it and throws OutputFileError through Fail.
 */
#include "run/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {
[[noreturn]] void Fail(const std::string& path, const char* what) {
    throw OutputFileError("cannot write '" + path + "': " + what + ": " + std::strerror(errno));
}
} // namespace

void WriteFileAtomically(const std::string& path, const std::string& content) {
    std::string pattern = path + ".tmp-XXXXXX";
    // mkstemp overwrites the six X's in place, so it needs a writable buffer that ends in a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        Fail(path, "creating a temporary file");
    }
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0) {
            close(fd);
            unlink(name.data());
            Fail(path, "writing");
        }
        // write may take fewer bytes than asked: with 10 left and 4 written, the loop goes on at
        // byte 4 with 6 left.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        unlink(name.data());
        Fail(path, "closing");
    }
    if (std::rename(name.data(), path.c_str()) != 0) {
        unlink(name.data());
        Fail(path, "renaming the temporary file");
    }
}
