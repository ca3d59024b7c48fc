#include "catalogue/all_song.h"

#include "catalogue/library.h"
#include "catalogue/scramble.h"
#include "lists/list_ops.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/lines.h"
#include "text/texts.h"

namespace songdisk {

bool LoadAllSong(Library& lib, Prompts& prompts) {
    auto data = ReadFile(lib.catalogue.Path());
    if (!data) return false;
    std::vector<std::string> lines = SplitLines(*data);
    data.reset();
    // A line without a song number would not become a row, and every row after it would
    // then stand for the wrong line of the catalogue and of the list files.
    for (std::size_t n = 0; n < lines.size(); ++n) {
        UnscrambleInPlace(n, lines[n].data(), lines[n].size());
        if (lines[n].empty()) continue;
        if (TrimBlanks(std::string_view(lines[n]).substr(0, kFieldWidth[SongNumber])).empty()) {
            prompts.ShowError(T(Txt::LineNumberPrefix) + std::to_string(n + 1) +
                              T(Txt::BlankSongNumber));
            return false;
        }
    }
    lib.allSong.Clear();
    lib.allSong.Reserve(lines.size());
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        AddSong(lib, prompts, SplitRecord(line));
    }
    return true;
}

void AddSong(Library& lib, Prompts& prompts, SongRecord fields) {
    SongRow row;
    std::move(fields.begin(), fields.end(), row.begin());
    row[SingerWords] = std::to_string(WordCount(row[SingerName]));
    row[SingerStrokes] = std::to_string(StrokeCount(row[SingerName]));
    lib.allSong.Append(std::move(row));
    const std::size_t r = lib.allSong.size() - 1;
    lib.grid.visibleRows.push_back(static_cast<int>(r));
    // While the catalogue is being read nothing is written, so the record is not built then.
    if (!lib.catalogue.flags.writesSuspended) lib.catalogue.AppendRecord(r, lib.allSong.Record(r));
    AddSongToLists(lib, prompts, r);
}

namespace {

int CellInt(const Library& lib, std::size_t row, int column) {
    long long v = 0;
    return ParseInteger(lib.allSong.Cell(row, column), v) ? static_cast<int>(v) : 0;
}

// The stored form of a volume or channel choice number.
std::string ChoiceToStored(int column, std::string_view value) {
    long long v = 0;
    if (!ParseInteger(value, v) || v == 0 || v == 1) return " ";
    if (column == Volume) {
        const std::string code = VolumeCode(v - 1);
        return code.empty() ? " " : code;
    }
    return std::to_string(v - 2);
}

// Stores a cell, rewrites the song's record and the song-list lines that depend on the cell.
void StoreCell(Library& lib, Prompts& prompts, std::size_t row, int column, std::string value) {
    lib.allSong.SetCell(row, column, std::move(value));
    lib.catalogue.WriteRecord(prompts, row, lib.allSong.Record(row));
    // The slist line also shows the class name for classes 6..9, so a class change rewrites
    // it too; otherwise the jukebox would show the old text until the next start.
    if (column == SongName || column == SingerName || column == SongClass)
        UpdateSlistLine(lib, prompts, row);
    if (column == SongClass) UpdateAndSaveMX(lib, prompts, 2, row);
    if (column == NameWords) UpdateAndSaveMX(lib, prompts, 3, row);
    if (column == PingYing) UpdateAndSaveMX(lib, prompts, 5, row);
}

}  // namespace

int UpdateInAllSong(Library& lib, Prompts& prompts, std::string_view songNumber, int column,
                    std::string_view value) {
    const int found = lib.allSong.FindRowByNumber(songNumber);
    if (found < 0) {
        prompts.ShowError(T(Txt::UpdateInAllSongBadIndex) + std::string(songNumber));
        return -1;
    }
    const auto row = static_cast<std::size_t>(found);
    const std::string old = lib.allSong.Cell(row, column);
    std::string stored(value);
    if (column == Volume || column == Channel) stored = ChoiceToStored(column, value);
    StoreCell(lib, prompts, row, column, stored);

    const std::string& singer = lib.allSong.Cell(row, SingerName);
    const std::string& priority = lib.allSong.Cell(row, SingerPriority);
    const int singerClass = CellInt(lib, row, SingerClass);
    const int songClass = CellInt(lib, row, SongClass);
    long long oldInt = 0;
    const int oldClass = ParseInteger(old, oldInt) ? static_cast<int>(oldInt) : 0;
    switch (column) {
        case SingerName:
        case SongClass:
        case SingerClass: {
            // The song leaves the singer entry it was counted under and is counted again. Its
            // M1 line follows, since even a singer class change can move a singer's only song
            // to a new entry with a new code.
            const std::string& oldSinger = column == SingerName ? old : singer;
            const int oldSongClass = column == SongClass ? oldClass : songClass;
            RemoveSongFromSingerLists(lib, prompts, oldSinger, oldSongClass);
            AddSongToSingerLists(lib, prompts, singer, singerClass, songClass, priority);
            UpdateAndSaveMX(lib, prompts, 1, row);
            break;
        }
        case SingerPriority:
            SetSingerPriority(lib, prompts, singer, stored);
            break;
        default:
            break;
    }
    return found;
}

void SetAllSongCell(Library& lib, Prompts& prompts, std::size_t row, int column,
                    std::string_view value) {
    if (row >= lib.allSong.size()) return;
    StoreCell(lib, prompts, row, column, std::string(value));
}

std::string NextSongNumber(std::string_view last) {
    if (last.empty()) return "00101";
    long long ddd = 0;
    long long ff = 0;
    if (!ParseInteger(last.substr(0, 3), ddd) || !ParseInteger(last.substr(3, 2), ff)) return {};
    ff += 1;
    if (ff > 80) {
        ddd += 1;
        ff = 1;
    }
    if (ddd >= 1000) return {};
    return ZeroPad(ddd, 3) + ZeroPad(ff, 2);
}

std::string ZeroPad(long long n, std::size_t w) {
    std::string s = std::to_string(n);
    if (s.size() < w) s.insert(0, w - s.size(), '0');
    return s.substr(0, w);
}

}  // namespace songdisk
