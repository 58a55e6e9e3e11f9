#pragma once

#include "AcceptEncoding.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// One site file as served: its bytes as they are and, where that is smaller, gzip and brotli
// copies, each with its strong ETag (from the content, the coding's name added).
struct SiteFile {
    struct Variant {
        std::string body;
        std::string etag;
        std::string encoding; // the Content-Encoding, empty for the file as it is
    };
    Variant identity, gzip, brotli;
    std::string contentType;
    bool compressed = false; // whether any coding was kept (the answer then varies)

    // The variant for `coding`, or the file as it is when that coding was not worth keeping.
    const Variant& For(Coding coding) const;
    // Whether an If-None-Match header names one of this file's ETags (or is "*").
    bool Matches(const std::string& ifNoneMatch) const;
};

// The site's files read and compressed once each, kept while their size and time of change
// stay the same; a file changed on disk is read again at its next request. Calls from several
// threads: the first request of a file compresses it, the others wait for that.
class SiteCache {
  public:
    std::shared_ptr<const SiteFile> Load(const std::filesystem::path& file);

  private:
    struct Slot {
        std::mutex mutex;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed;
        std::shared_ptr<const SiteFile> file;
    };
    std::mutex mutex_;
    std::map<std::filesystem::path, std::shared_ptr<Slot>> slots_;
};
