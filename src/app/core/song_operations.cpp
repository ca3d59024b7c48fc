#include "app/core/song_operations.h"

#include "app/core/library.h"
#include "app/core/media_journal.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/catalogue_column.h"
#include "catalogue/scramble.h"
#include "catalogue/song_numbers.h"
#include "lists/list_files.h"
#include "lists/list_lines.h"
#include "lists/list_rebuild.h"
#include "lists/list_updates.h"
#include "lists/list_writers.h"
#include "lists/singer_updates.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/lines.h"
#include "text/texts.h"

#include <algorithm>
#include <unordered_map>

namespace songdisk {

// The one place that reaches AllSong and the lists for writing.
class SongOperations {
public:
    static SongTable& Songs(Library& lib) { return lib.allSong_; }
    static ListState& Lists(Library& lib) { return lib.lists_; }
    static SingerPicker& Picker(Library& lib) { return lib.singerPicker_; }
};

namespace {

int CellInt(const Library& lib, std::size_t row, int column) {
    long long v = 0;
    return ParseInteger(lib.allSong().Cell(row, column), v) ? static_cast<int>(v) : 0;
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

void SetCell(Library& lib, std::size_t row, int column, std::string value) {
    if (column < static_cast<int>(kFieldCount)) value = StoredField(column, value);
    SongOperations::Songs(lib).SetCell(row, column, std::move(value));
    lib.events().CellChanged(row, column);
}

// Appends the row and its list lines, and counts its singer in the singer picker unless the
// caller does that for many songs at once; the observers are told by the caller. The record
// goes to the catalogue first: when it cannot be written nothing changes and false is returned.
bool AppendSong(Library& lib, SongRecord fields, bool pickSinger = true) {
    SongTable& songs = SongOperations::Songs(lib);
    const std::size_t r = songs.size();
    // While the catalogue is being read nothing is written: the rows are its own records.
    if (!lib.catalogue().flags.writesSuspended) {
        for (std::size_t f = 0; f < kFieldCount; ++f)
            fields[f] = StoredField(static_cast<int>(f), fields[f]);
        if (!lib.catalogue().AppendRecord(r, fields)) return false;
    }
    SongRow row;
    std::move(fields.begin(), fields.end(), row.begin());
    row[SingerWords] = std::to_string(WordCount(row[SingerName]));
    row[SingerStrokes] = std::to_string(StrokeCount(row[SingerName]));
    songs.Append(row);
    if (pickSinger) {
        const SongRowView song = songs[r];
        SongOperations::Picker(lib).Add(song[SingerName], CellInteger(song[SingerClass]),
                                        CellInteger(song[SongClass]));
    }
    AddSongToLists(lib.listContext(), lib.prompts(), r);
    return true;
}

// How far StoreCells came.
enum class Stored {
    Not,          // the record could not be written: memory and catalogue as they were
    ListsFailed,  // the record is written; a list line was not (reported)
    Fully,
};

// Stores cells of one song, rewrites its record once (so that a cell and the cells that follow
// from it reach the disk together), then the song-list lines that depend on each cell.
Stored StoreCells(Library& lib, std::size_t row, const std::vector<CellValue>& cells) {
    std::vector<CellValue> before;
    for (const CellValue& cell : cells)
        before.push_back({cell.column, std::string(lib.allSong().Cell(row, cell.column))});
    for (const CellValue& cell : cells) SetCell(lib, row, cell.column, cell.value);
    Prompts& prompts = lib.prompts();
    if (!lib.catalogue().WriteRecord(prompts, row, lib.allSong().Record(row))) {
        // The catalogue keeps the song as it was, and so does memory.
        for (auto it = before.rbegin(); it != before.rend(); ++it)
            SetCell(lib, row, it->column, it->value);
        return Stored::Not;
    }
    bool ok = true;
    ListContext& ctx = lib.listContext();
    bool slist = false;
    for (const CellValue& cell : cells) {
        const int column = cell.column;
        // The slist line also shows the class name for classes 6..9, so a class change
        // rewrites it too; otherwise the jukebox would show the old text until the next start.
        if (!slist && (column == SongName || column == SingerName || column == SongClass)) {
            ok = UpdateSlistLine(ctx, prompts, row) && ok;
            slist = true;
        }
        if (column == SongClass) ok = UpdateAndSaveMX(ctx, prompts, 2, row) && ok;
        if (column == NameWords) ok = UpdateAndSaveMX(ctx, prompts, 3, row) && ok;
        if (column == PingYing) ok = UpdateAndSaveMX(ctx, prompts, 5, row) && ok;
    }
    return ok ? Stored::Fully : Stored::ListsFailed;
}

}  // namespace

bool LoadAllSong(Library& lib) {
    Prompts& prompts = lib.prompts();
    // The check that came just before has read and unscrambled the file already.
    auto data = lib.catalogue().TakeCheckedText();
    const bool checked = data.has_value();
    if (!checked) data = ReadFile(lib.catalogue().Path());
    if (!data) return false;
    std::string& text = *data;
    const std::vector<LineSpan> lines = SplitLineSpans(text);
    // A line without a song number would not become a row, and every row after it would
    // then stand for the wrong line of the catalogue and of the list files.
    for (std::size_t n = 0; n < lines.size() && !checked; ++n) {
        char* line = text.data() + lines[n].offset;
        UnscrambleInPlace(n, line, lines[n].size);
        if (lines[n].size == 0) continue;
        const std::string_view number(line, std::min(lines[n].size, kFieldWidth[SongNumber]));
        if (TrimBlanks(number).empty()) {
            prompts.ShowError(T(Txt::LineNumberPrefix) + std::to_string(n + 1) +
                              T(Txt::BlankSongNumber) + lib.catalogue().LoadCheckNote());
            return false;
        }
    }
    SongTable& songs = SongOperations::Songs(lib);
    songs.Clear();
    songs.Reserve(lines.size(), text.size());
    SongOperations::Lists(lib).Reserve(lines.size());
    // The singer counts once per distinct singer field; the keys are views into `text`.
    struct Counts {
        int words = 0;
        int strokes = 0;
    };
    std::unordered_map<std::string_view, Counts> singerCounts;
    const std::size_t singerStart = kFieldStart[SingerName] - 1;
    const ListsLoadMemoPtr memo = MakeListsLoadMemo();
    for (const LineSpan& span : lines) {
        if (span.size == 0) continue;
        const std::string_view line(text.data() + span.offset, span.size);
        std::string_view singer;
        if (singerStart < line.size()) {
            singer = line.substr(singerStart, kFieldWidth[SingerName]);
            singer = singer.substr(0, TrimmedRightLength(singer));
        }
        auto [it, added] = singerCounts.try_emplace(singer);
        if (added) it->second = {WordCount(singer), StrokeCount(singer)};
        const std::size_t r = songs.size();
        songs.AppendLine(line, it->second.words, it->second.strokes);
        AddSongToLists(lib.listContext(), prompts, r, memo.get());
    }
    // The singers in song order, as if each song had been added on its own.
    std::vector<SingerPicker::Use> uses;
    uses.reserve(songs.size());
    for (std::size_t r = 0; r < songs.size(); ++r)
        uses.push_back({songs.Cell(r, SingerName), CellInteger(songs.Cell(r, SingerClass)),
                        CellInteger(songs.Cell(r, SongClass))});
    SongOperations::Picker(lib).AddAll(uses);
    lib.events().CatalogueReset();
    return true;
}

void ClearAllSong(Library& lib) {
    SongOperations::Songs(lib).Clear();
    SongOperations::Lists(lib).Clear();
    lib.events().CatalogueReset();
}

bool RebuildLists(Library& lib) {
    SongOperations::Lists(lib).Clear();
    CatalogueFlags& flags = lib.catalogue().flags;
    flags.writesSuspended = true;
    const bool loaded = LoadAllSong(lib);
    if (loaded) SaveAllLists(lib.listContext(), lib.prompts());
    flags.writesSuspended = false;
    if (loaded) Rewrite3M3From(lib.listContext(), 0);
    return loaded;
}

bool AddSong(Library& lib, SongRecord fields) {
    if (!AppendSong(lib, std::move(fields))) {
        lib.prompts().ShowError(T(Txt::CatalogueAppendFailed) + PathText(lib.catalogue().Path()) +
                                " (" + SystemReason() + ")");
        return false;
    }
    lib.events().SongsAppended(lib.allSong().size() - 1, 1);
    return true;
}

CellUpdate UpdateInAllSong(Library& lib, std::string_view songNumber, int column,
                           std::string_view value, const std::vector<CellValue>& following) {
    Prompts& prompts = lib.prompts();
    const int found = lib.allSong().FindRowByNumber(songNumber);
    if (found < 0) {
        prompts.ShowError(T(Txt::UpdateInAllSongBadIndex) + std::string(songNumber));
        return {};
    }
    const auto row = static_cast<std::size_t>(found);
    const std::string old(lib.allSong().Cell(row, column));
    std::string stored(value);
    if (column == Volume || column == Channel) stored = ChoiceToStored(column, value);
    std::vector<CellValue> cells{{column, stored}};
    cells.insert(cells.end(), following.begin(), following.end());
    const Stored written = StoreCells(lib, row, cells);
    CellUpdate result{found, written == Stored::Fully};
    if (written == Stored::Not) return result;

    const std::string singer(lib.allSong().Cell(row, SingerName));
    const std::string priority(lib.allSong().Cell(row, SingerPriority));
    const int singerClass = CellInt(lib, row, SingerClass);
    const int songClass = CellInt(lib, row, SongClass);
    long long oldInt = 0;
    const int oldClass = ParseInteger(old, oldInt) ? static_cast<int>(oldInt) : 0;
    ListContext& ctx = lib.listContext();
    switch (column) {
        case SingerName:
        case SongClass:
        case SingerClass: {
            // The song leaves the singer entry it was counted under and is counted again. Its
            // M1 line follows, since even a singer class change can move a singer's only song
            // to a new entry with a new code.
            const std::string& oldSinger = column == SingerName ? old : singer;
            const int oldSongClass = column == SongClass ? oldClass : songClass;
            RemoveSongFromSingerLists(ctx, prompts, oldSinger, oldSongClass);
            SongOperations::Picker(lib).Add(singer, singerClass, songClass);
            AddSongToSingerLists(ctx, prompts, singer, singerClass, songClass, priority);
            result.written = UpdateAndSaveMX(ctx, prompts, 1, row) && result.written;
            break;
        }
        case SingerPriority:
            result.written = SetSingerPriority(lib, singer, stored) && result.written;
            break;
        default:
            break;
    }
    return result;
}

bool SetAllSongCell(Library& lib, std::size_t row, int column, std::string_view value) {
    if (row >= lib.allSong().size()) return true;
    return StoreCells(lib, row, {{column, std::string(value)}}) == Stored::Fully;
}

void SetDeleteMark(Library& lib, std::size_t row, bool marked) {
    if (row >= lib.allSong().size()) return;
    SetCell(lib, row, DeleteMark, marked ? "*" : "");
}

bool UpdateMarkLists(Library& lib, std::size_t row, int column) {
    return UpdateMarkLists(lib.listContext(), lib.prompts(), row, column);
}

bool SetSingerPriority(Library& lib, std::string_view singer, std::string_view priority) {
    // The singer text may be a cell of AllSong that the loop below overwrites.
    const std::string name(singer);
    const auto rows = SingerPriorityRows(lib.listContext(), name);
    if (!rows) return true;
    // The catalogue first: when it cannot take the priorities nothing changes.
    std::vector<std::pair<std::size_t, std::string>> cells;
    for (std::size_t row : *rows) cells.emplace_back(row, std::string(priority));
    if (!WriteCatalogueCells(lib.catalogue(), SingerPriority, cells)) {
        lib.prompts().ShowError(CannotWriteMessage(lib.catalogue().Path()));
        return false;
    }
    for (std::size_t row : *rows) SetCell(lib, row, SingerPriority, std::string(priority));
    return MoveSingerForPriority(lib.listContext(), lib.prompts(), name, priority);
}

bool SetAllSelectMarks(Library& lib, const std::vector<bool>& selected) {
    const SongTable& songs = lib.allSong();
    auto on = [&](std::size_t r) { return r < selected.size() && selected[r]; };
    // The catalogue first, in one write of the column: when it fails nothing else changes, so
    // that the autolist never holds songs that the catalogue does not mark.
    std::vector<std::pair<std::size_t, std::string>> cells;
    cells.reserve(songs.size());
    for (std::size_t r = 0; r < songs.size(); ++r) cells.emplace_back(r, on(r) ? "*" : "");
    if (!WriteCatalogueCells(lib.catalogue(), SelectMark, cells)) {
        lib.prompts().ShowError(CannotWriteMessage(lib.catalogue().Path()));
        return false;
    }
    BatchScope batch(lib.events(), BatchKind::Selection);
    std::vector<std::string>& autolist = SongOperations::Lists(lib).autolist;
    autolist.clear();
    for (std::size_t r = 0; r < songs.size(); ++r) {
        if (songs.Cell(r, SelectMark) != (on(r) ? "*" : ""))
            SetCell(lib, r, SelectMark, on(r) ? "*" : "");
        if (on(r)) autolist.emplace_back(songs.Cell(r, SongNumber));
    }
    const auto path = ListPath(lib.ListDirectory(), listfile::kAutolist);
    if (autolist.empty()) {
        if (FileExists(path) && !lib.catalogue().flags.writesSuspended) return RemoveFile(path);
        return true;
    }
    if (lib.catalogue().flags.writesSuspended) return true;
    std::string data;
    for (const std::string& number : autolist) data += number + "\r\n";
    data += ";\r\n";
    if (WriteFileAtomic(path, data)) return true;
    lib.prompts().ShowError(CannotWriteMessage(path));
    return false;
}

bool StoreColumn(Library& lib, int column,
                 const std::vector<std::pair<std::size_t, std::string>>& cells) {
    CatalogueFile& catalogue = lib.catalogue();
    const ColumnWrite written = SaveCatalogueColumn(catalogue, column, cells, lib.allSong().size());
    if (written != ColumnWrite::Written) {
        const std::string path = PathText(catalogue.Path());
        lib.prompts().ShowError(written == ColumnWrite::Unreadable ? T(Txt::CatalogueUnreadable) + path
                                : written == ColumnWrite::OutOfStep
                                    ? T(Txt::CatalogueOutOfStep) + path
                                    : CannotWriteMessage(catalogue.Path()));
        return false;
    }
    SongTable& songs = SongOperations::Songs(lib);
    bool changed = false;
    for (const auto& [row, text] : cells) {
        if (row >= songs.size()) continue;
        std::string value = StoredField(column, text);
        if (std::string_view(songs.Cell(row, column)) == value) continue;
        songs.SetCell(row, column, std::move(value));
        changed = true;
    }
    if (changed) lib.events().CatalogueReset();
    return true;
}

CopyResult StoreSong(Library& lib, SongRecord record, const std::filesystem::path& source) {
    record[Volume] = VolumeCode(lib.settings().defaultSongVolumn);
    const SongTable& songs = lib.allSong();
    const std::string last =
        songs.empty() ? std::string() : std::string(songs.Cell(songs.size() - 1, SongNumber));
    record[SongNumber] = NextSongNumber(last);
    if (record[SongNumber].empty()) return CopyResult::NoNumberLeft;
    // From the copy to the record, a stopped program is recovered at the next start.
    if (!BeginMediaChange(lib, MediaChange::Add, record[SongNumber]))
        return CopyResult::RecordFailed;
    const CopyResult copied = CopySongFile(lib.Root(), record, source);
    if (copied == CopyResult::Copied && !AddSong(lib, record)) {
        // Without its record the copy would be an orphan that the next song's number takes.
        const auto dir = SongDirectory(lib.Root(), record[SongNumber]);
        const std::string file = FindMediaFile(dir, record[SongNumber]);
        if (!file.empty()) RemoveFile(dir / file);
        EndMediaChange(lib);
        return CopyResult::RecordFailed;
    }
    EndMediaChange(lib);
    return copied;
}

bool SetAllSongCells(Library& lib, std::size_t row, const std::vector<CellValue>& cells) {
    if (row >= lib.allSong().size()) return true;
    return StoreCells(lib, row, cells) == Stored::Fully;
}

namespace {

// The list files of each song list, by the phonetic method for the phonetic list.
struct ListFiles {
    FixedLines* list;
    std::vector<std::string_view> files;
};

std::vector<ListFiles> SongListFiles(ListContext& ctx) {
    using namespace listfile;
    ListState& lists = ctx.lists;
    std::vector<ListFiles> all = {
        {&lists.slist, {kSlist, kSlist3}}, {&lists.m1, {kM1, kM1_3}}, {&lists.m2, {kM2}},
        {&lists.m32, {kM2_3}},             {&lists.m3, {kM3}},        {&lists.m4, {kM4, kM4_3}},
    };
    if (PhoneticMethod(ctx) == 0)
        all.push_back({&lists.m5, {kM51_3}});
    else
        all.push_back({&lists.m5, {kM5, kM5_3}});
    return all;
}

// The autolist after song `number` went and the last song `last` took its number.
bool FollowAutolist(ListContext& ctx, const std::string& number, const std::string& last) {
    std::vector<std::string>& autolist = ctx.lists.autolist;
    const auto path = ListPath(ctx.listDirectory, listfile::kAutolist);
    const std::size_t width = 5;
    auto remove = [&](const std::string& which) {
        const auto it = std::find(autolist.begin(), autolist.end(), which);
        if (it == autolist.end()) return true;
        const auto place = static_cast<std::size_t>(it - autolist.begin());
        autolist.erase(it);
        if (place < autolist.size()) return RewriteListFrom(ctx.flags, path, autolist, true, place);
        return TruncateListAt(ctx.flags, path, width, true, place);
    };
    const bool lastIn = std::find(autolist.begin(), autolist.end(), last) != autolist.end();
    if (number == last || !lastIn) return remove(number);
    bool ok = remove(last);
    if (std::find(autolist.begin(), autolist.end(), number) != autolist.end()) return ok;
    const auto after = std::find_if(autolist.begin(), autolist.end(), [&](const std::string& s) {
        return ctx.collator.Compare(s, number) > 0;
    });
    const auto place = static_cast<std::size_t>(after - autolist.begin());
    autolist.insert(after, number);
    return RewriteListFrom(ctx.flags, path, autolist, true, place) && ok;
}

}  // namespace

bool RemoveSongMovingLast(Library& lib, std::size_t row) {
    SongTable& songs = SongOperations::Songs(lib);
    if (row >= songs.size()) return false;
    Prompts& prompts = lib.prompts();
    CatalogueFile& catalogue = lib.catalogue();
    const std::size_t last = songs.size() - 1;
    const std::string number(songs.Cell(row, SongNumber));
    const std::string lastNumber(songs.Cell(last, SongNumber));
    const std::string singer(songs.Cell(row, SingerName));
    const int songClass = CellInt(lib, row, SongClass);

    // The catalogue first: the last song's record under the number, then one line less.
    if (row < last) {
        SongRecord record = songs.Record(last);
        record[SongNumber] = number;
        if (!catalogue.WriteRecord(prompts, row, record)) return false;
    }
    if (!catalogue.CutRecords(last)) {
        prompts.ShowError(CannotWriteMessage(catalogue.Path()));
        return false;
    }

    if (row < last) {
        SongRow moved = songs.CopyRow(last);
        for (int c = 0; c < static_cast<int>(kAllSongColumns); ++c) {
            if (c == SongNumber) continue;
            songs.SetCell(row, c, std::move(moved[static_cast<std::size_t>(c)]));
            lib.events().CellChanged(row, c);
        }
    }
    songs.EraseRows(last, 1);
    lib.events().RowsRemoved(last, 1);

    ListContext& ctx = lib.listContext();
    bool ok = true;
    if (row < last) {
        ok = UpdateSlistLine(ctx, prompts, row) && ok;
        for (int x = 1; x <= 5; ++x) ok = UpdateAndSaveMX(ctx, prompts, x, row) && ok;
        for (int x = 1; x <= 5; ++x) ok = UpdateAndSaveM5X(ctx, prompts, x, row) && ok;
    }
    for (const ListFiles& each : SongListFiles(ctx)) {
        const std::size_t width = each.list->width();
        if (last < each.list->size()) each.list->erase(last);
        for (std::string_view name : each.files)
            ok = TruncateListAt(ctx.flags, ListPath(ctx.listDirectory, name), width, true, last) &&
                 ok;
    }
    for (int x = 1; x <= 5; ++x) {
        FixedLines& marks = ctx.lists.m5x[static_cast<std::size_t>(x - 1)];
        const std::size_t width = marks.width();
        if (last < marks.size()) marks.erase(last);
        ok = TruncateListAt(ctx.flags, MarkListPath(ctx.listDirectory, x), width, true, last) && ok;
    }
    if (row < last) ok = Update3M3Record(ctx, row) && ok;
    ok = Rewrite3M3From(ctx, last == 0 ? 0 : last - 1) && ok;
    ok = FollowAutolist(ctx, number, lastNumber) && ok;
    RemoveSongFromSingerLists(ctx, prompts, singer, songClass);
    if (!ok && !ctx.flags.writesSuspended && DirExists(lib.ListDirectory()))
        prompts.ShowError(T(Txt::CannotWriteListFiles) + PathText(lib.ListDirectory()) + " (" +
                          SystemReason() + ")");
    return true;
}

}  // namespace songdisk
