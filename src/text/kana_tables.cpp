/*
 * Builds KanaTables from text lines, first the kanji groups, each kanji tied to its group's head
 * kana, then the kana list with letters and romanisations. Lookups go through hash maps from the
 * two-byte code to the first list position. BuildBuiltInKanaTables empties the tables and then
 * builds them from the lines compiled in from kana_data.inc.
 */
#include "text/kana_tables.h"

#include "text/texts.h"

namespace songdisk {
namespace {

constexpr std::string_view kBuiltInKanaLines[] = {
#include "text/kana_data.inc"
};

// Reads two bytes, so callers must pass at least two; PositionIn checks this first, while the Add
// methods rely on their callers. Bytes C6 A1 give 0xC6A1.
std::uint16_t CodeOf(std::string_view character) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(character[0]) << 8 |
                                      static_cast<unsigned char>(character[1]));
}

int PositionIn(const std::unordered_map<std::uint16_t, int>& positions,
               std::string_view character) {
    if (character.size() < 2) return -1;
    const auto found = positions.find(CodeOf(character));
    return found == positions.end() ? -1 : found->second;
}

bool IsKanaRowLine(std::string_view line) {
    if (line.size() < 2) return false;
    const unsigned char lead = static_cast<unsigned char>(line[0]);
    return lead == 0xC6 || lead == 0xC7;
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Malformed() {
    return T(Txt::KanaDataMalformed);
}

}  // namespace

void KanaTables::AddKanji(std::string_view kanji, std::string_view kana) {
    // try_emplace keeps the position of the first entry of a repeated kanji, while the lists still
    // get every entry.
    kanjiPosition_.try_emplace(CodeOf(kanji), static_cast<int>(kanji_.size()));
    kanji_.emplace_back(kanji.substr(0, 2));
    kanjiKana_.emplace_back(kana.substr(0, 2));
}

void KanaTables::AddKana(std::string_view kana, char letter, std::string_view romanisation) {
    kanaPosition_.try_emplace(CodeOf(kana), static_cast<int>(kana_.size()));
    kana_.emplace_back(kana.substr(0, 2));
    romanisations_.emplace_back(romanisation);
    letters_.push_back(letter);
}

int KanaTables::KanjiPosition(std::string_view character) const {
    return PositionIn(kanjiPosition_, character);
}

int KanaTables::KanaPosition(std::string_view character) const {
    return PositionIn(kanaPosition_, character);
}

std::string BuildKanaTables(std::span<const std::string_view> lines, KanaTables& tables) {
    std::size_t i = 0;
    for (;;) {
        if (i >= lines.size()) return {};  // no kana list
        const std::string_view kanaLine = lines[i];
        if (kanaLine.starts_with("****")) break;
        // A line that is not a row C6 or C7 kana line, or one with no kanji line after it, ends
        // the building with the message.
        if (!IsKanaRowLine(kanaLine) || i + 1 >= lines.size()) return Malformed();
        const std::string_view kanjiLine = lines[i + 1];
        // The kanji line is read two bytes at a time, and an odd last byte is skipped; AddKanji
        // cuts each kanji's kana to the first two bytes of kanaLine.
        for (std::size_t k = 0; k + 1 < kanjiLine.size(); k += 2)
            tables.AddKanji(kanjiLine.substr(k, 2), kanaLine);
        i += 2;
    }
    for (++i; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        if (line.size() < 4) return Malformed();
        // Byte 3 follows the two kana bytes and the space, so it is the first byte of the
        // romanisation; a romanisation "ka" gives the letter 'K'.
        tables.AddKana(line, UpperAscii(line[3]), line.substr(3));
    }
    return {};
}

std::span<const std::string_view> BuiltInKanaLines() {
    return kBuiltInKanaLines;
}

std::string BuildBuiltInKanaTables(KanaTables& tables) {
    // The tables are emptied first, so a second build does not add to the first.
    tables = KanaTables{};
    return BuildKanaTables(BuiltInKanaLines(), tables);
}

}  // namespace songdisk
