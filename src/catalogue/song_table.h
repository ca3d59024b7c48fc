// AllSong: the in-memory catalogue, one row of text cells per song in catalogue order, with
// the look-ups by song number and by name kept in step with every change. The look-up by name
// is made on its first use: opening and listing a library never need it.
//
// The rows are kept compactly: the cells of every row, without their padding, follow one
// another in one text buffer, and each row keeps where its cells end. A cell changed after its
// row was added lives in an overlay beside the buffer. A cell is read as a string_view, which
// stays valid until that cell is changed or a row is added (the buffer may move then).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// A row of cells held by its caller, as given to SongTable::Append.
using SongRow = std::array<std::string, kAllSongColumns>;

class SongTable;

// The cell an unscrambled catalogue line gives a record field, as SongTable::AppendLine keeps
// it: the field's bytes without their padding (empty when the line stops before the field).
std::string_view RecordCell(std::string_view line, int field);

// One row's cells, read through the table (or from a row held by the caller).
class SongRowView {
public:
    SongRowView(const SongTable& table, std::size_t row) : table_(&table), row_(row) {}
    SongRowView(const SongRow& row) : owned_(&row) {}  // NOLINT: a held row reads the same
    std::string_view operator[](int column) const;
    std::size_t Row() const { return row_; }

private:
    const SongTable* table_ = nullptr;
    const SongRow* owned_ = nullptr;
    std::size_t row_ = 0;
};

class SongTable {
public:
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    SongRowView operator[](std::size_t row) const { return SongRowView(*this, row); }
    std::string_view Cell(std::size_t row, int column) const;
    // The 18 record fields of a row.
    SongRecord Record(std::size_t row) const;
    // A copy of all the cells of a row.
    SongRow CopyRow(std::size_t row) const;

    void Append(const SongRow& row);
    // Appends a song straight from its catalogue line (unscrambled, 125 bytes or fewer), with
    // its singer's word and stroke counts: the load of a whole catalogue, without a SongRow.
    void AppendLine(std::string_view line, int singerWords, int singerStrokes);
    void SetCell(std::size_t row, int column, std::string value);
    // Removes `count` rows from `first` on; the rows after them move up.
    void EraseRows(std::size_t first, std::size_t count);
    // Moves a row to another place; the rows between shift by one.
    void MoveRow(std::size_t from, std::size_t to);
    void Clear();
    // Makes room for n rows holding about textBytes bytes of cells.
    void Reserve(std::size_t n, std::size_t textBytes = 0);

    // Row of the first song with exactly this number, or -1.
    int FindRowByNumber(std::string_view number) const;
    // Row of the first song with the same name and song class (letter case ignored in names)
    // that shares a singer with `singer`, skipping the song numbered exceptedNumber; or -1.
    int FindSameSong(std::string_view name, std::string_view singer,
                     std::string_view exceptedNumber, std::string_view songClass) const;
    // Row of the first song of this name, letter case ignored, or -1.
    int FindSongByName(std::string_view name) const;

private:
    // Where a row's record cells lie in text_: cell c runs from end[c-1] (0 for c = 0) to
    // end[c], counted from start. The singer counts are kept as numbers; any other extra cell,
    // and any cell changed later, is in the overlay (hasOverlay set).
    struct RowCells {
        std::uint32_t id = 0;  // the row's key in the overlay, kept when rows move
        std::uint32_t start = 0;
        std::array<std::uint8_t, kFieldCount> end{};
        bool hasOverlay = false;
        std::uint16_t singerWords = 0;
        std::uint16_t singerStrokes = 0;
    };
    using Index = std::unordered_map<std::string, std::vector<int>>;
    std::uint64_t OverlayKey(std::size_t row, int column) const {
        return static_cast<std::uint64_t>(rows_[row].id) * kAllSongColumns +
               static_cast<std::uint64_t>(column);
    }
    // The look-ups by number and by name made again after rows moved.
    void Reindex();
    static void IndexAdd(Index& index, const std::string& key, int row);
    static void IndexRemove(Index& index, const std::string& key, int row);
    // Stores a cell into the overlay, or for the singer counts as a number when it is one.
    void PutOverlay(std::size_t row, int column, std::string value);
    void Added(std::size_t row);
    // The name index, made when first asked for.
    const Index& ByLowerName() const;
    void NumberAdd(std::string_view number, int row);
    void NumberRemove(std::string_view number, int row);

    std::string text_;
    std::vector<RowCells> rows_;
    std::unordered_map<std::uint64_t, std::string> overlay_;
    std::uint32_t nextId_ = 0;
    mutable Index byLowerName_;  // lower-cased name -> rows, ascending; while nameIndexMade_
    mutable bool nameIndexMade_ = false;
    // Five-digit song number -> its first row or -1, sized on the first row; numbers of any
    // other form (a damaged catalogue) in otherNumbers_.
    std::vector<int> firstRowOfNumber_;
    Index otherNumbers_;  // song number -> rows, ascending
};

inline std::string_view SongRowView::operator[](int column) const {
    return owned_ ? std::string_view((*owned_)[static_cast<std::size_t>(column)])
                  : table_->Cell(row_, column);
}

}  // namespace songdisk
