// Counting songs under their singer entries, and keeping the singer files and the singer codes
// of M1.txt in step when a song changes singer, song class, singer class or priority.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace songdisk {

struct ListContext;
class Prompts;

// Counts a song under its singer entry, creating the entry in its place in the singer order
// when it is new. Songs of classes 6..9 count under the pseudo-singer named by their class.
void AddSongToSingerLists(ListContext& ctx, Prompts& prompts, std::string_view singer,
                          int singerClass, int songClass, std::string_view priority);
// Uncounts a song from its singer entry. An entry that keeps songs takes its group and class
// from its first song; an entry that empties goes away and the entry holding the highest code
// takes over its code, so that the codes stay 2001 .. 2000 + the number of entries.
void RemoveSongFromSingerLists(ListContext& ctx, Prompts& prompts, std::string_view singer,
                               int songClass);
// The rows whose priority follows the singer's: every song of the singer's entry and the duets
// the singer leads. Nothing when no song has this singer.
std::optional<std::vector<std::size_t>> SingerPriorityRows(const ListContext& ctx,
                                                           std::string_view singer);
// Moves the singer's entry to its place for the new priority (the songs already hold it).
// False when a write failed.
[[nodiscard]] bool MoveSingerForPriority(ListContext& ctx, Prompts& prompts,
                                         std::string_view singer, std::string_view priority);

// The two singers of a duet field: split at the first full-width blank, else at the first
// "&", "+" or ASCII blank, in that order of preference; both parts trimmed. A field with none
// of them gives the whole field and an empty second part.
std::pair<std::string, std::string> SplitDuet(std::string_view singerField);

}  // namespace songdisk
