// Filling and changing AllSong. Every change to a song goes through these operations: they check
// that the store may write (open for writing, the catalogue still the file it loaded), write the
// song's catalogue record, store the cells, pass the change on to the list files, and only then
// tell the store's observers. A write that fails changes nothing in memory and tells no one.
// Nothing else writes AllSong or the lists.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/record.h"
#include "intake/library_disk.h"

namespace songdisk {

class Store;

// Fills AllSong and the lists from the catalogue file, with the observers told once at the end
// (CatalogueReset). False when the file does not exist, or when a line has no song number (every
// later row would then fall out of step with its line); the reason has been shown.
[[nodiscard]] bool LoadAllSong(Store& store);
// Empties AllSong and the lists (observers hear CatalogueReset).
void ClearAllSong(Store& store);
// The start-up rebuild of the lists: empties them, fills AllSong from the catalogue with writes
// suspended (every song feeding the lists), saves every list file whole, then resumes writes and
// writes 3M3.txt. False, with the files untouched, when the catalogue cannot be loaded.
[[nodiscard]] bool RebuildLists(Store& store);

// Appends a song: its catalogue record, then its row and its list lines, and counts its singer
// in the singer picker. False, with nothing added, when the record could not be written
// (reported).
[[nodiscard]] bool AddSong(Store& store, SongRecord fields);

// A cell to store: its column and the value.
struct CellValue {
    int column;
    std::string value;
};

struct CellUpdate {
    int row = -1;          // the song's row; -1 for an unknown number (reported)
    bool written = false;  // the record and the list lines it touches were written
};
// Stores one cell of the song with this number and passes the change on, the singer lists
// included. Volume and channel take the choice's number (1 for the empty item). The cells that
// follow from it (a new name's strokes, word count and phonetic code) are stored with it, so
// that the record is written once with all of them.
[[nodiscard]] CellUpdate UpdateInAllSong(Store& store, std::string_view songNumber, int column,
                                         std::string_view value,
                                         const std::vector<CellValue>& following = {});
// Stores one cell of a known row; the singer lists are not touched. False when a write failed.
[[nodiscard]] bool SetAllSongCell(Store& store, std::size_t row, int column,
                                  std::string_view value);

// Stores several cells of a known row and writes its record once; the slist line follows a
// change of the name. False when a write failed (reported when it was the record's: memory is
// then as it was).
[[nodiscard]] bool SetAllSongCells(Store& store, std::size_t row,
                                   const std::vector<CellValue>& cells);

// Takes the song of `row` out: the last song takes its place under its number (that record is
// written first), then the catalogue loses its last line; memory, every list file, the autolist
// and the singer lists follow, and the observers hear the row's cells change and the last row
// go. False when the catalogue could not be written (reported): memory and the lists are then
// as they were, the catalogue as it was or with the record of `row` rewritten.
[[nodiscard]] bool RemoveSongMovingLast(Store& store, std::size_t row);

// The mark for deletion ("*" or empty): memory only, taken by the delete commands.
void SetDeleteMark(Store& store, std::size_t row, bool marked);
// The mark lines (M51..M55 and 3M3.txt) or the autolist of a song whose mark column changed.
// False when a write failed.
[[nodiscard]] bool UpdateMarkLists(Store& store, std::size_t row, int column);
// Gives the priority to every song of the singer and to the duets it leads, saves the
// priority column of the catalogue, and moves the singer's entry to its place for the new
// priority. False when the catalogue could not be written.
[[nodiscard]] bool SetSingerPriority(Store& store, std::string_view singer,
                                     std::string_view priority);
// Sets the selection mark of every song ("*" where `selected` holds true): the catalogue's
// column in one write, then memory and the autolist (in catalogue order), which is deleted
// when nothing is selected. False when a write failed (reported); when the catalogue could not
// be written nothing has changed.
[[nodiscard]] bool SetAllSelectMarks(Store& store, const std::vector<bool>& selected);

// Stores one column of many songs, the way the bulk commands change a whole column: the
// catalogue first, in one write of the column (the file as it was becomes the ".bak" copy);
// then memory, the observers told once with CatalogueReset when a cell changed, since a grid
// rebuilds its rows once more cheaply than it follows thousands of cells. False when the
// catalogue could not be written (reported): the file and memory are then as they were.
[[nodiscard]] bool StoreColumn(Store& store, int column,
                               const std::vector<std::pair<std::size_t, std::string>>& cells);

// Numbers the song after the last one, copies its media file into the library under that
// number (with the default volume in its name) and adds it. Nothing is added and no partial
// file is left unless the result is Copied. Shows no message.
[[nodiscard]] CopyResult StoreSong(Store& store, SongRecord record,
                                   const std::filesystem::path& source);

// Stores a mark column of many songs (StoreColumn), then its mark list (M51..M55.txt) and
// 3M3.txt, which the jukebox reads the marks from. False when a write failed (reported).
[[nodiscard]] bool StoreMarkColumn(Store& store, int column,
                                   const std::vector<std::pair<std::size_t, std::string>>& cells);
// Stores the cleared priorities (StoreColumn), forgets every singer's priority and saves the
// singer lists in their new order. False when a write failed (reported).
[[nodiscard]] bool ClearAllSingerPriorities(
    Store& store, const std::vector<std::pair<std::size_t, std::string>>& cells);
// The phonetic list files rebuilt from AllSong under the phonetic method in effect (after a
// change of the method or of the phonetic codes). False when a write failed (reported).
[[nodiscard]] bool RebuildPhoneticListFile(Store& store);

}  // namespace songdisk
