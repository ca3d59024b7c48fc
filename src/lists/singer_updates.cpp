/*
 * Keeps the singer table, both singer files and both M1 files in step as songs are counted under
 * singers, uncounted, or given a new priority. Each entry holds a code from 2001 up. Each M1 line
 * holds, for the catalogue row of the same number, the code text of that row's singer entry.
 * Adding a singer creates an entry with the next free code, in its place in the singer order.
 * Removing the last song of an entry gives that entry's code to the holder of the highest code, or
 * renumbers every entry when no entry holds it. The table changes first; the files are then
 * written from the first line that moved.
 */
#include "lists/singer_updates.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/settings.h"
#include "catalogue/song_table.h"
#include "lists/list_context.h"
#include "lists/list_files.h"
#include "lists/list_lines.h"
#include "lists/list_state.h"
#include "lists/list_writers.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/texts.h"

namespace songdisk {

namespace {

// SetCode overwrites exactly as many bytes as the code text has at this offset, so each line keeps
// its length as long as the field lies inside it.
constexpr std::size_t kCodeOffset = 9;  // the code's place in both singer lines

// Writes one line at place `index` of the named list file and returns WriteStringToFile's result.
bool WriteSingerLine(ListContext& ctx, Prompts& prompts, std::string_view name,
                     std::string_view line, std::size_t index) {
    return WriteStringToFile(ctx.flags, prompts, ListPath(ctx.listDirectory, name), line, index);
}

// Both singer files from entry `first` on, with the terminator.
bool RewriteSingerFilesFrom(ListContext& ctx, std::size_t first) {
    if (ctx.flags.writesSuspended) return true;  // spare collecting the lines
    // The second file is written even when the first fails, because its call stands first in the
    // `&&` below. The result is true only when both rewrites succeed.
    const bool ok = RewriteListFrom(ctx.flags, ListPath(ctx.listDirectory, listfile::kSingers),
                                    ctx.lists.singers.Lines(), true, first);
    return RewriteListFrom(ctx.flags, ListPath(ctx.listDirectory, listfile::kSingers3),
                           ctx.lists.singers.Lines3(), true, first) &&
           ok;
}

// Both M1 files at line `row`, the second only when the first was written.
void WriteM1Line(ListContext& ctx, Prompts& prompts, std::size_t row) {
    // One copy of the M1 text serves both writes.
    const std::string line(ctx.lists.m1[row]);
    // Each write reports its own failure.
    if (WriteStringToFile(ctx.flags, prompts, ListPath(ctx.listDirectory, listfile::kM1), line,
                          row))
        (void)WriteStringToFile(ctx.flags, prompts, ListPath(ctx.listDirectory, listfile::kM1_3),
                                line, row);
}

// Changes the code in memory only; callers write the lines.
void SetCode(SingerEntry& entry, int code) {
    entry.code = code;
    const std::string text = CodeText(code);
    entry.line.replace(kCodeOffset, text.size(), text);
    entry.line3.replace(kCodeOffset, text.size(), text);
}

// With no entry holding the highest code, the codes can no longer be kept dense by moving one
// code: every entry is numbered again in table order, and the singer files and every M1 line
// follow the new codes.
void RenumberSingers(ListContext& ctx) {
    SingerTable& singers = ctx.lists.singers;
    // Keys are the old code texts, read before SetCode overwrites them. Example: two entries in
    // table order with codes 2003 and 2001 get 2001 and 2002, and the map holds 2003->2001 and
    // 2001->2002. If two entries held one old code, the later one's new code wins.
    std::unordered_map<std::string, std::string> newCode;  // old M1 text -> new
    for (std::size_t i = 0; i < singers.size(); ++i) {
        const int code = 2001 + static_cast<int>(i);
        newCode[CodeText(singers[i].code)] = CodeText(code);
        SetCode(singers[i], code);
    }
    FixedLines& m1 = ctx.lists.m1;
    // Each M1 line is looked up once, so a line turned from 2003 into 2001 is not then turned into
    // 2002.
    for (std::size_t row = 0; row < m1.size(); ++row) {
        auto it = newCode.find(std::string(m1[row]));
        if (it != newCode.end()) m1.Put(row, it->second);
    }
    // An empty table leaves both singer files cut to no lines instead of rewritten.
    if (singers.empty()) {
        for (auto name : {listfile::kSingers, listfile::kSingers3})  // failures noted in the flags
            (void)TruncateListAt(ctx.flags, ListPath(ctx.listDirectory, name), 0, true, 0);
    } else {
        RewriteSingerFilesFrom(ctx, 0);
    }
    // Any M1 line may have changed, so both M1 files are rewritten from their first line.
    for (auto name : {listfile::kM1, listfile::kM1_3})  // failures noted in the flags
        (void)RewriteListFrom(ctx.flags, ListPath(ctx.listDirectory, name), ctx.lists.m1, true, 0);
}

// The entry has lost its last song: it goes away, and the entry holding the highest code takes
// over its code.
void RemoveSingerEntry(ListContext& ctx, Prompts& prompts, std::size_t place) {
    SingerTable& singers = ctx.lists.singers;
    const int removedCode = singers[place].code;
    // With dense codes the highest is 2000 plus the count before the erase. With five entries it
    // is 2005, and removing the entry of 2003 gives 2003 to the holder of 2005.
    const int last = 2000 + static_cast<int>(singers.size());
    const std::size_t holder = singers.IndexOfCode(last);
    // No holder means the codes are not dense, so after the error the whole table is renumbered
    // instead.
    if (holder == SingerTable::npos) {
        prompts.ShowError(T(Txt::LastSingerCodeMissing));
        singers.Erase(place);
        RenumberSingers(ctx);
        return;
    }
    // The code moves before the erase because `holder` is a place counted before it.
    SetCode(singers[holder], removedCode);
    singers.Erase(place);
    if (singers.empty()) {
        for (auto name : {listfile::kSingers, listfile::kSingers3})  // failures noted in the flags
            (void)TruncateListAt(ctx.flags, ListPath(ctx.listDirectory, name), 0, true, 0);
    } else {
        RewriteSingerFilesFrom(ctx, place);
        // A holder after `place` slides into the rewritten range. One before it lies outside that
        // range and is written alone.
        if (holder < place) {
            WriteSingerLine(ctx, prompts, listfile::kSingers, singers[holder].line, holder);
            WriteSingerLine(ctx, prompts, listfile::kSingers3, singers[holder].line3, holder);
        }
    }
    // When the removed entry itself held the highest code, no M1 line names a code that went away.
    if (last == removedCode) return;
    const std::string from = CodeText(last);
    const std::string to = CodeText(removedCode);
    // Every M1 line naming the old highest code takes the removed code and is written to both M1
    // files.
    for (std::size_t row = 0; row < ctx.lists.m1.size(); ++row) {
        if (ctx.lists.m1[row] != from) continue;
        ctx.lists.m1.Put(row, to);
        WriteM1Line(ctx, prompts, row);
    }
}

// The entry keeps songs: its group and class follow the first song that carries its code.
void RecomputeSingerEntry(ListContext& ctx, Prompts& prompts, SingerEntry& entry, int songClass) {
    const std::string code = CodeText(entry.code);
    const auto& m1 = ctx.lists.m1;
    std::size_t row = 0;
    while (row < m1.size() && m1[row] != code) ++row;
    // With no such row in both M1 and the catalogue, the entry keeps its lines, though its song
    // count has already dropped.
    if (row >= m1.size() || row >= ctx.allSong.size()) {
        prompts.ShowError(T(Txt::SingerCodeNotFound));
        return;
    }
    const int c = CellInteger(ctx.allSong.Cell(row, SongClass));
    // Removing a song of a class above 5 keeps the singer class at 5, as adding one sets it.
    const int s = songClass > 5 ? 5 : CellInteger(ctx.allSong.Cell(row, SingerClass));
    const std::string sText = std::to_string(s);
    const bool classChanged = entry.singerClass != sText;
    if (classChanged) entry.singerClass = sText;
    const std::size_t place = ctx.lists.singers.IndexOf(&entry);
    const std::string name8 = FitField(entry.key, 8);
    std::string line = SingerLine(name8, entry.code, SingerGroup(c, s));
    // Each singer file is written only when its line changed. The 3Singerlist line is rebuilt only
    // on a class change, since the group does not enter it.
    if (line != entry.line) {
        entry.line = std::move(line);
        WriteSingerLine(ctx, prompts, listfile::kSingers, entry.line, place);
    }
    if (classChanged) {
        entry.line3 = SingerLine3(name8, entry.code, SingerClassDigit(entry.singerClass),
                                  StrokeGroup(entry.priority(), entry.key));
        WriteSingerLine(ctx, prompts, listfile::kSingers3, entry.line3, place);
    }
}

// 1-based position of the first full-width blank, 0 when there is none.
std::size_t FindFullWidthBlank(std::string_view text) {
    // Steps over two-byte characters whole, so the second byte of one character never starts a
    // match. Returning i + 1 keeps 0 free for "none".
    for (std::size_t i = 0; i < text.size(); i += IsLeadByte(text[i]) ? 2 : 1)
        if (text.substr(i, 2) == kFullWidthSpace) return i + 1;
    return 0;
}

}  // namespace

void AddSongToSingerLists(ListContext& ctx, Prompts& /*prompts*/, std::string_view singer,
                          int singerClass, int songClass, std::string_view priority) {
    // Songs of classes above 5 count under their class name, with singer class 5 and no priority,
    // so all songs of one such class share one entry.
    if (songClass > 5) {
        singer = SongClassName(songClass);
        singerClass = 5;
        priority = {};
    }
    const char group = SingerGroup(songClass, singerClass);
    const std::string name8 = SingerName8(singer);
    std::string key = TrimRightBlanks(name8);
    SingerTable& singers = ctx.lists.singers;
    // An existing entry only gains a song; its lines, class and place stay as they are.
    if (SingerEntry* entry = singers.Find(key)) {
        ++entry->songs;
        return;
    }
    SingerEntry entry;
    // The order key is made from `key` before `key` is moved into the entry.
    entry.order = MakeSingerOrderKey(ctx.collator, key, priority);
    entry.key = std::move(key);
    // The new entry takes the code just above the highest, keeping the codes dense.
    entry.code = 2001 + static_cast<int>(singers.size());
    entry.singerClass = std::to_string(singerClass);
    entry.songs = 1;
    entry.line = SingerLine(name8, entry.code, group);
    entry.line3 = SingerLine3(name8, entry.code, SingerClassDigit(entry.singerClass),
                              StrokeGroup(entry.priority(), name8));
    const std::size_t place = singers.PlaceFor(entry.order);
    // Taken before the insert, which grows the table.
    const bool atEnd = place == singers.size();
    const SingerEntry& placed = singers.Insert(place, std::move(entry));
    // With writes suspended the table still changes; only the files are left alone.
    if (ctx.flags.writesSuspended) return;
    if (atEnd) {
        // Failures are noted in the flags and reported when the change ends.
        (void)AppendListLine(ctx.flags, ListPath(ctx.listDirectory, listfile::kSingers),
                             placed.line, true);
        (void)AppendListLine(ctx.flags, ListPath(ctx.listDirectory, listfile::kSingers3),
                             placed.line3, true);
    } else {
        // An entry inserted inside the table shifts every later line down one, so both files are
        // rewritten from its place.
        RewriteSingerFilesFrom(ctx, place);
    }
}

void RemoveSongFromSingerLists(ListContext& ctx, Prompts& prompts, std::string_view singer,
                               int songClass) {
    // Pseudo-singers of classes above 5 are found by their class name, as AddSongToSingerLists
    // named them.
    if (songClass > 5) singer = SongClassName(songClass);
    SingerTable& singers = ctx.lists.singers;
    SingerEntry* entry = singers.Find(SingerKey(singer));
    if (!entry) return;
    // The count drops before the test, so an entry with one song goes away.
    if (--entry->songs > 0) {
        RecomputeSingerEntry(ctx, prompts, *entry, songClass);
        return;
    }
    RemoveSingerEntry(ctx, prompts, singers.IndexOf(entry));
}

std::optional<std::vector<std::size_t>> SingerPriorityRows(const ListContext& ctx,
                                                           std::string_view singer) {
    const SongTable& songs = ctx.allSong;
    const std::string lowerSinger = LowerBig5(singer);
    std::size_t first = 0;
    while (first < songs.size() && LowerBig5(songs.Cell(first, SingerName)) != lowerSinger) ++first;
    if (first >= songs.size()) return std::nullopt;
    const auto& m1 = ctx.lists.m1;
    // Without an M1 line for that row the code is empty.
    const std::string code = first < m1.size() ? std::string(m1[first]) : std::string();

    const std::string lead = SplitDuet(singer).first;
    std::vector<std::size_t> changed;
    for (std::size_t row = 0; row < songs.size(); ++row) {
        const std::string_view field = songs.Cell(row, SingerName);
        const bool own = row < m1.size() && m1[row] == code;
        // The substring test is a cheap filter before SplitDuet, and an empty lead matches
        // nothing. Example: for singer A, a field A&B is taken as led, but B&A is not.
        const bool led = !lead.empty() && field.find(lead) != std::string_view::npos &&
                         SplitDuet(field).first == lead;
        if (own || led) changed.push_back(row);
    }
    return changed;
}

bool MoveSingerForPriority(ListContext& ctx, Prompts& prompts, std::string_view singer,
                           std::string_view priority) {
    SingerTable& singers = ctx.lists.singers;
    SingerEntry* entry = singers.Find(SingerKey(singer));
    if (!entry) return true;
    // Keeps the first 15 bytes of the 3Singerlist line and rebuilds only the stroke group after
    // them.
    entry->line3 = entry->line3.substr(0, 15) + StrokeGroup(priority, entry->key) + ";";
    const SingerOrderKey moved = WithPriority(entry->order, priority);
    const std::size_t from = singers.IndexOf(entry);
    std::size_t to = from;
    // The search compares against every entry, the moved one included with its old key, since
    // SetOrderKey comes after it.
    for (std::size_t i = 0; i < singers.size(); ++i) {
        if (!SingerComesAfter(moved, singers[i].order)) {
            to = i;
            break;
        }
    }
    // The key changes through SetOrderKey before the move, which keeps the table's group index
    // right.
    singers.SetOrderKey(from, moved);
    if (to > from) {
        // `to` counts places before the entry leaves `from`, and after that every later place is
        // one less. Example: from 2 and to 5 put the entry at 4, just before the entry that was at
        // 5.
        singers.Move(from, to - 1);
        return RewriteSingerFilesFrom(ctx, from);
    }
    if (to < from) {
        singers.Move(from, to);
        // Rewriting from the lower of the two places covers every line that moved.
        return RewriteSingerFilesFrom(ctx, to);
    }
    // An entry that keeps its place changes only its 3Singerlist line.
    return WriteSingerLine(ctx, prompts, listfile::kSingers3, entry->line3, from);
}

std::pair<std::string, std::string> SplitDuet(std::string_view field) {
    std::size_t at = FindFullWidthBlank(field);
    std::size_t width = 2;
    // Without a full-width blank, the ASCII marks are tried in turn over the whole field, so a &
    // anywhere wins over an earlier +. Example: A+B&C splits into A+B and C.
    if (at == 0) {
        width = 1;
        for (char mark : {'&', '+', ' '}) {
            at = FindByte(field, 1, mark);
            if (at != 0) break;
        }
    }
    if (at == 0) return {TrimBlanks(field), std::string()};
    // `at` is 1-based and `width` skips the mark. Example: for A&B, at is 2, which gives A and B.
    return {TrimBlanks(field.substr(0, at - 1)), TrimBlanks(field.substr(at - 1 + width))};
}

}  // namespace songdisk
