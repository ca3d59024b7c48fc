// The kana tables: the kanji list (each kanji with the hiragana that begins its Japanese reading)
// and the ordered kana list (each kana with its romanisation and letter). Built from lines in
// the Zr50.bin line format; the program carries such lines built in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace songdisk {

class KanaTables {
public:
    // Both take the first two bytes of their arguments, which must hold two.
    void AddKanji(std::string_view kanji, std::string_view kana);
    void AddKana(std::string_view kana, char letter, std::string_view romanisation);

    // 0-based position of the first entry of a double-byte character in the kanji list, or -1.
    int KanjiPosition(std::string_view character) const;
    // 0-based position of the first entry of a double-byte character in the kana list, or -1.
    int KanaPosition(std::string_view character) const;

    // Parallel lists: kanji()[i] begins with the hiragana kanjiKana()[i].
    const std::vector<std::string>& kanji() const { return kanji_; }
    const std::vector<std::string>& kanjiKana() const { return kanjiKana_; }
    // Parallel lists: kana()[i] has the romanisation romanisations()[i] and letter letters()[i].
    const std::vector<std::string>& kana() const { return kana_; }
    const std::vector<std::string>& romanisations() const { return romanisations_; }
    const std::string& letters() const { return letters_; }

private:
    std::vector<std::string> kanji_;
    std::vector<std::string> kanjiKana_;
    std::vector<std::string> kana_;
    std::vector<std::string> romanisations_;
    std::string letters_;
    std::unordered_map<std::uint16_t, int> kanjiPosition_;
    std::unordered_map<std::uint16_t, int> kanaPosition_;
};

// Adds the tables held by lines in the Zr50.bin line format. Kanji part: pairs of a kana line,
// whose first character (row C6 or C7) heads the group, and a line of kanji, up to a line
// beginning with "****". Then one kana a line: the kana, a space, its romanisation, whose first
// letter upper-cased is the kana's letter; blank lines are skipped. A malformed line is
// malformed line ends the building, leaving in the tables what was read before it; the message
// for the operator is returned then (Big5), an empty text when every line was read.
[[nodiscard]] std::string BuildKanaTables(std::span<const std::string_view> lines,
                                          KanaTables& tables);

// The kana data the program carries built in.
std::span<const std::string_view> BuiltInKanaLines();

// Fills tables from the built-in data; the message of a malformed line, or an empty text.
[[nodiscard]] std::string BuildBuiltInKanaTables(KanaTables& tables);

}  // namespace songdisk
