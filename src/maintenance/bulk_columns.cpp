/*
 * Computes the new text of one catalogue column for the bulk commands and returns it as (row,
 * text) pairs for the caller to apply; the table itself is only read. Every command except
 * ClearedNewMarks goes through EveryRow, which calls its function once per row index in order, so
 * it always returns exactly songs.size() pairs. ClearedNewMarks filters instead and lists only the
 * rows whose 新進 cell equals "*" exactly, with no trimming. RejudgedDuets takes its yes-or-no from
 * IsJudgedDuet, which can also be called on its own.
 */
#include "maintenance/bulk_columns.h"

#include "catalogue/record.h"
#include "catalogue/song_table.h"
#include "lists/singer_updates.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/phonetic.h"

namespace songdisk {
namespace {

// Every row with the text f(row).
template <class F>
ColumnCells EveryRow(const SongTable& songs, F f) {
    // One pair per row is known in advance, so the vector is sized once before the loop.
    ColumnCells cells;
    cells.reserve(songs.size());
    for (std::size_t r = 0; r < songs.size(); ++r) cells.emplace_back(r, f(r));
    return cells;
}

}  // namespace

ColumnCells ClearedNewMarks(const SongTable& songs) {
    ColumnCells cells;
    for (std::size_t r = 0; r < songs.size(); ++r)
        if (std::string_view(songs.Cell(r, NewMark)) == "*") cells.emplace_back(r, std::string());
    return cells;
}

ColumnCells ClearedPriorities(const SongTable& songs) {
    // The function ignores its row, so every row gets the same empty text, marked or not.
    return EveryRow(songs, [](std::size_t) { return std::string(); });
}

ColumnCells RegeneratedPhonetics(const SongTable& songs, int method, const PhoneticTable& table,
                                 const KanaTables& kana) {
    return EveryRow(songs, [&](std::size_t r) {
        const std::string_view name = songs.Cell(r, SongName);
        // The class is compared as the exact text "6"; any other class text, including a padded
        // one, takes the phonetic code under the method.
        return std::string_view(songs.Cell(r, SongClass)) == "6"
                   ? KanaCode(name, method, kana)
                   : PhoneticCode(name, method, table);
    });
}

ColumnCells RegeneratedStrokes(const SongTable& songs) {
    return EveryRow(
        songs, [&](std::size_t r) { return std::to_string(StrokeCount(songs.Cell(r, SongName))); });
}

bool IsJudgedDuet(std::string_view singerClass, std::string_view songClass,
                  std::string_view singerField) {
    // The cheap tests come first, so SplitDuet runs only on a singer field that holds a
    // double-byte character.
    if (singerClass == "4" || songClass == "6" || !HasDoubleByte(singerField)) return false;
    const auto [first, second] = SplitDuet(singerField);
    return !first.empty() && !second.empty();
}

ColumnCells RejudgedDuets(const SongTable& songs) {
    return EveryRow(songs, [&](std::size_t r) {
        const std::string_view singerClass = songs.Cell(r, SingerClass);
        if (IsJudgedDuet(singerClass, songs.Cell(r, SongClass), songs.Cell(r, SingerName)))
            return std::string("6");
        return std::string(singerClass);
    });
}

ColumnCells DefaultVolumes(const SongTable& songs, int defaultVolume) {
    // The code is worked out once and copied into every row.
    const std::string code = VolumeCode(defaultVolume);
    return EveryRow(songs, [&](std::size_t) { return code; });
}

}  // namespace songdisk
