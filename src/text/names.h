// Cutting singer fields into singers and finding names inside texts, Big5-aware.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

// The singers of a singer field: the field cut at every ASCII space and every full-width space,
// each counted only where a character starts (a trail byte is never a blank). Neighbouring
// blanks, and a blank at either end, give empty parts, which callers skip; "a  b" gives "a",
// "" and "b". An empty field gives no parts. Letter case is kept: callers lower-case first.
std::vector<std::string> SplitSingers(std::string_view field);

// 0-based position of the first occurrence of part in text that begins where a character
// begins (never on the trail byte of a double-byte character), searching from byte `from`,
// which must itself be a character start; npos if none, or if part is empty.
std::size_t FindOnCharBoundary(std::string_view text, std::string_view part, std::size_t from = 0);

}  // namespace songdisk
