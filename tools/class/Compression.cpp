/*
 * Packs a whole buffer in a single call, with gzip through zlib or with brotli through its
 * encoder. Each function allocates the library's upper bound for the packed size, compresses into
 * it and cuts the string to the length really written; a failure is thrown, so a returned string
 * is always a complete stream.
 */
#include "Compression.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <stdexcept>

std::string Gzip(std::string_view data) {
    z_stream stream{};
    // 15 window bits, +16 for the gzip wrapper rather than zlib's.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("gzip cannot start");
    }
    // Room for the worst case lets one deflate call with Z_FINISH complete the stream, so no loop
    // is needed.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Any other result means the stream was not finished; it is checked after deflateEnd so that
    // zlib's state is freed on this path too.
    if (result != Z_STREAM_END) {
        throw std::runtime_error("gzip failed");
    }
    return out;
}

std::string Brotli(std::string_view data) {
    std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
    std::string out(size, '\0');
    // Quality 11 is brotli's best and slow on large files; these are compressed once each.
    const int quality = data.size() <= (1U << 20) ? BROTLI_MAX_QUALITY : 9;
    // A bound of 0 is how the encoder says the input is too large. `size` goes in as the capacity
    // and comes out as the packed length.
    if (size == 0 ||
        BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                              reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                              reinterpret_cast<std::uint8_t*>(out.data())) == BROTLI_FALSE) {
        throw std::runtime_error("brotli failed");
    }
    out.resize(size);
    return out;
}
