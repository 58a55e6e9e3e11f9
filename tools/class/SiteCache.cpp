/*
 * Reads site files, compresses them and keeps the results in memory until the file on disk
 * changes. SiteCache::Load finds or makes the path's slot, compares size and modification time,
 * and calls Read when they differ; Read fills the plain variant and those packed ones that turn
 * out smaller. The SiteFile handed out is const and shared, so requests can go on using an old one
 * after its slot has a new one. For and Matches then answer each request from it.
 */
#include "SiteCache.h"

#include "Compression.h"
#include "SiteFiles.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A strong validator from the content: the first 128 bits of its SHA-256, in hexadecimal.
std::string ContentTag(const std::string& body) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(body.data(), body.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("a site file's digest cannot be made");
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string tag;
    // 16 bytes at two digits each make a tag of 32 characters.
    for (unsigned int k = 0; k < 16 && k < size; ++k) {
        tag += Hex[digest[k] >> 4U];
        tag += Hex[digest[k] & 15U];
    }
    return tag;
}

// Pictures and fonts that carry their own compression gain nothing from another.
bool WorthCompressing(const fs::path& file) {
    static const std::set<std::string> Packed = {".png",  ".jpg",   ".jpeg", ".gif",
                                                 ".webp", ".woff2", ".gz",   ".br"};
    return !Packed.contains(file.extension().string());
}

std::shared_ptr<const SiteFile> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("the site file " + path.string() + " cannot be read");
    }
    auto file = std::make_shared<SiteFile>();
    file->contentType = SiteFiles::ContentType(path);
    std::string& body = file->identity.body;
    body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::string tag = ContentTag(body);
    file->identity.etag = '"' + tag + '"';
    if (!body.empty() && WorthCompressing(path)) {
        const auto keep = [&](SiteFile::Variant& variant, std::string packed, const char* name) {
            // A variant that saves nothing is dropped; its empty `encoding` is what tells For that
            // it is absent.
            if (packed.size() < body.size()) {
                // The suffix gives each coding its own tag, as a strong validator must differ when
                // the bytes sent differ.
                variant = {std::move(packed), '"' + tag + '-' + name + '"', name};
                file->compressed = true;
            }
        };
        keep(file->gzip, Gzip(body), "gzip");
        keep(file->brotli, Brotli(body), "br");
    }
    return file;
}

} // namespace

const SiteFile::Variant& SiteFile::For(Coding coding) const {
    if (coding == Coding::Brotli && !brotli.encoding.empty()) {
        return brotli;
    }
    if (coding != Coding::Identity && !gzip.encoding.empty()) {
        return gzip;
    }
    return identity;
}

bool SiteFile::Matches(const std::string& ifNoneMatch) const {
    std::size_t at = 0;
    while (at < ifNoneMatch.size()) {
        const std::size_t end = std::min(ifNoneMatch.find(',', at), ifNoneMatch.size());
        std::string tag = ifNoneMatch.substr(at, end - at);
        // For an entry of blanks alone the search gives npos, and the erase empties the tag.
        tag.erase(0, tag.find_first_not_of(" \t"));
        tag.erase(tag.find_last_not_of(" \t") + 1);
        if (tag.starts_with("W/")) { // If-None-Match compares weakly
            tag.erase(0, 2);
        }
        // An absent variant has an empty etag, so without the emptiness test a stray comma in the
        // header would match it and bring a false 304.
        if (tag == "*" || tag == identity.etag ||
            (!tag.empty() && (tag == gzip.etag || tag == brotli.etag))) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

std::shared_ptr<const SiteFile> SiteCache::Load(const fs::path& file) {
    std::shared_ptr<Slot> slot;
    {
        // The map's mutex is held only to find the slot, so compressing one file does not hold up
        // requests for others.
        const std::lock_guard lock(mutex_);
        std::shared_ptr<Slot>& found = slots_[file];
        if (!found) {
            found = std::make_shared<Slot>();
        }
        slot = found;
    }
    // A second request for the same file waits here, then finds the work done and does not repeat
    // it.
    const std::lock_guard lock(slot->mutex);
    // Size and time are taken before the reading: if the file changes during it, the stored values
    // are the older ones and the next Load reads again.
    const std::uintmax_t size = fs::file_size(file);
    const fs::file_time_type changed = fs::last_write_time(file);
    if (!slot->file || slot->size != size || slot->changed != changed) {
        // If Read throws, the slot keeps its earlier contents and stamps, so the next Load tries
        // again.
        slot->file = Read(file);
        slot->size = size;
        slot->changed = changed;
    }
    return slot->file;
}
