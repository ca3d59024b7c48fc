/*
 * Carries out the grid's edits of the song catalogue: toggling marks, editing text cells and
 * picking from choice lists. Each edit is checked and then written through UpdateInAllSong and its
 * companions; the buttons for the select column are here too. The last singer or song class chosen
 * is kept in the Library with the time it was chosen. It comes first in the next choice list until
 * kLastClassSeconds pass, and any other choice forgets it.
 */
#include "ui/core/grid_edit.h"

#include <algorithm>
#include <chrono>

#include "catalogue/all_song.h"
#include "catalogue/library.h"
#include "catalogue/scramble.h"
#include "intake/add_form.h"
#include "intake/library_disk.h"
#include "lists/catalogue_cells.h"
#include "lists/list_updates.h"
#include "lists/list_writers.h"
#include "lists/singer_updates.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/phonetic.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {

// These three tests decide which edit function takes a column; each function returns at once for a
// column outside its set.
bool IsToggleColumn(int column) {
    return column == NewMark || (column >= PopularMark && column <= ClassicMark) ||
           column == SelectMark || column == DeleteMark;
}
bool IsTextColumn(int column) {
    return column == SongName || column == PingYing || column == NameWords || column == SingerName;
}
bool IsChoiceColumn(int column) {
    return column == SingerPriority || column == SingerClass || column == SongClass ||
           column == Volume || column == Channel;
}

namespace {

int IntCell(const Library& lib, std::size_t row, int column) {
    long long v = 0;
    // A cell that does not parse as an integer counts as 0.
    return ParseInteger(lib.allSong.Cell(row, column), v) ? static_cast<int>(v) : 0;
}

void ShowSameSong(Prompts& prompts) {
    prompts.ShowError(T(Txt::SameSongExists));
}

// Forgets the last-chosen classes once their time is up.
void ExpireLastClasses(Library& lib) {
    // When neither class is remembered the clock is not read.
    if (lib.lastSingerClass < 0 && lib.lastSongClass < 0) return;
    if (lib.clock().Now() - lib.lastClassChosenAt >= std::chrono::seconds(kLastClassSeconds)) {
        // Both are forgotten together; EditChoice only ever leaves one of them set.
        lib.lastSingerClass = -1;
        lib.lastSongClass = -1;
    }
}

}  // namespace

int ToggleMark(Library& lib, Prompts& prompts, std::string_view songNumber, int column) {
    if (!IsToggleColumn(column)) return -1;
    const int found = lib.allSong.FindRowByNumber(songNumber);
    // The delete mark is turned on and off in memory without UpdateInAllSong, so no file or mark
    // list changes; an unknown number gives -1.
    if (column == DeleteMark) {
        // Marked for deletion: memory only, consumed by the delete command.
        if (found < 0) return -1;
        const auto row = static_cast<std::size_t>(found);
        lib.allSong.SetCell(row, DeleteMark, lib.allSong.Cell(row, DeleteMark).empty() ? "*" : "");
        return found;
    }
    // A cell holding anything is turned off and an empty one on; an unknown number gets "*", and
    // UpdateInAllSong's row result decides the rest.
    const std::string value =
        (found >= 0 && !lib.allSong.Cell(static_cast<std::size_t>(found), column).empty()) ? ""
                                                                                           : "*";
    const int row = UpdateInAllSong(lib, prompts, songNumber, column, value);
    // The mark lists change only when UpdateInAllSong returns a row.
    if (row >= 0) UpdateMarkLists(lib, prompts, static_cast<std::size_t>(row), column);
    return row;
}

EditResult EditText(Library& lib, Prompts& prompts, std::string_view songNumber, int column,
                    std::string_view text) {
    if (!IsTextColumn(column)) return EditResult::Unchanged;
    const int found = lib.allSong.FindRowByNumber(songNumber);
    if (found < 0) {
        // The edit still counts as refused.
        UpdateInAllSong(lib, prompts, songNumber, column, text);  // reports the number
        return EditResult::Refused;
    }
    const auto row = static_cast<std::size_t>(found);
    // After trimming, an empty text leaves the cell as it is for every column except PingYing,
    // whose code may be emptied.
    std::string value = TrimBlanks(text);
    if (column == PingYing) {
        // The editor takes letters only, upper-cased, at most ten.
        std::string typed;
        // Each character is fed in as if typed: " ab-c1 " is trimmed to "ab-c1", the dash and the
        // digit are refused, and the field gets "ABC".
        for (char c : value)
            if (auto next = TypeIntoPhoneticField(typed, c)) typed = *next;
        value = typed;
    } else if (value.empty()) {
        return EditResult::Unchanged;
    }
    // The comparison is made after cleaning, so an edit that cleans to the current value is
    // Unchanged.
    if (value == lib.allSong.Cell(row, column)) return EditResult::Unchanged;
    const std::string& number = lib.allSong.Cell(row, SongNumber);
    const std::string& songClass = lib.allSong.Cell(row, SongClass);
    // FindSameSong is given the new name or singer with the row's other fields; any row found
    // refuses the edit before anything is written.
    if (column == SongName && lib.allSong.FindSameSong(value, lib.allSong.Cell(row, SingerName),
                                                       number, songClass) >= 0) {
        ShowSameSong(prompts);
        return EditResult::Refused;
    }
    if (column == SingerName &&
        lib.allSong.FindSameSong(lib.allSong.Cell(row, SongName), value, number, songClass) >= 0) {
        ShowSameSong(prompts);
        return EditResult::Refused;
    }
    UpdateInAllSong(lib, prompts, songNumber, column, value);
    // A new song name also renews the derived cells: the stroke count of its first character, the
    // stored word count (a 12-word name stores 11) and the phonetic code.
    if (column == SongName) {
        // The row's song class, 0 when it is not a number, is passed to SongNameCode.
        const int classCode = IntCell(lib, row, SongClass);
        SetAllSongCell(lib, prompts, row, Strokes, std::to_string(StrokeCount(value)));
        SetAllSongCell(lib, prompts, row, NameWords,
                       std::to_string(StoredWordCount(WordCount(value))));
        SetAllSongCell(lib, prompts, row, PingYing, SongNameCode(lib, value, classCode));
    }
    return EditResult::Applied;
}

std::vector<std::string> ChoiceItems(Library& lib, int column) {
    ExpireLastClasses(lib);
    std::vector<std::string> items;
    switch (column) {
        case SingerPriority:
            items.push_back("");
            for (char c = '1'; c <= '9'; ++c) items.push_back(std::string(1, c));
            break;
        case SingerClass:
            // A remembered singer class comes first and is not listed again; a last class of 4
            // gives the order 4, 1, 2, 3, 5, 6.
            if (lib.lastSingerClass >= 1) items.push_back(SingerClassName(lib.lastSingerClass));
            for (int c = 1; c <= 6; ++c)
                if (c != lib.lastSingerClass) items.push_back(SingerClassName(c));
            break;
        case SongClass:
            // Class 5 always comes last unless it is remembered: a last class of 3 gives 3, 1, 2,
            // 4, 6, 7, 8, 9, 5, and a last class of 5 gives 5, 1, 2, 3, 4, 6, 7, 8, 9.
            if (lib.lastSongClass >= 1) items.push_back(SongClassName(lib.lastSongClass));
            for (int c = 1; c <= 9; ++c)
                if (c != 5 && c != lib.lastSongClass) items.push_back(SongClassName(c));
            if (lib.lastSongClass != 5) items.push_back(SongClassName(5));
            break;
        case Volume:
            // Like the priority and channel lists, the volume list begins with an empty item.
            items.push_back("");
            for (int v = 1; v <= 15; ++v) items.push_back(std::to_string(v));
            break;
        case Channel:
            items = {"", T(Txt::ChannelLeft), T(Txt::ChannelRight)};
            break;
        default:
            break;
    }
    return items;
}

EditResult EditChoice(Library& lib, Prompts& prompts, std::string_view songNumber, int column,
                      std::string_view chosen) {
    if (!IsChoiceColumn(column)) return EditResult::Unchanged;
    // The chosen text must be one of the items the picker would show now; building the list also
    // forgets classes whose time is up.
    const std::vector<std::string> items = ChoiceItems(lib, column);
    const auto item = std::find(items.begin(), items.end(), chosen);
    if (item == items.end()) {
        prompts.ShowError(T(Txt::NotAChoice) + std::string(chosen));
        return EditResult::Refused;
    }
    const int found = lib.allSong.FindRowByNumber(songNumber);
    if (found < 0) {
        UpdateInAllSong(lib, prompts, songNumber, column, chosen);  // reports the number
        return EditResult::Refused;
    }
    const auto row = static_cast<std::size_t>(found);
    // The choice is compared with the cell as displayed, because items are the shown texts while
    // the cell may hold a code.
    if (std::string(chosen) == DisplayCell(lib.allSong[row], column)) return EditResult::Unchanged;

    std::string value;
    if (column == SingerClass || column == SongClass) {
        int code = 0;
        // The code comes from matching the chosen name against class names 1..6 or 1..9, and stays
        // 0 when none matches.
        for (int c = 1; c <= (column == SingerClass ? 6 : 9); ++c)
            if ((column == SingerClass ? SingerClassName(c) : SongClassName(c)) == chosen) code = c;
        value = std::to_string(code);
        // Choosing one class remembers it, forgets the other, and starts its time from now.
        lib.lastSingerClass = column == SingerClass ? code : -1;
        lib.lastSongClass = column == SongClass ? code : -1;
        lib.lastClassChosenAt = lib.clock().Now();
    } else {
        // Any other choice forgets both remembered classes.
        lib.lastSingerClass = -1;
        lib.lastSongClass = -1;
        if (column == SingerPriority) {
            value = std::string(chosen);
        } else {
            // Volume and channel pass on the item's index + 1.
            const auto index = item - items.begin();
            // The empty item gives 1 and volume "1" gives 2; for the channel, the right-channel
            // item, at index 2, gives 3.
            value = std::to_string(index + 1);
        }
    }
    // A new song class is checked for a same song using the class code, as EditText does for a
    // name or a singer.
    if (column == SongClass &&
        lib.allSong.FindSameSong(lib.allSong.Cell(row, SongName), lib.allSong.Cell(row, SingerName),
                                 lib.allSong.Cell(row, SongNumber), value) >= 0) {
        ShowSameSong(prompts);
        return EditResult::Refused;
    }
    if (column == SingerPriority) {
        // The priority goes through SetSingerPriority with the row's singer, not through
        // UpdateInAllSong.
        SetSingerPriority(lib, prompts, lib.allSong.Cell(row, SingerName), value);
    } else {
        UpdateInAllSong(lib, prompts, songNumber, column, value);
    }
    if (column == Volume || column == Channel) {
        // Both values are read back after the write, so the suffix reflects the new volume or
        // channel.
        SetMediaFileSuffix(lib, songNumber, DisplayCell(lib.allSong[row], Volume),
                           DisplayCell(lib.allSong[row], Channel));
    }
    return EditResult::Applied;
}

bool SaveCatalogueColumn(const Library& lib, int column) {
    // While writes are suspended nothing is written and the save counts as done.
    if (lib.catalogue.flags.writesSuspended) return true;
    // Every row's cell of the column is saved.
    std::vector<std::size_t> rows(lib.allSong.size());
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = r;
    // A missing catalogue file is first created empty; failing to create it returns false.
    if (!FileExists(lib.catalogue.Path()) && !WriteFileAtomic(lib.catalogue.Path(), ""))
        return false;
    return SaveCatalogueCells(lib, column, rows);
}

void ClearSelectButton(Library& lib, Prompts& prompts) {
    (void)prompts;
    // Every select mark is cleared and the column saved, then the autolist is emptied and its file
    // removed; prompts is not used.
    for (std::size_t r = 0; r < lib.allSong.size(); ++r) lib.allSong.SetCell(r, SelectMark, "");
    SaveCatalogueColumn(lib, SelectMark);
    lib.lists.autolist.clear();
    const auto autolist = lib.ListDirectory() / "autolist.txt";
    if (FileExists(autolist)) RemoveFile(autolist);
}

void AntiSelectButton(Library& lib, Prompts& prompts) {
    (void)prompts;
    lib.lists.autolist.clear();
    // Every select mark is inverted: a "*" cell is cleared and any other becomes "*", and the
    // autolist is rebuilt from the newly marked rows in row order.
    for (std::size_t r = 0; r < lib.allSong.size(); ++r) {
        if (lib.allSong.Cell(r, SelectMark) == "*") {
            lib.allSong.SetCell(r, SelectMark, "");
        } else {
            lib.allSong.SetCell(r, SelectMark, "*");
            lib.lists.autolist.push_back(lib.allSong.Cell(r, SongNumber));
        }
    }
    SaveCatalogueColumn(lib, SelectMark);
    const auto autolist = lib.ListDirectory() / "autolist.txt";
    // An empty autolist removes its file even while writes are suspended; a non-empty one leaves
    // the file as it was while they are.
    if (lib.lists.autolist.empty()) {
        if (FileExists(autolist)) RemoveFile(autolist);
        return;
    }
    if (lib.catalogue.flags.writesSuspended) return;
    std::string data;
    // Each song number goes on its own CR LF line, and a ";" line closes the list.
    for (const std::string& number : lib.lists.autolist) data += number + "\r\n";
    data += ";\r\n";
    WriteFileAtomic(autolist, data);
}

}  // namespace songdisk
