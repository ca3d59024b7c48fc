// The phonetic table of singer.bin: for a double-byte character, the zhuyin keyboard key of the
// first symbol of its reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

class PhoneticTable {
public:
    // Appends an entry. A character listed more than once keeps the key of its first entry.
    void Add(unsigned char lead, unsigned char trail, char key);
    void Clear();

    // The key of a two-byte character, or nothing when it has no entry. Constant time.
    std::optional<char> PhoneticKeyOf(unsigned char lead, unsigned char trail) const;
    // As above for the first two bytes of character; nothing when it is shorter.
    std::optional<char> PhoneticKeyOf(std::string_view character) const;

    // The entries in file order: characters()[i] (two bytes) has the key keys()[i].
    const std::vector<std::string>& characters() const { return characters_; }
    const std::string& keys() const { return keys_; }
    std::size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<std::string> characters_;
    std::string keys_;
    // Indexed by lead * 256 + trail: the key as 0..255, -1 for no entry. Empty until the first
    // entry is added.
    std::vector<std::int16_t> keyOf_;
};

}  // namespace songdisk
