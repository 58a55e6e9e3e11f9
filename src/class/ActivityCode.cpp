/*
 * Draws one byte from OpenSSL per character, and throws instead of returning a code when the
 * generator fails.
 */
#include "class/ActivityCode.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <string_view>

std::string NewActivityCode() {
    static constexpr std::string_view Alphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
    std::array<unsigned char, 6> bits{};
    if (RAND_bytes(bits.data(), static_cast<int>(bits.size())) != 1) {
        throw std::runtime_error("no random bits for an activity code");
    }
    std::string code;
    for (const unsigned char b : bits) {
        // With 31 characters, byte 40 gives index 9, 'B'.
        code += Alphabet[b % Alphabet.size()];
    }
    return code;
}
