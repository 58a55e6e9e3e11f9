#pragma once

#include <string>

// `--listen HOST:PORT` ([::1]:PORT for an IPv6 address); throws on a malformed one.
struct ListenAddress {
    std::string host;
    int port = 0;
};
ListenAddress ParseListenAddress(const std::string& text);
// Only this machine reaches it.
bool IsLoopback(const std::string& host);
