// What the song grid shows: the filtered, sorted list of catalogue rows. The widgets only
// display this; the filters and sort keys live here so every front end behaves alike.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/song_events.h"
#include "catalogue/song_table.h"

namespace songdisk {

class LocaleCollator;
class SongTable;

struct GridFilter {
    bool newOnly = false;
    std::string searchText;  // Big5; empty for none
    bool hideSpecialDeleted = false;
    int favourite = 0;  // 0 none, 1..4 流行 最愛 懷舊 經典
    bool selectedOnly = false;
    bool specialDeletedOnly = false;
    int songClass = 0;  // SongClass code, 0 for none
};

enum class SortKey { Name = 0, Singer = 1, Class = 2 };

// The grid's view of the catalogue, owned by the front end. It follows the changes of AllSong:
// new songs are shown at the end, and while songs are being added the filter controls do not
// refresh it (the front end rebuilds it when the adding ends).
struct GridView : SongTableObserver {
    std::vector<int> visibleRows;
    std::array<int, 3> sortState{};  // per SortKey: 0 catalogue order, 1 grouped, 2 ordered
    std::vector<int> groupSize;      // per catalogue row, valid after a key entered state 1
    bool refreshSuspended = false;
    // The class last chosen in the singer or song class editor comes first among the choices
    // for kLastClassSeconds; -1 for none.
    int lastSingerClass = -1;
    int lastSongClass = -1;
    std::chrono::steady_clock::time_point lastClassChosenAt{};

    void SongsAppended(std::size_t first, std::size_t count) override;
    void CatalogueReset() override;
    void BatchBegun(BatchKind kind) override;
    void BatchEnded(BatchKind kind) override;
};

// The last-chosen singer or song class expires 60 seconds after it was chosen.
inline constexpr int kLastClassSeconds = 60;

// Forgets the last-chosen classes once their time is up.
void ExpireLastClasses(GridView& view, std::chrono::steady_clock::time_point now);

// What the window does when songs start being added: unticks "只顯示特刪歌曲" and "只顯示新進歌曲"
// and returns the language and favourites choosers to "顯示所有類別" and "顯示所有收藏".
void ClearHidingFilters(GridFilter& filter);

// Rebuilds the visible rows from every catalogue row, in catalogue order, and resets the keys.
void ApplyFilter(GridView& view, const SongTable& songs, const GridFilter& filter);
// The rows from the song numbered first to the one numbered last; none when last lies before
// first or either is unknown.
void ShowNumberRange(GridView& view, const SongTable& songs, std::string_view firstNumber,
                     std::string_view lastNumber);
// Advances a sort key 0 -> 1 -> 2 -> 0 and sorts the visible rows by it. Nothing happens
// while no row is visible. Ties keep catalogue order.
void PressSortKey(GridView& view, const SongTable& songs, const LocaleCollator& collator,
                  SortKey key);
// Sorts the visible rows by a key in the given state (1 or 2; 0 is catalogue order).
void SortVisibleRows(GridView& view, const SongTable& songs, const LocaleCollator& collator,
                     SortKey key, int state);

// The display form of a grid cell: class names for class codes, volume 1..15, 左/右.
std::string DisplayCell(SongRowView row, int column);

// The display form of one cell's stored text in a column, as DisplayCell gives it for a row.
std::string DisplayCellText(std::string_view cell, int column);

// The header of a grid column 0..18 (Big5).
const std::string& GridHeader(int column);
// The column of a header text or of a column number "0".."18"; -1 for neither.
int GridColumnOf(std::string_view headerOrNumber);

// Items of the two filter choosers, and what they select.
int SongClassOfShowOnlyItem(int item);

}  // namespace songdisk
