// Keeping the song lists in step when one song changes: each operation recomputes the lines
// that depend on the changed field, puts them into the lists in memory and writes them in
// place. A row equal to the length of a list appends to it in memory.
#pragma once

#include <cstddef>

namespace songdisk {

struct ListContext;
class Prompts;

// The song's slist line, in slist.txt and then 3Slist.txt. True when both were written.
[[nodiscard]] bool UpdateSlistLine(ListContext& ctx, Prompts& prompts, std::size_t row);
// The song's line of list Mx and its companion file: 1 singer code (M1, 3M1), 2 language
// (M2, then 3M2), 3 word-count group (M3, then 3M2), 4 song number (M4, 3M4), 5 phonetic
// code (M5 and 3M5, or 3M51 under phonetic method 0). The second file is written only after
// the first; false when a write failed or x is not 1..5.
[[nodiscard]] bool UpdateAndSaveMX(ListContext& ctx, Prompts& prompts, int x, std::size_t row);
// The song's line of M5x.txt for mark x (1 new, 2 popular, 3 favourite, 4 oldies, 5 classic).
// The caller then updates the song's 3M3.txt record.
[[nodiscard]] bool UpdateAndSaveM5X(ListContext& ctx, Prompts& prompts, int x, std::size_t row);
// The song's 7-byte record of 3M3.txt, from the mark lists. False when 3M3.txt is missing.
[[nodiscard]] bool Update3M3Record(const ListContext& ctx, std::size_t row);
// Adds the song to the autolist or takes it out, by its selection mark. The autolist is kept
// in locale order of the song numbers; autolist.txt goes away when it empties.
// False when a write failed.
[[nodiscard]] bool UpdateAutolist(ListContext& ctx, std::size_t row);

// What the grid does after it stored one of the marks with UpdateInAllSong: the mark list
// line and the 3M3.txt record, or the autolist. Other columns are left alone.
// False when a write failed.
[[nodiscard]] bool UpdateMarkLists(ListContext& ctx, Prompts& prompts, std::size_t row, int column);

}  // namespace songdisk
