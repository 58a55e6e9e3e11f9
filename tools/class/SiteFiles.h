#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The browser edition's files under one folder: a request's path mapped to a file inside it,
// never outside (no "..", no symbolic link out of it, no hidden file).
class SiteFiles {
  public:
    explicit SiteFiles(const std::filesystem::path& folder);
    // The file a decoded request path names ("/" and the students' "/a/CODE" are the page).
    std::optional<std::filesystem::path> Find(const std::string& path) const;
    static std::string ContentType(const std::filesystem::path& file);
    const std::filesystem::path& Folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};
