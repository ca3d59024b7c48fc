/*
 * Keeps the phonetic entries both as file-order lists and as a 65,536-slot array indexed by the
 * two-byte code, so a lookup is one index with no search.
 */
#include "text/phonetic_table.h"

namespace songdisk {
namespace {

constexpr std::size_t kCodeCount = 256 * 256;

std::size_t CodeOf(unsigned char lead, unsigned char trail) {
    return static_cast<std::size_t>(lead) * 256 + trail;
}

}  // namespace

void PhoneticTable::Add(unsigned char lead, unsigned char trail, char key) {
    characters_.push_back(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    keys_.push_back(key);
    // The array is made on the first Add. Clear empties it again, so lookups return nothing until
    // something is added, without touching it.
    if (keyOf_.empty()) keyOf_.assign(kCodeCount, -1);
    std::int16_t& slot = keyOf_[CodeOf(lead, trail)];
    // The key is stored as its byte value 0..255, so no key can be taken for -1, the empty mark;
    // only the first entry of a character fills its slot.
    if (slot < 0) slot = static_cast<unsigned char>(key);
}

void PhoneticTable::Clear() {
    characters_.clear();
    keys_.clear();
    keyOf_.clear();
}

std::optional<char> PhoneticTable::PhoneticKeyOf(unsigned char lead, unsigned char trail) const {
    if (keyOf_.empty()) return std::nullopt;
    const std::int16_t key = keyOf_[CodeOf(lead, trail)];
    if (key < 0) return std::nullopt;
    return static_cast<char>(static_cast<unsigned char>(key));
}

std::optional<char> PhoneticTable::PhoneticKeyOf(std::string_view character) const {
    if (character.size() < 2) return std::nullopt;
    return PhoneticKeyOf(static_cast<unsigned char>(character[0]),
                         static_cast<unsigned char>(character[1]));
}

}  // namespace songdisk
