/*
 * Substitutes every byte of a catalogue line through a 256-entry row chosen by the line number
 * modulo 256, and undoes this through the matching inverse row. LooksPlain decides whether a
 * catalogue needs unscrambling by whether its first five bytes read as a song number.
 */
#include "catalogue/scramble.h"

#include "text/big5.h"

namespace songdisk {
namespace {

struct ScrambleTables {
    std::array<std::array<std::uint8_t, 256>, 256> forward{};
    std::array<std::array<std::uint8_t, 256>, 256> inverse{};

    ScrambleTables() {
        for (int k = 0; k < 256; ++k) {
            auto& row = forward[k];
            for (int b = 0; b < 32; ++b) row[b] = kScrambleBase[b];
            // Bytes below 32 map the same way in every row. The rest rotate through base entries
            // 32 to 255 by the key, so rows k and k + 224 are equal; key 1 maps byte 32 to
            // base[33] and byte 255 to base[32].
            for (int j = 0; j < 224; ++j) row[32 + j] = kScrambleBase[32 + (j + k) % 224];
            // Each inverse entry records which input byte produced that output.
            for (int b = 0; b < 256; ++b) inverse[k][row[b]] = static_cast<std::uint8_t>(b);
        }
    }
};

// Built on first use and never changed after.
const ScrambleTables& Tables() {
    static const ScrambleTables tables;
    return tables;
}

void Apply(const std::array<std::uint8_t, 256>& row, char* data, std::size_t size) {
    const auto map = [&](std::size_t i) {
        data[i] = static_cast<char>(row[static_cast<unsigned char>(data[i])]);
    };
    // A whole catalogue goes through here at every start: eight bytes a round.
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        map(i), map(i + 1), map(i + 2), map(i + 3);
        map(i + 4), map(i + 5), map(i + 6), map(i + 7);
    }
    for (; i < size; ++i) map(i);
}

}  // namespace

void ScrambleInPlace(std::size_t lineNumber, char* data, std::size_t size) {
    Apply(Tables().forward[lineNumber % 256], data, size);
}

void UnscrambleInPlace(std::size_t lineNumber, char* data, std::size_t size) {
    Apply(Tables().inverse[lineNumber % 256], data, size);
}

std::string ScrambleLine(std::size_t lineNumber, std::string_view text) {
    std::string out(text);
    ScrambleInPlace(lineNumber, out.data(), out.size());
    return out;
}

std::string UnscrambleLine(std::size_t lineNumber, std::string_view text) {
    std::string out(text);
    UnscrambleInPlace(lineNumber, out.data(), out.size());
    return out;
}

bool LooksPlain(const std::vector<std::string>& lines) {
    return !lines.empty() && ReadsAsInteger(std::string_view(lines[0]).substr(0, 5));
}

bool UnscrambleIfScrambled(std::vector<std::string>& lines) {
    // Line n is undone with key n, so the lines must be in file order.
    if (lines.empty() || LooksPlain(lines)) return false;
    for (std::size_t n = 0; n < lines.size(); ++n)
        UnscrambleInPlace(n, lines[n].data(), lines[n].size());
    return true;
}

}  // namespace songdisk
