/*
 * Turns a request path into a file under one folder, or into nothing. Find first rewrites page
 * addresses to file names, then refuses names by their text alone, and last resolves the path on
 * disk and compares the result with the folder. ContentType looks only at the extension.
 */
#include "SiteFiles.h"

#include <map>

namespace fs = std::filesystem;

// canonical throws when the folder does not exist, so a constructed object has an absolute,
// link-free folder_, which the comparison in Find needs.
SiteFiles::SiteFiles(const fs::path& folder) : folder_(fs::canonical(folder)) {}

std::optional<fs::path> SiteFiles::Find(const std::string& path) const {
    std::string name = path;
    // The students' page at /a/CODE asks for its files beside it: /a/page.js is /page.js.
    if (name.starts_with("/a/")) {
        const std::string rest = name.substr(3);
        std::error_code error;
        const bool file = rest.find('/') == std::string::npos && !rest.starts_with('.') &&
                          fs::is_regular_file(folder_ / rest, error);
        // A code names no file, so /a/K7 becomes /index.html.
        name = file ? "/" + rest : "/index.html";
    }
    if (name == "/") {
        name = "/index.html";
    } else if (name == "/teacher") {
        name = "/teacher.html";
    }
    if (name.empty() || name.front() != '/' || name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    for (const auto& part : fs::path(name.substr(1))) {
        if (part == ".." || part.string().starts_with('.')) {
            return std::nullopt;
        }
    }
    std::error_code error;
    const fs::path file = fs::canonical(folder_ / name.substr(1), error);
    if (error || !fs::is_regular_file(file, error)) {
        return std::nullopt;
    }
    // The canonical path resolves every link: what lies outside the folder is not served.
    const auto [end, inside] =
        std::mismatch(folder_.begin(), folder_.end(), file.begin(), file.end());
    // Whole path parts are compared, not characters: for /srv/site, the file /srv/site2/x stops at
    // site2 and is refused.
    if (end != folder_.end()) {
        return std::nullopt;
    }
    return file;
}

std::string SiteFiles::ContentType(const fs::path& file) {
    static const std::map<std::string, std::string> Types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".svg", "image/svg+xml"},
        {".webmanifest", "application/manifest+json"},
        {".bmp", "image/bmp"},
        {".png", "image/png"},
    };
    const auto found = Types.find(file.extension().string());
    // The match is case-sensitive: .PNG goes out as plain text.
    return found == Types.end() ? "text/plain; charset=utf-8" : found->second;
}
