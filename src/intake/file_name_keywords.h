// The word lists of the file-name parser: separators between name and singer, joiners between
// singers, the prefix separators, the markers that the clean-up removes, and the keywords that
// give a singer class or a song class. All words are Big5.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace songdisk {

// "_", "-", " ", "　" (full-width space).
std::span<const std::string> NameSeparators();
// "&", "+", "、".
std::span<const std::string> SingerJoiners();
// ".", "_", "-", " ", "、", ",".
std::span<const std::string> NumericPrefixSeparators();
// "_國_", "_台_", "_閩_", "_粵_", "_英_", "_兒_", "_vR_", "_vL_": each becomes "__".
std::span<const std::string> LanguageMarkers();
// "瑞影", "揚聲": removed whole.
std::span<const std::string> RemovedMarkers();

// A word of a list found in a text: its 0-based position and the word itself.
struct FoundWord {
    std::size_t at = std::string_view::npos;
    std::string_view word;
    bool found() const { return at != std::string_view::npos; }
};

// The first word of the list, in list order, that occurs in text, at its first occurrence that
// begins on a character start; nothing when none occurs. The list order decides, not the
// position: with "a_b c" and the list "_", " " the "_" is found.
FoundWord FindFirstOf(std::string_view text, std::span<const std::string> words);

// SingerClass of a piece of a file name or folder name: 對 6, 男 1, 女 2, 團 3, 外 4, tested in
// that order so that the first keyword found decides ("男女對唱" is 6); 5 when none occurs.
int SingerClassOfKeywords(std::string_view piece);
// SongClass of a piece: 國 1, 台 or 臺 2, 粵 or 廣東 3, 英 4, 日 6, 客 7, 越 8, 兒 or 童 9, tested
// in that order; 5 when none occurs.
int SongClassOfKeywords(std::string_view piece);

}  // namespace songdisk
