/*
 * Turns okdata.zrx bytes into stored bytes and back by XOR with the high byte of a 16-bit running
 * key, which both directions start alike and advance with each stored byte.
 */
#include "lists/zr_cipher.h"

#include <cstdint>

namespace songdisk::zr {
namespace {

constexpr std::uint16_t kStartKey = 37529;
constexpr std::uint8_t kMask = 0x3B;

// The key after the stored byte c.
constexpr std::uint16_t NextKey(std::uint16_t key, std::uint8_t c) {
    // The arithmetic wraps in 32 bits, but only the low 16 bits are kept, and they are the same as
    // exact arithmetic would give.
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(key) + c) * 67670u + 99502u);
}

}  // namespace

std::string EncipherOkdata(std::string_view plain) {
    std::string out(plain.size(), '\0');
    std::uint16_t key = kStartKey;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto c =
            static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain[i]) ^ (key >> 8) ^ kMask);
        out[i] = static_cast<char>(c);
        key = NextKey(key, c);
    }
    return out;
}

std::string DecipherOkdata(std::string_view stored) {
    std::string out(stored.size(), '\0');
    std::uint16_t key = kStartKey;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(stored[i]);
        out[i] = static_cast<char>(c ^ (key >> 8) ^ kMask);
        // Advancing with the stored byte c, not the plain result, keeps this key sequence equal to
        // the one EncipherOkdata produced.
        key = NextKey(key, c);
    }
    return out;
}

}  // namespace songdisk::zr
