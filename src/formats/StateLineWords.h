#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// What the state file's parser and its reader both look at in a line: its words, and a
// UTF-8 byte-order mark before the first (some editors put one at the start of a text file).

inline std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) {
        tokens.push_back(token);
    }
    return tokens;
}

inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Where the text starts after a byte-order mark (0 without one).
inline std::size_t AfterByteOrderMark(std::string_view text) {
    return text.substr(0, ByteOrderMark.size()) == ByteOrderMark ? ByteOrderMark.size() : 0;
}
