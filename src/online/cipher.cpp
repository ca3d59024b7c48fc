/*
 * Stores a password as hexadecimal text and reads it back. Each byte is XORed with the high byte
 * of a 16-bit running key that starts at kStartKey. The key then advances by the enciphered byte,
 * so both directions derive the same sequence of keys.
 */
#include "online/cipher.h"

#include <cstdint>

namespace songdisk {
namespace {

constexpr std::uint32_t kStartKey = 589;

std::uint32_t NextKey(std::uint32_t key, unsigned char stored) {
    // The result stays below 65536. It depends on the stored (enciphered) byte, so
    // DecipherPassword can advance the key from the stored digits alone.
    return ((key + stored) * 67670u + 99502u) % 65536u;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string EncipherPassword(std::string_view password) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(password.size() * 2);
    std::uint32_t key = kStartKey;
    for (char ch : password) {
        // The first key is 589, whose high byte is 2, so 'A' (0x41) becomes 0x43 and is written as
        // "43".
        const auto c =
            static_cast<unsigned char>(static_cast<unsigned char>(ch) ^ ((key >> 8) & 0xFF));
        // Two uppercase hex digits per byte, so the output is twice the password's length.
        out += kDigits[c >> 4];
        out += kDigits[c & 0x0F];
        key = NextKey(key, c);
    }
    return out;
}

std::optional<std::string> DecipherPassword(std::string_view stored) {
    std::string out;
    std::uint32_t key = kStartKey;
    // A final unpaired digit is ignored, any non-hex digit gives nullopt, and empty input gives
    // "".
    for (std::size_t i = 0; i + 1 < stored.size(); i += 2) {
        const int hi = HexValue(stored[i]);
        const int lo = HexValue(stored[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        const auto c = static_cast<unsigned char>(hi * 16 + lo);
        out += static_cast<char>(c ^ ((key >> 8) & 0xFF));
        key = NextKey(key, c);
    }
    return out;
}

}  // namespace songdisk
