/*
 * Picks the coding for an answer from the text of an Accept-Encoding header. PreferredCoding has
 * Weights split the header at its commas into trimmed, lower-case names with their q, then looks
 * up br and gzip in that map. Nothing is kept between calls, and a header that allows neither, an
 * empty one included, gives Identity.
 */
#include "AcceptEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace {

std::string Trimmed(const std::string& text) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), space);
    // For text of blanks alone, first is the end and last the beginning, so the comparison below
    // keeps a reversed range from being copied.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
    std::string out = first < last ? std::string(first, last) : std::string();
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Each coding named, with its q (1 unless given).
std::map<std::string, double> Weights(const std::string& header) {
    std::map<std::string, double> weights;
    std::size_t at = 0;
    while (at <= header.size()) {
        const std::size_t end = std::min(header.find(',', at), header.size());
        const std::string item = header.substr(at, end - at);
        const std::size_t semicolon = item.find(';');
        const std::string name = Trimmed(item.substr(0, semicolon));
        double q = 1.0;
        if (semicolon != std::string::npos) {
            const std::string parameter = Trimmed(item.substr(semicolon + 1));
            if (parameter.starts_with("q=")) {
                q = std::strtod(parameter.c_str() + 2, nullptr);
            }
        }
        if (!name.empty()) {
            weights[name] = q;
        }
        at = end + 1;
    }
    return weights;
}

} // namespace

Coding PreferredCoding(const std::string& acceptEncoding) {
    const std::map<std::string, double> weights = Weights(acceptEncoding);
    const auto weight = [&weights](const std::string& name) {
        if (const auto found = weights.find(name); found != weights.end()) {
            return found->second;
        }
        // The wildcard's q counts only for a coding the header does not name: "br;q=0, *" gives br
        // 0 and gzip 1, so gzip is chosen.
        const auto any = weights.find("*");
        return any == weights.end() ? 0.0 : any->second;
    };
    const double br = weight("br");
    const double gzip = weight("gzip");
    // Equal weights go to brotli; "gzip, br;q=0.5" weighs 1 against 0.5 and gets gzip.
    if (br > 0 && br >= gzip) {
        return Coding::Brotli;
    }
    return gzip > 0 ? Coding::Gzip : Coding::Identity;
}
