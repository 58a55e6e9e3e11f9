/*
 * Draws a teacher's token from OpenSSL's random generator, hashes it and checks a presented one
 * against a stored hash. Token and hash go through the same lower-case hexadecimal writer, so a
 * stored hash and a fresh one can be compared as text.
 */
#include "class/TeacherToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace {

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * count);
    for (std::size_t k = 0; k < count; ++k) {
        // The high four bits come first: the byte 0x3f becomes "3f".
        text += Digits[bytes[k] >> 4U];
        text += Digits[bytes[k] & 15U];
    }
    return text;
}

} // namespace

std::string NewTeacherToken() {
    std::array<unsigned char, 32> bits{};
    if (RAND_bytes(bits.data(), static_cast<int>(bits.size())) != 1) {
        throw std::runtime_error("no random bits for the teacher's token");
    }
    return Hex(bits.data(), bits.size());
}

std::string TokenHash(const std::string& token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(token.data(), token.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("the token could not be hashed");
    }
    return Hex(digest.data(), size);
}

bool TokenMatches(const std::string& presented, const std::string& storedHash) {
    const std::string hash = TokenHash(presented);
    // The lengths are compared first because CRYPTO_memcmp reads hash.size() bytes from both; an
    // empty stored hash never matches.
    return hash.size() == storedHash.size() &&
           CRYPTO_memcmp(hash.data(), storedHash.data(), hash.size()) == 0;
}
