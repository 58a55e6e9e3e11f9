// The site as the server sends it: compressed in the coding a request allows, decoding to the
// file byte for byte, revalidated by strong ETags; the API never cached.
#include "AcceptEncoding.h"
#include "ClassServerFixture.h"
#include "RawHttp.h"

#include <brotli/decode.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Adding 16 to the window bits makes zlib demand the gzip wrapper, so a bare deflate stream fails.
// A failure comes back as a short text that equals no test file, and the comparison that follows
// then shows the reason.
std::string Gunzip(const std::string& packed) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) {
        return "(no zlib)";
    }
    std::string out;
    char block[65536];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int result = Z_OK;
    // Each turn yields at most one block of output. A truncated body cannot reach Z_STREAM_END:
    // inflate then reports an error for want of progress, which ends the loop.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = sizeof block;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(block, sizeof block - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : "(not gzip)";
}

// The one-shot decoder cannot grow its output, so a file that unpacks to more than 64 MiB would be
// reported as not brotli. `size` goes in as the room available and comes out as the decoded
// length.
std::string Unbrotli(const std::string& packed) {
    std::string out(64 << 20, '\0');
    std::size_t size = out.size();
    if (BrotliDecoderDecompress(packed.size(), reinterpret_cast<const std::uint8_t*>(packed.data()),
                                &size, reinterpret_cast<std::uint8_t*>(out.data())) !=
        BROTLI_DECODER_RESULT_SUCCESS) {
        return "(not brotli)";
    }
    out.resize(size);
    return out;
}

// With no Content-Encoding, the body is compared just as it came.
std::string Decoded(const RawAnswer& answer) {
    const std::string coding = answer.Header("content-encoding");
    return coding == "gzip" ? Gunzip(answer.body)
           : coding == "br" ? Unbrotli(answer.body)
                            : answer.body;
}

TEST(ClassAcceptEncodingTest, BrotliThenGzipAsTheHeaderAllows) {
    // Brotli wins a tie, but a higher weight beats that preference: br at 0.5 loses to gzip at
    // 1.0. A coding that is named overrides the star, so "*, br;q=0" leaves gzip. Coding names
    // match in either case.
    const std::pair<const char*, Coding> cases[] = {
        {"", Coding::Identity},
        {"identity", Coding::Identity},
        {"deflate", Coding::Identity},
        {"gzip", Coding::Gzip},
        {"GZip", Coding::Gzip},
        {"gzip, deflate, br", Coding::Brotli},
        {"br;q=0, gzip", Coding::Gzip},
        {"gzip;q=0", Coding::Identity},
        {"br;q=0.5, gzip;q=1.0", Coding::Gzip},
        {"*", Coding::Brotli},
        {"*, br;q=0", Coding::Gzip},
        {"*;q=0, gzip", Coding::Gzip},
    };
    for (const auto& [header, coding] : cases) {
        EXPECT_EQ(PreferredCoding(header), coding) << "Accept-Encoding: " << header;
    }
}

using ClassSiteTest = ClassServerTest;

// Beside the fixture's page: a script, a WebAssembly module (bytes of every value) and a
// picture that is compressed already (random bytes, which no coding makes smaller).
std::map<std::string, std::string> WriteSite(const fs::path& site) {
    std::map<std::string, std::string> files;
    for (int k = 0; k < 4000; ++k) {
        files["page.js"] += "const row" + std::to_string(k) + " = 'the lab, row by row';\n";
    }
    // 64 bits are needed, as k * k reaches about 9e10. The bytes repeat every 1792 (7 * 256)
    // steps, so this file does get smaller when packed.
    for (std::uint64_t k = 0; k < 300000; ++k) {
        files["ljlab.wasm"] += static_cast<char>((k * k / 7) % 256);
    }
    // A fixed start and unsigned wrap-around give the same bytes on every run. The top byte is
    // taken because the low bits of such a generator repeat after short periods.
    std::uint32_t state = 12345;
    for (int k = 0; k < 5000; ++k) {
        state = state * 1664525U + 1013904223U;
        files["icon.png"] += static_cast<char>(state >> 24U);
    }
    for (const auto& [name, body] : files) {
        std::ofstream(site / name, std::ios::binary) << body;
    }
    // What was written is also what the decoded answers are compared with.
    return files;
}

TEST_F(ClassSiteTest, EachCodingDecodesToTheFileByteForByte) {
    const std::map<std::string, std::string> files = WriteSite(root_ / "site");
    auto server = Start();
    struct Case {
        std::vector<std::string> request; // the header lines
        const char* coding;               // the Content-Encoding expected
    };
    const Case cases[] = {
        {{}, ""},
        {{"Accept-Encoding: identity"}, ""},
        {{"Accept-Encoding: gzip"}, "gzip"},
        {{"Accept-Encoding: gzip, deflate, br"}, "br"},
    };
    for (const auto& [name, body] : files) {
        // Gathers the ETags of one file over all four requests, to count the distinct ones
        // afterwards.
        std::set<std::string> tags;
        for (const Case& c : cases) {
            const std::string what =
                name + " with " + (c.request.empty() ? "no Accept-Encoding" : c.request.front());
            const RawAnswer answer = RawGet(server->Address(), "/" + name, c.request);
            ASSERT_EQ(answer.status, 200) << what;
            const bool packs = name != "icon.png"; // a picture packed already goes as it is
            EXPECT_EQ(answer.Header("content-encoding"), packs ? c.coding : "") << what;
            EXPECT_EQ(Decoded(answer), body) << what;
            EXPECT_EQ(answer.Header("cache-control"), "no-cache") << what;
            // Vary tells caches that the answer depends on Accept-Encoding; the picture is the
            // same for every request, so it must carry none.
            EXPECT_EQ(answer.Header("vary"), packs ? "Accept-Encoding" : "") << what;
            // A weak tag would begin with W/ instead of the quote.
            EXPECT_TRUE(answer.Header("etag").starts_with('"')) << what;
            tags.insert(answer.Header("etag"));
            if (name == "ljlab.wasm") {
                EXPECT_EQ(answer.Header("content-type"), "application/wasm") << what;
            }
        }
        // One strong ETag per representation: as it is, gzip and brotli.
        EXPECT_EQ(tags.size(), name == "icon.png" ? 1U : 3U) << name;
    }
}

TEST_F(ClassSiteTest, AMatchingETagIsAnsweredWithNotModified) {
    WriteSite(root_ / "site");
    auto server = Start();
    const RawAnswer first = RawGet(server->Address(), "/page.js", {"Accept-Encoding: gzip"});
    // This is the tag of the gzip form, which the cases below also send with a request for the
    // plain one.
    const std::string tag = first.Header("etag");
    ASSERT_FALSE(tag.empty());
    struct Case {
        std::vector<std::string> request;
        int status;
    };
    // If-None-Match compares weakly, so a W/ prefix still matches, as does a tag anywhere in a
    // list or a star. The last case drops the tag's final character and closes the quote again,
    // "abc" becoming "ab": a mere prefix must not match.
    const Case cases[] = {
        {{"Accept-Encoding: gzip", "If-None-Match: " + tag}, 304},
        {{"Accept-Encoding: gzip", "If-None-Match: W/" + tag}, 304},
        {{"Accept-Encoding: gzip", "If-None-Match: \"another\", " + tag}, 304},
        {{"If-None-Match: " + tag}, 304}, // the same content, another coding
        {{"Accept-Encoding: gzip", "If-None-Match: *"}, 304},
        {{"Accept-Encoding: gzip", "If-None-Match: \"another\""}, 200},
        {{"Accept-Encoding: gzip", "If-None-Match: " + tag.substr(0, tag.size() - 2) + "\""}, 200},
    };
    for (const Case& c : cases) {
        const RawAnswer answer = RawGet(server->Address(), "/page.js", c.request);
        // The If-None-Match line is last in each case, so it names the one that failed.
        EXPECT_EQ(answer.status, c.status) << c.request.back();
        if (c.status == 304) {
            EXPECT_TRUE(answer.body.empty()) << c.request.back();
            EXPECT_FALSE(answer.Header("etag").empty()) << c.request.back();
        }
    }
    // The file changed on disk: the old tag no longer matches, the new content goes out.
    std::ofstream(root_ / "site" / "page.js") << "const changed = true;\n";
    // The same server is still running, so it has to notice the new content without a restart.
    const RawAnswer changed =
        RawGet(server->Address(), "/page.js", {"Accept-Encoding: gzip", "If-None-Match: " + tag});
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(Decoded(changed), "const changed = true;\n");
    // If the tag stayed the same, a browser holding the old script would be told to keep it.
    EXPECT_NE(changed.Header("etag"), tag);
}

TEST_F(ClassSiteTest, ApiAnswersAreNotStored) {
    auto server = Start();
    const std::string code = MakeActivity(*server);
    // An activity that exists, a code that does not, and the list asked for without the teacher's
    // credentials: the caching rule must hold whatever the status, so the status is checked only
    // for an answer having come.
    for (const std::string& path : std::vector<std::string>{
             "/api/activities/" + code, "/api/activities/NOSUCH", "/api/activities"}) {
        const RawAnswer answer = RawGet(server->Address(), path, {"Accept-Encoding: gzip"});
        EXPECT_NE(answer.status, 0) << path;
        EXPECT_EQ(answer.Header("cache-control"), "no-store") << path;
        EXPECT_EQ(answer.Header("etag"), "") << path;
    }
}

} // namespace
