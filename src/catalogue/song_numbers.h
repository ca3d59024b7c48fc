// Song numbers: five digits DDDFF, DDD the media directory and FF the place in it (01-80).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace songdisk {

// The song number after `last` ("00101" for an empty text); empty when numbering is exhausted
// or `last` is not a five-digit number.
std::string NextSongNumber(std::string_view last);
// Five digits, the form of every song number.
[[nodiscard]] bool IsSongNumber(std::string_view text);
// n in decimal with "0"s in front to width w, then cut to its first w characters.
std::string ZeroPad(long long n, std::size_t w);

}  // namespace songdisk
