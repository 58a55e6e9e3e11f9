/*
 * Splits a --listen value into host and port, and tells by the host's text alone, without a name
 * lookup, whether it is a loopback address.
 */
#include "ListenAddress.h"

#include <charconv>
#include <stdexcept>

ListenAddress ParseListenAddress(const std::string& text) {
    // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:8080"
    // gives "[::1]", then "::1", and 8080.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw std::invalid_argument("--listen " + text + " is not HOST:PORT");
    }
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    int port = -1;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data() + colon + 1, end, port);
    // `at != end` refuses trailing text such as "80x"; an empty port already fails in from_chars.
    if (error != std::errc() || at != end || port < 0 || port > 65535) {
        throw std::invalid_argument("--listen " + text + ": the port is not 0 to 65535");
    }
    return {host, port};
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}
