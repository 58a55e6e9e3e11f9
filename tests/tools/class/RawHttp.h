/*
 * Sends one hand-written GET to a port on loopback, reads until the server closes the connection,
 * and splits the bytes into status, headers and body without decoding them. A failed connection or
 * an answer without a complete head gives back the default RawAnswer, so a status of 0 means that
 * no usable answer came.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// One GET over a socket of its own, with exactly the header lines given (a client library
// adds an Accept-Encoding of its own and decodes the body): the status, the headers by
// lower-case name, and the body as it came.
struct RawAnswer {
    int status = 0;
    std::map<std::string, std::string> headers;
    std::string body;
    // Ask in lower case, as the names are stored; an absent header and an empty one both give "".
    std::string Header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

inline RawAnswer RawGet(const std::string& address, const std::string& path,
                        const std::vector<std::string>& lines = {}) {
    RawAnswer answer;
    const int port = std::atoi(address.substr(address.rfind(':') + 1).c_str());
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return answer;
    }
    // "Connection: close" makes the server end the connection, which is what ends the reading loop
    // below.
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const std::string& line : lines) {
        request += line + "\r\n";
    }
    request += "\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string all;
    char block[65536];
    for (ssize_t n = 0; (n = ::recv(fd, block, sizeof block, 0)) > 0;) {
        all.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    const std::size_t end = all.find("\r\n\r\n");
    // "HTTP/1.1 200" is 12 bytes, so the status at offset 9 is there to read.
    if (end == std::string::npos || all.size() < 12) {
        return answer;
    }
    answer.status = std::atoi(all.c_str() + 9); // after "HTTP/1.1 "
    answer.body = all.substr(end + 4);
    std::size_t at = all.find("\r\n") + 2;
    while (at < end) {
        const std::size_t next = all.find("\r\n", at);
        const std::string line = all.substr(at, next - at);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            const std::size_t value = line.find_first_not_of(' ', colon + 1);
            // A header sent twice keeps its last value.
            answer.headers[name] = value == std::string::npos ? "" : line.substr(value);
        }
        at = next + 2;
    }
    return answer;
}
