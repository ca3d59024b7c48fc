// Building the lists: one song at a time as songs are added, and every file whole at the end
// of the start-up rebuild.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

struct ListContext;
struct ListState;
class Prompts;

// Adds the song of `row` (the last row) to every song list, in memory and before the
// terminator of each file, and counts it under its singer (the singer picker is the caller's).
void AddSongToLists(ListContext& ctx, Prompts& prompts, std::size_t row);

// Fills the empty lists from every row of the song table: in memory only while the
// catalogue's writes are suspended (the loads, which use a second thread for it), else file
// by file as one-song adds do.
void AddAllSongsToLists(ListContext& ctx, Prompts& prompts);

// Writes every list file whole from memory, 3M3.txt included, when the list directory exists.
// Writes even while the catalogue's writes are suspended: this is how the start-up rebuild,
// which fills the lists with writes suspended, puts them on disk. False when a file failed;
// nothing is shown (a failed 3M3.txt is noted in the flags as well).
[[nodiscard]] bool SaveAllLists(const ListContext& ctx, Prompts& prompts);

// One list file as the start-up rebuild writes it: its name in the list directory and its bytes.
struct ListImage {
    std::string name;
    std::string bytes;
};
// The files SaveAllLists writes, with their bytes, in the order it writes them, then 3M3.txt as
// its rewrite writes it. The empty files kept for the phonetic method not in use are left out.
std::vector<ListImage> AllListImages(const ListContext& ctx);

// Recomputes the phonetic list from the PingYing column of every song by the current phonetic
// method, and saves it whole to that method's files; the other method's files stay as they are.
[[nodiscard]] bool RebuildPhoneticList(ListContext& ctx);
// Saves the phonetic list whole to the files of the current phonetic method.
[[nodiscard]] bool SavePhoneticList(const ListContext& ctx);

// True when no song is selected (start-up then deletes autolist.txt).
[[nodiscard]] bool AutolistEmpty(const ListState& lists);

}  // namespace songdisk
