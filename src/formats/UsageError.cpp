/*
 * Shortens texts over 40 bytes and marks the cut with "...".
 */
#include "formats/UsageError.h"

std::string Quoted(const std::string& text) {
    constexpr std::size_t Longest = 40;
    return text.size() <= Longest ? text : text.substr(0, Longest) + "...";
}
