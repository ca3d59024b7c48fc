// The songs whose names are nearly that of a new song.
#pragma once

#include <string_view>

namespace songdisk {

class Prompts;
class SongTable;

// Lists, in catalogue order, every song whose name is within edit distance 2 of name (ASCII
// letter case ignored) in one information message, and returns true; shows nothing and returns
// false when there is none.
[[nodiscard]] bool FuzzyFindSongs(const SongTable& songs, std::string_view name, Prompts& prompts);

}  // namespace songdisk
