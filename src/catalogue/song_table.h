// AllSong: the in-memory catalogue, one row of text cells per song in catalogue order, with
// the look-ups by song number and by name kept in step with every change. The look-up by name
// is made on its first use: opening and listing a library never need it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/record.h"

namespace songdisk {

// Columns beyond the 18 record fields.
enum ExtraColumn : int {
    DeleteMark = 18,     // "*" when marked for deletion; memory only
    SingerWords = 19,    // WordCount of the singer field
    SingerStrokes = 20,  // StrokeCount of the singer field
    ZrWork = 21,         // working column of the ZR export
};
inline constexpr std::size_t kAllSongColumns = 22;
inline constexpr std::size_t kGridColumns = 19;

using SongRow = std::array<std::string, kAllSongColumns>;

class SongTable {
public:
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const SongRow& operator[](std::size_t row) const { return rows_[row]; }
    const std::string& Cell(std::size_t row, int column) const { return rows_[row][column]; }
    // The 18 record fields of a row.
    SongRecord Record(std::size_t row) const;

    void Append(SongRow row);
    void SetCell(std::size_t row, int column, std::string value);
    void Clear();
    // Makes room for n rows at once.
    void Reserve(std::size_t n);

    // Row of the first song with exactly this number, or -1.
    int FindRowByNumber(std::string_view number) const;
    // Row of the first song with the same name and song class (letter case ignored in names)
    // that shares a singer with `singer`, skipping the song numbered exceptedNumber; or -1.
    int FindSameSong(std::string_view name, std::string_view singer,
                     std::string_view exceptedNumber, std::string_view songClass) const;
    // Row of the first song of this name, letter case ignored, or -1.
    int FindSongByName(std::string_view name) const;

private:
    using Index = std::unordered_map<std::string, std::vector<int>>;
    static void IndexAdd(Index& index, const std::string& key, int row);
    static void IndexRemove(Index& index, const std::string& key, int row);
    // The name index, made when first asked for.
    const Index& ByLowerName() const;
    void NumberAdd(const std::string& number, int row);
    void NumberRemove(const std::string& number, int row);

    std::vector<SongRow> rows_;
    mutable Index byLowerName_;  // lower-cased name -> rows, ascending; while nameIndexMade_
    mutable bool nameIndexMade_ = false;
    // Five-digit song number -> its first row or -1, sized on the first row; numbers of any
    // other form (a damaged catalogue) in otherNumbers_.
    std::vector<int> firstRowOfNumber_;
    Index otherNumbers_;  // song number -> rows, ascending
};

}  // namespace songdisk
