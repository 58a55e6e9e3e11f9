#pragma once

#include <cstddef>
#include <string>
#include <unistd.h>

// Everything a FIFO's reader (opened without blocking) can read now, without waiting.
inline std::string Drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}
