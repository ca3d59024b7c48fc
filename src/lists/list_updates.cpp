/*
 * Keeps the in-memory lists and the list files in step when one catalogue row changes. Each update
 * rebuilds the row's line from allSong, stores it with PutLine, and then writes it at that row's
 * place in the file, so memory is changed even when the write fails. UpdateMarkLists routes a
 * changed column: the selection mark goes to the autolist, and a mark column goes to its M5x list
 * and then to the row's 3M3.txt record. The autolist is sorted by the collator, and its file is
 * patched only from the changed position onward.
 */
#include "lists/list_updates.h"

#include <algorithm>

#include "catalogue/catalogue_file.h"
#include "catalogue/settings.h"
#include "catalogue/song_table.h"
#include "lists/list_context.h"
#include "lists/list_files.h"
#include "lists/list_lines.h"
#include "lists/list_state.h"
#include "lists/list_writers.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/collation.h"
#include "text/texts.h"

namespace songdisk {

namespace {

void PutLine(FixedLines& list, std::size_t row, std::string_view line) {
    list.Put(row, line);
}

bool WriteLine(ListContext& ctx, Prompts& prompts, std::string_view name, std::string_view line,
               std::size_t row) {
    return WriteStringToFile(ctx.flags, prompts, ListPath(ctx.listDirectory, name), line, row);
}

// The line to the first file and, when that worked, to the second.
bool WritePair(ListContext& ctx, Prompts& prompts, std::string_view first, std::string_view second,
               std::string_view line, std::size_t row) {
    // The && skips the second write when the first fails, so the second file can then be one line
    // behind memory.
    return WriteLine(ctx, prompts, first, line, row) && WriteLine(ctx, prompts, second, line, row);
}

}  // namespace

bool UpdateSlistLine(ListContext& ctx, Prompts& prompts, std::size_t row) {
    // A row past the table fails here, before memory or any file is touched.
    if (row >= ctx.allSong.size()) return false;
    std::string line = SlistLine(ctx, row);
    PutLine(ctx.lists.slist, row, line);
    return WritePair(ctx, prompts, listfile::kSlist, listfile::kSlist3, line, row);
}

bool UpdateAndSaveMX(ListContext& ctx, Prompts& prompts, int x, std::size_t row) {
    // A bad x is reported through the prompts, while a bad row below fails silently.
    if (x < 1 || x > 5) {
        prompts.ShowError(T(Txt::UpdateAndSaveMXError));
        return false;
    }
    if (row >= ctx.allSong.size()) return false;
    const SongRowView song = ctx.allSong[row];
    ListState& lists = ctx.lists;
    using namespace listfile;
    switch (x) {
        case 1: {
            std::string line = SingerCodeLine(lists, song);
            PutLine(lists.m1, row, line);
            return WritePair(ctx, prompts, kM1, kM1_3, line, row);
        }
        case 2:
        case 3: {
            // 3M2 combines language and word group, so a change to either one also rebuilds and
            // rewrites the 3M2 line after the M2 or M3 line.
            std::string line = x == 2 ? LanguageLine(song) : WordGroupLine(song);
            PutLine(x == 2 ? lists.m2 : lists.m3, row, line);
            std::string line32 = LanguageWordGroupLine(song);
            PutLine(lists.m32, row, line32);
            return WriteLine(ctx, prompts, x == 2 ? kM2 : kM3, line, row) &&
                   WriteLine(ctx, prompts, kM2_3, line32, row);
        }
        case 4: {
            std::string line = NumberLine(song);
            PutLine(lists.m4, row, line);
            return WritePair(ctx, prompts, kM4, kM4_3, line, row);
        }
        // Only x == 5 reaches here, because x was checked above. Under method 0 only 3M51.txt
        // holds the phonetic list.
        default: {
            const int method = PhoneticMethod(ctx);
            std::string line = PhoneticLine(song[PingYing], method);
            PutLine(lists.m5, row, line);
            if (method == 0) return WriteLine(ctx, prompts, kM51_3, line, row);
            return WritePair(ctx, prompts, kM5, kM5_3, line, row);
        }
    }
}

bool UpdateAndSaveM5X(ListContext& ctx, Prompts& prompts, int x, std::size_t row) {
    if (x < 1 || x > 5) {
        prompts.ShowError(T(Txt::UpdateAndSaveM5XError));
        return false;
    }
    if (row >= ctx.allSong.size()) return false;
    std::string line = MarkLine(ctx.allSong[row], x);
    PutLine(ctx.lists.m5x[static_cast<std::size_t>(x - 1)], row, line);
    return WriteStringToFile(ctx.flags, prompts, MarkListPath(ctx.listDirectory, x), line, row);
}

bool Update3M3Record(const ListContext& ctx, std::size_t row) {
    if (ctx.flags.writesSuspended) return true;
    const auto path = ListPath(ctx.listDirectory, listfile::kMarks3);
    if (!FileExists(path)) return false;
    // Records are 7 bytes each, so row 3 is written at byte 21. It reads the mark lists in memory,
    // which must already hold the row's new line.
    return WriteAt(path, static_cast<std::uint64_t>(row) * 7, MarkRecord(ctx.lists, row));
}

bool UpdateAutolist(ListContext& ctx, std::size_t row) {
    // A row past the table counts as nothing to do and succeeds.
    if (row >= ctx.allSong.size()) return true;
    const std::string number(ctx.allSong.Cell(row, SongNumber));
    std::vector<std::string>& autolist = ctx.lists.autolist;
    const auto path = ListPath(ctx.listDirectory, listfile::kAutolist);
    const auto found = std::find(autolist.begin(), autolist.end(), number);
    if (ctx.allSong.Cell(row, SelectMark) != "*") {
        if (found == autolist.end()) return true;
        const auto place = static_cast<std::size_t>(found - autolist.begin());
        // The length is taken before erase, which invalidates found; TruncateListAt needs it to
        // find the cut point.
        const std::size_t lineLength = found->size();
        autolist.erase(found);
        if (autolist.empty())
            return ctx.flags.writesSuspended || !FileExists(path) || RemoveFile(path);
        // Later entries shift up one place, so the file is rewritten from the removed place. If
        // the last entry was removed, the file is cut at that place and the terminator is kept.
        if (place < autolist.size()) return RewriteListFrom(ctx.flags, path, autolist, true, place);
        return TruncateListAt(ctx.flags, path, lineLength, true, place);
    }
    // A song that is already listed is not added twice.
    if (found != autolist.end()) return true;
    // The number goes before the first entry that collates after it, or at the end when there is
    // none. For example, with "0100" and "0300", the number "0200" lands at place 1.
    const auto after = std::find_if(autolist.begin(), autolist.end(), [&](const std::string& s) {
        return ctx.collator.Compare(s, number) > 0;
    });
    if (after == autolist.end()) {
        autolist.push_back(number);
        return AppendListLine(ctx.flags, path, number, true);
    }
    const auto place = static_cast<std::size_t>(after - autolist.begin());
    autolist.insert(after, number);
    return RewriteListFrom(ctx.flags, path, autolist, true, place);
}

bool UpdateMarkLists(ListContext& ctx, Prompts& prompts, std::size_t row, int column) {
    if (column == SelectMark) return UpdateAutolist(ctx, row);
    const auto it = std::find(kMarkColumns.begin(), kMarkColumns.end(), column);
    if (it == kMarkColumns.end()) return true;
    // The mark's place in kMarkColumns gives x, so the third column listed is written to M53.txt.
    const bool ok =
        UpdateAndSaveM5X(ctx, prompts, static_cast<int>(it - kMarkColumns.begin()) + 1, row);
    // Because ok is on the right, the 3M3.txt record is written even when the M5x write failed.
    return Update3M3Record(ctx, row) && ok;
}

}  // namespace songdisk
