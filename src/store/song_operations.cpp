#include "store/song_operations.h"

#include <algorithm>
#include <unordered_map>

#include "catalogue/catalogue_cells.h"
#include "catalogue/catalogue_column.h"
#include "catalogue/scramble.h"
#include "catalogue/settings.h"
#include "catalogue/song_numbers.h"
#include "lists/list_files.h"
#include "lists/list_lines.h"
#include "lists/list_rebuild.h"
#include "lists/list_updates.h"
#include "lists/list_writers.h"
#include "lists/singer_updates.h"
#include "maintenance/singer_priorities.h"
#include "platform/beside.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "songbook/orders.h"
#include "store/media_journal.h"
#include "store/store.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/lines.h"
#include "text/texts.h"

namespace songdisk {

// The one place that reaches AllSong and the lists for writing.
class SongOperations {
public:
    static SongTable& Songs(Store& store) { return store.allSong_; }
    static ListState& Lists(Store& store) { return store.lists_; }
    static SingerPicker& Picker(Store& store) { return store.singerPicker_; }
    static CatalogueFile& Catalogue(Store& store) { return store.catalogue_; }
    static ListContext& Ctx(Store& store) { return store.listContext_; }
    static CatalogueFlags& Flags(Store& store) { return store.flags_; }
    static int& WriteDepth(Store& store) { return store.writeDepth_; }
};

namespace {

CatalogueFile& Catalogue(Store& store) {
    return SongOperations::Catalogue(store);
}
ListContext& Ctx(Store& store) {
    return SongOperations::Ctx(store);
}

// One change of the library by an operation: before it, the store must be open for writing
// and the catalogue the file it loaded; after it, the catalogue as written is the one known.
// Operations that call others make one session: only the outermost checks and notes.
class WriteSession {
public:
    explicit WriteSession(Store& store) : store_(store) {
        int& depth = SongOperations::WriteDepth(store_);
        ok_ = depth > 0 || store_.MayWrite();
        if (ok_) ++depth;
    }
    ~WriteSession() {
        if (!ok_) return;
        if (--SongOperations::WriteDepth(store_) == 0) {
            store_.NoteCatalogueState();
            SongOperations::Catalogue(store_).SaveBakState();
            ReportUnwrittenLists();
        }
    }
    WriteSession(const WriteSession&) = delete;
    WriteSession& operator=(const WriteSession&) = delete;
    explicit operator bool() const { return ok_; }

private:
    // The list files the change could not write, said once when it ends.
    void ReportUnwrittenLists() {
        std::vector<std::string>& unwritten = SongOperations::Flags(store_).unwrittenLists;
        if (unwritten.empty()) return;
        std::sort(unwritten.begin(), unwritten.end());
        unwritten.erase(std::unique(unwritten.begin(), unwritten.end()), unwritten.end());
        std::string message;
        for (const std::string& line : unwritten) message += line + "\n";
        unwritten.clear();
        store_.prompts().ShowError(message + T(Txt::ListsUpdatedAtNextStart));
    }

    Store& store_;
    bool ok_ = false;
};

int CellInt(const Store& store, std::size_t row, int column) {
    long long v = 0;
    return ParseInteger(store.allSong().Cell(row, column), v) ? static_cast<int>(v) : 0;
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

void SetCellQuietly(Store& store, std::size_t row, int column, std::string value) {
    if (column < static_cast<int>(kFieldCount)) value = StoredField(column, value);
    SongOperations::Songs(store).SetCell(row, column, std::move(value));
}

void SetCell(Store& store, std::size_t row, int column, std::string value) {
    SetCellQuietly(store, row, column, std::move(value));
    store.events().CellChanged(row, column);
}

// Appends the row and its list lines, and counts its singer in the singer picker unless the
// caller does that for many songs at once; the observers are told by the caller. The record
// goes to the catalogue first: when it cannot be written nothing changes and false is returned.
bool AppendSong(Store& store, SongRecord fields, bool pickSinger = true) {
    SongTable& songs = SongOperations::Songs(store);
    const std::size_t r = songs.size();
    // While the catalogue is being read nothing is written: the rows are its own records.
    if (!Catalogue(store).flags().writesSuspended) {
        for (std::size_t f = 0; f < kFieldCount; ++f)
            fields[f] = StoredField(static_cast<int>(f), fields[f]);
        if (!Catalogue(store).AppendRecord(r, fields)) return false;
    }
    SongRow row;
    std::move(fields.begin(), fields.end(), row.begin());
    row[SingerWords] = std::to_string(WordCount(row[SingerName]));
    row[SingerStrokes] = std::to_string(StrokeCount(row[SingerName]));
    songs.Append(row);
    if (pickSinger) {
        const SongRowView song = songs[r];
        SongOperations::Picker(store).Add(song[SingerName], CellInteger(song[SingerClass]),
                                          CellInteger(song[SongClass]));
    }
    AddSongToLists(Ctx(store), store.prompts(), r);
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
Stored StoreCells(Store& store, std::size_t row, const std::vector<CellValue>& cells) {
    // The record as it will be, written before memory changes: a failed write leaves both as
    // they were, and no observer ever sees a value that the catalogue does not hold.
    SongRecord record = store.allSong().Record(row);
    for (const CellValue& cell : cells)
        if (cell.column < static_cast<int>(kFieldCount))
            record[static_cast<std::size_t>(cell.column)] = StoredField(cell.column, cell.value);
    Prompts& prompts = store.prompts();
    if (!Catalogue(store).WriteRecord(prompts, row, record)) return Stored::Not;
    for (const CellValue& cell : cells) SetCellQuietly(store, row, cell.column, cell.value);
    bool ok = true;
    ListContext& ctx = Ctx(store);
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
    for (const CellValue& cell : cells) store.events().CellChanged(row, cell.column);
    return ok ? Stored::Fully : Stored::ListsFailed;
}

}  // namespace

bool LoadAllSong(Store& store) {
    Prompts& prompts = store.prompts();
    // The check that came just before has read and unscrambled the file already.
    auto checkedText = Catalogue(store).TakeCheckedText();
    const bool checked = checkedText.has_value();
    if (!checked) {
        auto data = ReadFile(Catalogue(store).Path());
        if (!data) return false;
        checkedText = CatalogueFile::CheckedText{std::move(*data), {}};
        checkedText->lines = SplitLineSpans(checkedText->text);
    }
    std::string& text = checkedText->text;
    const std::vector<LineSpan>& lines = checkedText->lines;
    // A line without a song number would not become a row, and every row after it would
    // then stand for the wrong line of the catalogue and of the list files.
    for (std::size_t n = 0; n < lines.size() && !checked; ++n) {
        char* line = text.data() + lines[n].offset;
        UnscrambleInPlace(n, line, lines[n].size);
        if (lines[n].size == 0) continue;
        const std::string_view number(line, std::min(lines[n].size, kFieldWidth[SongNumber]));
        if (TrimBlanks(number).empty()) {
            prompts.ShowError(T(Txt::LineNumberPrefix) + std::to_string(n + 1) +
                              T(Txt::BlankSongNumber) + Catalogue(store).LoadCheckNote());
            return false;
        }
    }
    SongTable& songs = SongOperations::Songs(store);
    songs.Clear();
    songs.Reserve(lines.size(), text.size());
    // The singer counts once per distinct singer field; the keys are views into `text`.
    struct Counts {
        int words = 0;
        int strokes = 0;
    };
    std::unordered_map<std::string_view, Counts> singerCounts;
    // The singers in song order, as if each song had been added on its own: the picker is
    // filled from the lines on a second thread while the rows are made.
    auto picker = StartBeside([&store, &text, &lines] {
        std::vector<SingerPicker::Use> uses;
        uses.reserve(lines.size());
        for (const LineSpan& span : lines) {
            if (span.size == 0) continue;
            const std::string_view line(text.data() + span.offset, span.size);
            uses.push_back({RecordCell(line, SingerName),
                            CellInteger(RecordCell(line, SingerClass)),
                            CellInteger(RecordCell(line, SongClass))});
        }
        SongOperations::Picker(store).AddAll(uses);
    });
    for (const LineSpan& span : lines) {
        if (span.size == 0) continue;
        const std::string_view line(text.data() + span.offset, span.size);
        const std::string_view singer = RecordCell(line, SingerName);
        auto [it, added] = singerCounts.try_emplace(singer);
        if (added) it->second = {WordCount(singer), StrokeCount(singer)};
        songs.AppendLine(line, it->second.words, it->second.strokes);
    }
    if (!store.rowsOnly()) AddAllSongsToLists(Ctx(store), prompts);
    picker.get();
    store.events().CatalogueReset();
    return true;
}

void ClearAllSong(Store& store) {
    SongOperations::Songs(store).Clear();
    SongOperations::Lists(store).Clear();
    store.events().CatalogueReset();
}

bool RebuildLists(Store& store) {
    WriteSession session(store);
    if (!session) return false;
    SongOperations::Lists(store).Clear();
    CatalogueFlags& flags = SongOperations::Flags(store);
    flags.writesSuspended = true;
    const bool loaded = LoadAllSong(store);
    const bool saved = loaded && SaveAllLists(Ctx(store), store.prompts());
    flags.writesSuspended = false;
    if (loaded && !saved)
        flags.unwrittenLists.push_back(CannotWriteMessage(Ctx(store).listDirectory));
    return loaded;
}

bool AddSong(Store& store, SongRecord fields) {
    WriteSession session(store);
    if (!session) return false;
    if (!AppendSong(store, std::move(fields))) {
        store.prompts().ShowError(T(Txt::CatalogueAppendFailed) +
                                  PathText(Catalogue(store).Path()) + " (" + SystemReason() + ")");
        return false;
    }
    store.events().SongsAppended(store.allSong().size() - 1, 1);
    return true;
}

CellUpdate UpdateInAllSong(Store& store, std::string_view songNumber, int column,
                           std::string_view value, const std::vector<CellValue>& following) {
    Prompts& prompts = store.prompts();
    const int found = store.allSong().FindRowByNumber(songNumber);
    if (found < 0) {
        prompts.ShowError(T(Txt::UpdateInAllSongBadIndex) + std::string(songNumber));
        return {};
    }
    WriteSession session(store);
    if (!session) return {found, false};
    const auto row = static_cast<std::size_t>(found);
    const std::string old(store.allSong().Cell(row, column));
    std::string stored(value);
    if (column == Volume || column == Channel) stored = ChoiceToStored(column, value);
    std::vector<CellValue> cells{{column, stored}};
    cells.insert(cells.end(), following.begin(), following.end());
    const Stored written = StoreCells(store, row, cells);
    CellUpdate result{found, written == Stored::Fully};
    if (written == Stored::Not) return result;

    const std::string singer(store.allSong().Cell(row, SingerName));
    const std::string priority(store.allSong().Cell(row, SingerPriority));
    const int singerClass = CellInt(store, row, SingerClass);
    const int songClass = CellInt(store, row, SongClass);
    long long oldInt = 0;
    const int oldClass = ParseInteger(old, oldInt) ? static_cast<int>(oldInt) : 0;
    ListContext& ctx = Ctx(store);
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
            SongOperations::Picker(store).Add(singer, singerClass, songClass);
            AddSongToSingerLists(ctx, prompts, singer, singerClass, songClass, priority);
            result.written = UpdateAndSaveMX(ctx, prompts, 1, row) && result.written;
            break;
        }
        case SingerPriority:
            result.written = SetSingerPriority(store, singer, stored) && result.written;
            break;
        default:
            break;
    }
    return result;
}

bool SetAllSongCell(Store& store, std::size_t row, int column, std::string_view value) {
    WriteSession session(store);
    if (!session) return false;
    if (row >= store.allSong().size()) return true;
    return StoreCells(store, row, {{column, std::string(value)}}) == Stored::Fully;
}

void SetDeleteMark(Store& store, std::size_t row, bool marked) {
    if (row >= store.allSong().size()) return;
    SetCell(store, row, DeleteMark, marked ? "*" : "");
}

bool UpdateMarkLists(Store& store, std::size_t row, int column) {
    WriteSession session(store);
    if (!session) return false;
    return UpdateMarkLists(Ctx(store), store.prompts(), row, column);
}

bool SetSingerPriority(Store& store, std::string_view singer, std::string_view priority) {
    WriteSession session(store);
    if (!session) return false;
    // The singer text may be a cell of AllSong that the loop below overwrites.
    const std::string name(singer);
    const auto rows = SingerPriorityRows(Ctx(store), name);
    if (!rows) return true;
    // The catalogue first: when it cannot take the priorities nothing changes.
    std::vector<std::pair<std::size_t, std::string>> cells;
    for (std::size_t row : *rows) cells.emplace_back(row, std::string(priority));
    if (!WriteCatalogueCells(Catalogue(store), SingerPriority, cells)) {
        store.prompts().ShowError(CannotWriteMessage(Catalogue(store).Path()));
        return false;
    }
    for (std::size_t row : *rows) SetCellQuietly(store, row, SingerPriority, std::string(priority));
    const bool moved = MoveSingerForPriority(Ctx(store), store.prompts(), name, priority);
    for (std::size_t row : *rows) store.events().CellChanged(row, SingerPriority);
    return moved;
}

namespace {

// autolist.txt from the selected songs, in catalogue order; removed when none is selected.
bool WriteAutolist(Store& store) {
    const std::vector<std::string>& autolist = store.lists().autolist;
    const auto path = ListPath(store.ListDirectory(), listfile::kAutolist);
    if (store.catalogue().flags().writesSuspended) return true;
    if (autolist.empty()) return !FileExists(path) || RemoveFile(path);
    std::string data;
    for (const std::string& number : autolist) data += number + "\r\n";
    data += ";\r\n";
    if (WriteFileAtomic(path, data)) return true;
    store.prompts().ShowError(CannotWriteMessage(path));
    return false;
}

}  // namespace

bool SetAllSelectMarks(Store& store, const std::vector<bool>& selected) {
    WriteSession session(store);
    if (!session) return false;
    const SongTable& songs = store.allSong();
    auto on = [&](std::size_t r) { return r < selected.size() && selected[r]; };
    // The catalogue first, in one write of the column: when it fails nothing else changes, so
    // that the autolist never holds songs that the catalogue does not mark.
    std::vector<std::pair<std::size_t, std::string>> cells;
    cells.reserve(songs.size());
    for (std::size_t r = 0; r < songs.size(); ++r) cells.emplace_back(r, on(r) ? "*" : "");
    if (!WriteCatalogueCells(Catalogue(store), SelectMark, cells)) {
        store.prompts().ShowError(CannotWriteMessage(Catalogue(store).Path()));
        return false;
    }
    std::vector<std::size_t> changed;
    std::vector<std::string>& autolist = SongOperations::Lists(store).autolist;
    autolist.clear();
    for (std::size_t r = 0; r < songs.size(); ++r) {
        if (songs.Cell(r, SelectMark) != (on(r) ? "*" : "")) {
            SetCellQuietly(store, r, SelectMark, on(r) ? "*" : "");
            changed.push_back(r);
        }
        if (on(r)) autolist.emplace_back(songs.Cell(r, SongNumber));
    }
    const bool listed = WriteAutolist(store);
    BatchScope batch(store.events(), BatchKind::Selection);
    for (std::size_t r : changed) store.events().CellChanged(r, SelectMark);
    return listed;
}

bool StoreColumn(Store& store, int column,
                 const std::vector<std::pair<std::size_t, std::string>>& cells) {
    WriteSession session(store);
    if (!session) return false;
    CatalogueFile& catalogue = Catalogue(store);
    const ColumnWrite written =
        SaveCatalogueColumn(catalogue, column, cells, store.allSong().size());
    if (written != ColumnWrite::Written) {
        const std::string path = PathText(catalogue.Path());
        store.prompts().ShowError(
            written == ColumnWrite::Unreadable  ? T(Txt::CatalogueUnreadable) + path
            : written == ColumnWrite::OutOfStep ? T(Txt::CatalogueOutOfStep) + path
                                                : CannotWriteMessage(catalogue.Path()));
        return false;
    }
    SongTable& songs = SongOperations::Songs(store);
    bool changed = false;
    for (const auto& [row, text] : cells) {
        if (row >= songs.size()) continue;
        std::string value = StoredField(column, text);
        if (std::string_view(songs.Cell(row, column)) == value) continue;
        songs.SetCell(row, column, std::move(value));
        changed = true;
    }
    if (changed) store.events().CatalogueReset();
    return true;
}

CopyResult StoreSong(Store& store, SongRecord record, const std::filesystem::path& source) {
    WriteSession session(store);
    if (!session) return CopyResult::RecordFailed;
    record[Volume] = VolumeCode(store.settings().defaultSongVolumn);
    const SongTable& songs = store.allSong();
    const std::string last =
        songs.empty() ? std::string() : std::string(songs.Cell(songs.size() - 1, SongNumber));
    record[SongNumber] = NextSongNumber(last);
    if (record[SongNumber].empty()) return CopyResult::NoNumberLeft;
    // From the copy to the record, a stopped program is recovered at the next start.
    if (!BeginMediaChange(store, MediaChange::Add, record[SongNumber]))
        return CopyResult::RecordFailed;
    const CopyResult copied = CopySongFile(store.Root(), record, source);
    if (copied == CopyResult::Copied && !AddSong(store, record)) {
        // Without its record the copy would be an orphan that the next song's number takes.
        const auto dir = SongDirectory(store.Root(), record[SongNumber]);
        const std::string file = FindMediaFile(dir, record[SongNumber]);
        // A copy that cannot go keeps the note: the next start removes it.
        if (!file.empty() && !RemoveFile(dir / file)) return CopyResult::RecordFailed;
        EndMediaChange(store);
        return CopyResult::RecordFailed;
    }
    EndMediaChange(store);
    return copied;
}

bool SetAllSongCells(Store& store, std::size_t row, const std::vector<CellValue>& cells) {
    WriteSession session(store);
    if (!session) return false;
    if (row >= store.allSong().size()) return true;
    return StoreCells(store, row, cells) == Stored::Fully;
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
        {&lists.slist, {kSlist, kSlist3}},
        {&lists.m1, {kM1, kM1_3}},
        {&lists.m2, {kM2}},
        {&lists.m32, {kM2_3}},
        {&lists.m3, {kM3}},
        {&lists.m4, {kM4, kM4_3}},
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

bool RemoveSongMovingLast(Store& store, std::size_t row) {
    WriteSession session(store);
    if (!session) return false;
    SongTable& songs = SongOperations::Songs(store);
    if (row >= songs.size()) return false;
    Prompts& prompts = store.prompts();
    CatalogueFile& catalogue = Catalogue(store);
    const std::size_t last = songs.size() - 1;
    const std::string number(songs.Cell(row, SongNumber));
    const std::string lastNumber(songs.Cell(last, SongNumber));
    const std::string singer(songs.Cell(row, SingerName));
    const int songClass = CellInt(store, row, SongClass);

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
        }
    }
    songs.EraseRows(last, 1);

    ListContext& ctx = Ctx(store);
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
    // The observers hear the change once the catalogue and the lists hold it.
    if (row < last)
        for (int c = 0; c < static_cast<int>(kAllSongColumns); ++c)
            if (c != SongNumber) store.events().CellChanged(row, c);
    store.events().RowsRemoved(last, 1);
    if (!ok && !ctx.flags.writesSuspended && DirExists(store.ListDirectory()))
        prompts.ShowError(T(Txt::CannotWriteListFiles) + PathText(store.ListDirectory()) + " (" +
                          SystemReason() + ")");
    return true;
}

}  // namespace songdisk

namespace songdisk {

bool StoreMarkColumn(Store& store, int column,
                     const std::vector<std::pair<std::size_t, std::string>>& cells) {
    WriteSession session(store);
    if (!session) return false;
    if (!StoreColumn(store, column, cells)) return false;
    const auto it = std::find(kMarkColumns.begin(), kMarkColumns.end(), column);
    if (cells.empty() || it == kMarkColumns.end() || store.catalogue().flags().writesSuspended ||
        !DirExists(store.ListDirectory()))
        return true;
    // The jukebox reads the marks from M51..M55.txt and 3M3.txt: they follow the catalogue now,
    // not at the next start.
    const int x = static_cast<int>(it - kMarkColumns.begin()) + 1;
    ListContext& ctx = Ctx(store);
    FixedLines& marks = ctx.lists.m5x[static_cast<std::size_t>(x - 1)];
    for (const auto& cell : cells)
        if (cell.first < marks.size())
            marks.Put(cell.first, MarkLine(store.allSong()[cell.first], x));
    const auto path = MarkListPath(store.ListDirectory(), x);
    if (!SaveListImage(path, ListFileImage(marks))) {
        store.prompts().ShowError(CannotWriteMessage(path));
        return false;
    }
    if (!Rewrite3M3From(ctx, 0)) {
        store.prompts().ShowError(
            CannotWriteMessage(ListPath(store.ListDirectory(), listfile::kMarks3)));
        return false;
    }
    return true;
}

bool ClearAllSingerPriorities(Store& store,
                              const std::vector<std::pair<std::size_t, std::string>>& cells) {
    WriteSession session(store);
    if (!session) return false;
    if (!StoreColumn(store, SingerPriority, cells)) return false;
    ListContext& ctx = Ctx(store);
    ForgetSingerPriorities(ctx);
    const std::vector<std::size_t> order = SingerListSortOrder(ctx.lists.singers);
    if (store.catalogue().flags().writesSuspended || !DirExists(store.ListDirectory())) {
        ctx.lists.singers.Reorder(order);
        return true;
    }
    if (ReorderAndSaveSingerLists(ctx, order)) return true;
    store.prompts().ShowError(
        CannotWriteMessage(ListPath(store.ListDirectory(), listfile::kSingers)));
    return false;
}

bool RebuildPhoneticListFile(Store& store) {
    WriteSession session(store);
    if (!session) return false;
    if (store.catalogue().flags().writesSuspended || !DirExists(store.ListDirectory())) return true;
    ListContext& ctx = Ctx(store);
    if (RebuildPhoneticList(ctx)) return true;
    store.prompts().ShowError(CannotWriteMessage(ListPath(
        store.ListDirectory(), PhoneticMethod(ctx) == 0 ? listfile::kM51_3 : listfile::kM5)));
    return false;
}

}  // namespace songdisk
