// Counting songs under their singer entries, and keeping the singer files and the singer codes
// of M1.txt in step when a song changes singer, song class, singer class or priority.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace songdisk {

class Library;
class Prompts;

// Counts a song under its singer entry, creating the entry in its place in the singer order
// when it is new. Songs of classes 6..9 count under the pseudo-singer named by their class.
void AddSongToSingerLists(Library& lib, Prompts& prompts, std::string_view singer, int singerClass,
                          int songClass, std::string_view priority);
// Uncounts a song from its singer entry. An entry that keeps songs takes its group and class
// from its first song; an entry that empties goes away and the entry holding the highest code
// takes over its code, so that the codes stay 2001 .. 2000 + the number of entries.
void RemoveSongFromSingerLists(Library& lib, Prompts& prompts, std::string_view singer,
                               int songClass);
// Gives the priority to every song of the singer and to the duets it leads, saves the
// priority column of the catalogue, and moves the singer's entry to its place for the new
// priority.
void SetSingerPriority(Library& lib, Prompts& prompts, std::string_view singer,
                       std::string_view priority);

// The two singers of a duet field: split at the first full-width blank, else at the first
// "&", "+" or ASCII blank, in that order of preference; both parts trimmed. A field with none
// of them gives the whole field and an empty second part.
std::pair<std::string, std::string> SplitDuet(std::string_view singerField);

}  // namespace songdisk
