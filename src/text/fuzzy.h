// The edit distance of two names, which the similar-name search of new songs is built on.
#pragma once

#include <cstddef>
#include <string_view>

namespace songdisk {

// Only this many leading bytes of each text take part in the edit distance.
inline constexpr std::size_t kEditDistanceMaxBytes = 255;

// The least number of single-byte insertions, deletions and substitutions that turn a into b,
// over the first 255 bytes of each.
int EditDistance(std::string_view a, std::string_view b);

// The edit distance of a and b when it is at most limit; otherwise some value above limit.
// Every row of the distance table holds a value no greater than the final one, so the work stops
// at the first row whose least value is above limit.
int BoundedEditDistance(std::string_view a, std::string_view b, int limit);

}  // namespace songdisk
