/*
 * Carries out the edits made in the song grid: toggling mark columns, typing into text columns,
 * picking from choice lists, and clearing or inverting the selection. Each edit finds the song's
 * row by number in AllSong, checks the value, writes it through the store's update functions and
 * turns the result into an Outcome. The GridView keeps the last chosen singer or song class and
 * when it was chosen. ChoiceItems offers that class first until ExpireLastClasses drops it, and
 * EditChoice sets or clears it.
 */
#include "app/core/grid_commands.h"

#include <algorithm>
#include <chrono>

#include "app/core/library.h"
#include "catalogue/scramble.h"
#include "intake/add_form.h"
#include "intake/library_disk.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "store/media_journal.h"
#include "store/song_operations.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/phonetic.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {

// Toggle columns hold "*" or nothing. The range test treats every column from PopularMark through
// ClassicMark as a toggle.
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

// Reads a cell as an integer, giving 0 when its text does not parse.
int IntCell(const Library& lib, std::size_t row, int column) {
    long long v = 0;
    return ParseInteger(lib.allSong().Cell(row, column), v) ? static_cast<int>(v) : 0;
}

Outcome SameSong(Library& lib) {
    // The text also follows a file name in the batch's report, hence its leading blank.
    const std::string message = TrimBlanks(T(Txt::SameSongExists));
    lib.prompts().ShowError(message);
    return Outcome::Refused(message);
}

Outcome Written(bool ok) {
    return ok ? Outcome::Done() : Outcome::Failed();
}

}  // namespace

// An empty cell becomes "*" and a filled one becomes empty. The delete mark is flipped in memory
// through SetDeleteMark. Every other mark is written to the record and then to the mark lists, and
// Failed means one of those writes failed.
Outcome ToggleMark(Library& lib, std::string_view songNumber, int column) {
    if (!IsToggleColumn(column)) return Outcome::Unchanged();
    const int found = lib.allSong().FindRowByNumber(songNumber);
    if (column == DeleteMark) {
        // Marked for deletion: memory only, consumed by the delete command.
        if (found < 0) return Outcome::Refused();
        const auto row = static_cast<std::size_t>(found);
        SetDeleteMark(lib.store(), row, lib.allSong().Cell(row, DeleteMark).empty());
        return Outcome::Done();
    }
    // A number not in the table falls to "*" here; the lookup is left to UpdateInAllSong, whose
    // negative row returns Refused.
    const std::string value =
        (found >= 0 && !lib.allSong().Cell(static_cast<std::size_t>(found), column).empty()) ? ""
                                                                                             : "*";
    const CellUpdate update = UpdateInAllSong(lib.store(), songNumber, column, value);
    if (update.row < 0) return Outcome::Refused();
    if (!update.written) return Outcome::Failed();
    return Written(UpdateMarkLists(lib.store(), static_cast<std::size_t>(update.row), column));
}

// The checks run in this order: column, song found, control characters, then shaping for each
// column. An empty text is ignored for every column but PingYing, where the filtered code may end
// up empty and still be written.
Outcome EditText(Library& lib, std::string_view songNumber, int column, std::string_view text) {
    if (!IsTextColumn(column)) return Outcome::Unchanged();
    const SongTable& songs = lib.allSong();
    const int found = songs.FindRowByNumber(songNumber);
    if (found < 0) {
        (void)UpdateInAllSong(lib.store(), songNumber, column, text);  // reports the number
        return Outcome::Refused();
    }
    const auto row = static_cast<std::size_t>(found);
    if (HasControlCharacter(text)) {
        const std::string message = T(Txt::ControlCharacterInText) + ShownText(text);
        lib.prompts().ShowError(message);
        return Outcome::Refused(message);
    }
    std::string value = TrimBlanks(text);
    if (column == PingYing) {
        // The editor takes letters only, upper-cased, at most ten.
        std::string typed;
        // Each character is offered to TypeIntoPhoneticField; one it refuses is dropped and the
        // rest accumulate into the code.
        for (char c : value)
            if (auto next = TypeIntoPhoneticField(typed, c)) typed = *next;
        value = typed;
    } else if (value.empty()) {
        return Outcome::Unchanged();
    } else if (long long words = 0;
               column == NameWords && (!ParseInteger(value, words) || words < 1 || words > 11)) {
        // The record keeps the count as digits; anything else would break its fields.
        const std::string message = T(Txt::WordCountOutOfRange) + value;
        lib.prompts().ShowError(message);
        return Outcome::Refused(message);
    }
    // The length is taken before StoredField so that a cut can be noticed: a name longer than its
    // field is shortened, the kept part is shown as a warning, and the edit still goes ahead.
    const std::size_t given = value.size();
    value = StoredField(column, value);  // what the record can hold of it
    // A text the field cannot hold whole is cut: the operator is told what is kept.
    if (value.size() < given) lib.prompts().ShowWarning(T(Txt::TextCutPrefix) + value);
    // Compared after trimming and cutting, so retyping the same text writes nothing.
    if (value == songs.Cell(row, column)) return Outcome::Unchanged();
    const std::string number(songs.Cell(row, SongNumber));
    const std::string songClass(songs.Cell(row, SongClass));
    // A new song name or singer name is checked against the other songs with FindSameSong before
    // anything is written; a match shows the error and returns Refused.
    if (column == SongName &&
        songs.FindSameSong(value, songs.Cell(row, SingerName), number, songClass) >= 0)
        return SameSong(lib);
    if (column == SingerName &&
        songs.FindSameSong(songs.Cell(row, SongName), value, number, songClass) >= 0)
        return SameSong(lib);
    // A new name brings its strokes, word count and phonetic code in the same record write.
    std::vector<CellValue> following;
    if (column == SongName) {
        // The phonetic code depends on the song class, read as a number (0 when the cell does not
        // parse).
        const int classCode = IntCell(lib, row, SongClass);
        following = {{Strokes, std::to_string(StrokeCount(value))},
                     {NameWords, std::to_string(StoredWordCount(WordCount(value)))},
                     {PingYing, SongNameCode(lib.intakeContext(), value, classCode)}};
    }
    return Written(UpdateInAllSong(lib.store(), songNumber, column, value, following).written);
}

// Song class 5 always goes last unless it was the last one chosen. With last song class 3 the
// order is 3,1,2,4,6,7,8,9,5; with 5 it is 5,1,2,3,4,6,7,8,9. Priority and volume lists start with
// an empty item.
std::vector<std::string> ChoiceItems(const Library& lib, GridView& grid, int column) {
    // ExpireLastClasses runs against the clock's current time before the lists are built, so which
    // item leads depends on when the last class was chosen.
    ExpireLastClasses(grid, lib.clock().Now());
    std::vector<std::string> items;
    switch (column) {
        case SingerPriority:
            items.push_back("");
            for (char c = '1'; c <= '9'; ++c) items.push_back(std::string(1, c));
            break;
        case SingerClass:
            if (grid.lastSingerClass >= 1) items.push_back(SingerClassName(grid.lastSingerClass));
            for (int c = 1; c <= 6; ++c)
                if (c != grid.lastSingerClass) items.push_back(SingerClassName(c));
            break;
        case SongClass:
            if (grid.lastSongClass >= 1) items.push_back(SongClassName(grid.lastSongClass));
            for (int c = 1; c <= 9; ++c)
                if (c != 5 && c != grid.lastSongClass) items.push_back(SongClassName(c));
            if (grid.lastSongClass != 5) items.push_back(SongClassName(5));
            break;
        case Volume:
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

Outcome EditChoice(Library& lib, GridView& grid, std::string_view songNumber, int column,
                   std::string_view chosen) {
    if (!IsChoiceColumn(column)) return Outcome::Unchanged();
    // Only an entry of the current ChoiceItems is accepted, so the caller must pass the caption
    // exactly as listed.
    const std::vector<std::string> items = ChoiceItems(lib, grid, column);
    const auto item = std::find(items.begin(), items.end(), chosen);
    if (item == items.end()) {
        const std::string message = T(Txt::NotAChoice) + ShownText(chosen);
        lib.prompts().ShowError(message);
        return Outcome::Refused(message);
    }
    const SongTable& songs = lib.allSong();
    const int found = songs.FindRowByNumber(songNumber);
    if (found < 0) {
        (void)UpdateInAllSong(lib.store(), songNumber, column, chosen);  // reports the number
        return Outcome::Refused();
    }
    const auto row = static_cast<std::size_t>(found);
    // Compared with the displayed cell rather than the stored code, so picking what is already
    // shown changes nothing and keeps the remembered class.
    if (std::string(chosen) == DisplayCell(songs[row], column)) return Outcome::Unchanged();

    std::string value;
    if (column == SingerClass || column == SongClass) {
        // Captions map back to codes by search; since the chosen text was found among these same
        // captions, a code always matches.
        int code = 0;
        for (int c = 1; c <= (column == SingerClass ? 6 : 9); ++c)
            if ((column == SingerClass ? SingerClassName(c) : SongClassName(c)) == chosen) code = c;
        value = std::to_string(code);
        // Choosing a singer class forgets the last song class and the other way round; the other
        // columns below forget both.
        grid.lastSingerClass = column == SingerClass ? code : -1;
        grid.lastSongClass = column == SongClass ? code : -1;
        grid.lastClassChosenAt = lib.clock().Now();
    } else {
        grid.lastSingerClass = -1;
        grid.lastSongClass = -1;
        if (column == SingerPriority) {
            value = std::string(chosen);
        } else {
            // Volume and channel pass on the item's index + 1.
            const auto index = item - items.begin();
            value = std::to_string(index + 1);
        }
    }
    // A class change could make the song a duplicate of another with the same name and singer, so
    // the check uses the new code.
    if (column == SongClass &&
        songs.FindSameSong(songs.Cell(row, SongName), songs.Cell(row, SingerName),
                           songs.Cell(row, SongNumber), value) >= 0)
        return SameSong(lib);
    // Priority goes through SetSingerPriority with the row's singer name, not through this
    // record's cell update.
    if (column == SingerPriority)
        return Written(SetSingerPriority(lib.store(), songs.Cell(row, SingerName), value));
    if (column != Volume && column != Channel)
        return Written(UpdateInAllSong(lib.store(), songNumber, column, value).written);
    // The media file's name tells the volume and channel: it follows the record once that is
    // safely written, and the next start finishes the rename of a program stopped in between.
    if (!BeginMediaChange(lib.store(), MediaChange::Rename, songNumber)) return Outcome::Failed();
    const bool ok = UpdateInAllSong(lib.store(), songNumber, column, value).written;
    if (ok)
        SetMediaFileSuffix(lib.Root(), songNumber, DisplayCell(songs[row], Volume),
                           DisplayCell(songs[row], Channel));
    // EndMediaChange runs whether or not the record write succeeded; the rename itself happens
    // only after a successful write.
    EndMediaChange(lib.store());
    return Written(ok);
}

Outcome ClearSelection(Library& lib) {
    // An all-false vector the size of the table clears every select mark in one write.
    return Written(SetAllSelectMarks(lib.store(), std::vector<bool>(lib.allSong().size(), false)));
}

Outcome InvertSelection(Library& lib) {
    // A row ends up selected when its cell is anything but "*", so empty cells become selected and
    // marked ones cleared.
    std::vector<bool> selected(lib.allSong().size());
    for (std::size_t r = 0; r < selected.size(); ++r)
        selected[r] = lib.allSong().Cell(r, SelectMark) != "*";
    return Written(SetAllSelectMarks(lib.store(), selected));
}

}  // namespace songdisk
