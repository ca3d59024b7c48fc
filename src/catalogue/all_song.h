// Filling and changing AllSong: every change to a song goes through these operations, which
// write the song's catalogue record and pass the change on to the list files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "catalogue/record.h"

namespace songdisk {

class Library;
class Prompts;

// Fills AllSong from the catalogue file. False when the file does not exist, or when a line
// has no song number (every later row would then fall out of step with its line).
bool LoadAllSong(Library& lib, Prompts& prompts);
// Appends a song: its row, its catalogue record and its list lines.
void AddSong(Library& lib, Prompts& prompts, SongRecord fields);
// Stores one cell of the song with this number and passes the change on. Returns the row,
// or -1 for an unknown number.
int UpdateInAllSong(Library& lib, Prompts& prompts, std::string_view songNumber, int column,
                    std::string_view value);
// Stores one cell of a known row; the singer lists are not touched.
void SetAllSongCell(Library& lib, Prompts& prompts, std::size_t row, int column,
                    std::string_view value);

// The song number after `last` ("00101" for an empty text); empty when numbering is exhausted.
std::string NextSongNumber(std::string_view last);
// n in decimal with "0"s in front to width w, then cut to its first w characters.
std::string ZeroPad(long long n, std::size_t w);

}  // namespace songdisk
