// Similar-name search: the edit distance of two names and the songs whose names are nearly that
// of a new song.
#pragma once

#include <cstddef>
#include <string_view>

namespace songdisk {

class Prompts;
class SongTable;

// Only this many leading bytes of each text take part in the edit distance.
inline constexpr std::size_t kEditDistanceMaxBytes = 255;

// The least number of single-byte insertions, deletions and substitutions that turn a into b,
// over the first 255 bytes of each.
int EditDistance(std::string_view a, std::string_view b);

// Lists, in catalogue order, every song whose name is within edit distance 2 of name (ASCII
// letter case ignored) in one information message, and returns true; shows nothing and returns
// false when there is none.
bool FuzzyFindSongs(const SongTable& songs, std::string_view name, Prompts& prompts);

}  // namespace songdisk
