/*
 * Keeps the song rows compactly: each row's record cells lie back to back in one shared byte
 * buffer, described by a start offset and one-byte end offsets, and the two singer counts are held
 * as small numbers. A cell that does not fit this form, and every SetCell value other than a plain
 * count, goes to an overlay map keyed by row and column, which Cell consults first for a flagged
 * row. Two look-ups follow the rows: the first row of each song number, kept current on every
 * change, and a case-folded name index built only on first use and dropped whenever rows shift.
 */
#include "catalogue/song_table.h"

#include <algorithm>
#include <cstring>

#include "text/big5.h"
#include "text/names.h"

namespace songdisk {

namespace {

// One slot per five-digit number, 00000 to 99999, so a number's slot is its value.
constexpr std::size_t kNumberSlots = 100000;
// Cell bytes a row keeps in the buffer; a row's record cells fit (at most 125 bytes), and a
// longer cell given by a caller goes to the overlay.
constexpr std::size_t kRowTextLimit = 255;
// Singer counts below this are kept as numbers; any other text goes to the overlay.
constexpr unsigned kCountLimit = 10000;

// The slot of a five-digit song number, or -1 for text of any other form.
int NumberSlot(std::string_view number) {
    // Example: "00101" gives slot 101; "101" and "0010A" give -1.
    if (number.size() != 5) return -1;
    int slot = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return -1;
        slot = slot * 10 + (c - '0');
    }
    return slot;
}

// The decimal text of n < kCountLimit, from one table of four-digit numbers.
std::string_view CountText(unsigned n) {
    // Built once, on first use: entry i holds i as four digits with leading zeros, and the
    // returned view points into this table, so it stays valid for the program's life.
    static const std::array<char, kCountLimit* 4> digits = [] {
        std::array<char, kCountLimit * 4> d{};
        for (unsigned i = 0; i < kCountLimit; ++i) {
            d[i * 4 + 0] = static_cast<char>('0' + i / 1000);
            d[i * 4 + 1] = static_cast<char>('0' + i / 100 % 10);
            d[i * 4 + 2] = static_cast<char>('0' + i / 10 % 10);
            d[i * 4 + 3] = static_cast<char>('0' + i % 10);
        }
        return d;
    }();
    // Example: n = 42 has length 2 and starts at 42*4 + 2, past the two zeros of "0042", giving
    // "42".
    const std::size_t length = n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1;
    return {digits.data() + n * 4 + (4 - length), length};
}

// The count a text reads as when it is the decimal text CountText gives; else false.
bool ParseCount(std::string_view text, unsigned& n) {
    // Only the canonical form passes ("007", "" and "12345" fail), so a count stored inline reads
    // back through CountText as exactly the text it came from.
    if (text.empty() || text.size() > 4 || (text.size() > 1 && text[0] == '0')) return false;
    n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

}  // namespace

std::string_view SongTable::Cell(std::size_t row, int column) const {
    // Only the column is checked; row must be an existing row.
    if (column < 0 || column >= static_cast<int>(kAllSongColumns)) return {};
    const RowCells& r = rows_[row];
    // An overlay entry wins over the buffer and the inline counts; unflagged rows skip the map
    // look-up.
    if (r.hasOverlay) {
        auto it = overlay_.find(OverlayKey(row, column));
        if (it != overlay_.end()) return it->second;
    }
    if (column < static_cast<int>(kFieldCount)) {
        // A field runs from the previous field's end offset to its own: end[1] = 5 and end[2] = 12
        // make field 2 the row's bytes 5 to 11.
        const std::size_t begin = column == 0 ? 0 : r.end[static_cast<std::size_t>(column - 1)];
        return {text_.data() + r.start + begin, r.end[static_cast<std::size_t>(column)] - begin};
    }
    if (column == SingerWords) return CountText(r.singerWords);
    if (column == SingerStrokes) return CountText(r.singerStrokes);
    // Any other column past the record fields reads as empty unless the overlay holds it.
    return {};
}

SongRecord SongTable::Record(std::size_t row) const {
    SongRecord r;
    for (std::size_t f = 0; f < kFieldCount; ++f)
        r[f] = std::string(Cell(row, static_cast<int>(f)));
    return r;
}

SongRow SongTable::CopyRow(std::size_t row) const {
    SongRow r;
    for (std::size_t c = 0; c < kAllSongColumns; ++c)
        r[c] = std::string(Cell(row, static_cast<int>(c)));
    return r;
}

// Row lists stay in ascending order, so front() gives the lowest row holding a key.
void SongTable::IndexAdd(Index& index, const std::string& key, int row) {
    auto& rows = index[key];
    rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
}

void SongTable::IndexRemove(Index& index, const std::string& key, int row) {
    auto it = index.find(key);
    if (it == index.end()) return;
    auto& rows = it->second;
    auto pos = std::lower_bound(rows.begin(), rows.end(), row);
    if (pos != rows.end() && *pos == row) rows.erase(pos);
    // An emptied key is erased, so a key that is found has at least one row, which the finders'
    // front() calls rely on.
    if (rows.empty()) index.erase(it);
}

const SongTable::Index& SongTable::ByLowerName() const {
    // Built from every row in order, so its lists start sorted; Added and SetCell then keep it
    // current, and Reindex drops it to be rebuilt here.
    if (!nameIndexMade_) {
        byLowerName_.reserve(rows_.size());
        for (std::size_t r = 0; r < rows_.size(); ++r)
            byLowerName_[LowerBig5(Cell(r, SongName))].push_back(static_cast<int>(r));
        nameIndexMade_ = true;
    }
    return byLowerName_;
}

void SongTable::NumberAdd(std::string_view number, int row) {
    const int slot = NumberSlot(number);
    if (slot < 0) {
        IndexAdd(otherNumbers_, std::string(number), row);
        return;
    }
    // The table is allocated only when the first five-digit number arrives; -1 marks a free slot.
    if (firstRowOfNumber_.empty()) firstRowOfNumber_.assign(kNumberSlots, -1);
    int& first = firstRowOfNumber_[static_cast<std::size_t>(slot)];
    // Keeps the lowest row with the number, so a duplicate added later leaves the slot as it is.
    if (first < 0 || row < first) first = row;
}

void SongTable::NumberRemove(std::string_view number, int row) {
    const int slot = NumberSlot(number);
    if (slot < 0) {
        IndexRemove(otherNumbers_, std::string(number), row);
        return;
    }
    int& first = firstRowOfNumber_[static_cast<std::size_t>(slot)];
    // Only removing the row the slot points at changes anything; that row is the lowest, so the
    // successor search looks only further down.
    if (first != row) return;
    // A number given twice: the next row that has it comes forward.
    first = -1;
    for (std::size_t r = static_cast<std::size_t>(row) + 1; r < rows_.size(); ++r) {
        if (Cell(r, SongNumber) == number) {
            first = static_cast<int>(r);
            break;
        }
    }
}

void SongTable::PutOverlay(std::size_t row, int column, std::string value) {
    RowCells& r = rows_[row];
    unsigned count = 0;
    // A canonical count goes into the row itself and drops any overlay text for it; other count
    // texts and every other column go to the overlay.
    if ((column == SingerWords || column == SingerStrokes) && ParseCount(value, count)) {
        (column == SingerWords ? r.singerWords : r.singerStrokes) =
            static_cast<std::uint16_t>(count);
        if (r.hasOverlay) overlay_.erase(OverlayKey(row, column));
        return;
    }
    overlay_[OverlayKey(row, column)] = std::move(value);
    // The flag stays set even after entries are erased; it only lets rows without overrides skip
    // the map.
    r.hasOverlay = true;
}

void SongTable::Added(std::size_t row) {
    const int r = static_cast<int>(row);
    // A new row is the highest, so push_back keeps the name list sorted.
    if (nameIndexMade_) byLowerName_[LowerBig5(Cell(row, SongName))].push_back(r);
    NumberAdd(Cell(row, SongNumber), r);
}

void SongTable::Append(const SongRow& row) {
    const std::size_t r = rows_.size();
    RowCells cells;
    cells.id = nextId_++;
    cells.start = static_cast<std::uint32_t>(text_.size());
    std::size_t used = 0;
    std::vector<int> overflow;
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        const std::string& v = row[f];
        // Fields are packed while the total stays within 255 bytes, the most a one-byte end offset
        // holds; a field that would pass it keeps an empty span and goes to the overlay, yet later
        // smaller fields may still fit. Example: fields of 200, 100 and 30 bytes give ends 200,
        // 200, 230.
        if (used + v.size() <= kRowTextLimit) {
            text_ += v;
            used += v.size();
        } else {
            overflow.push_back(static_cast<int>(f));
        }
        cells.end[f] = static_cast<std::uint8_t>(used);
    }
    // The row must be in rows_ before PutOverlay, which flags it through rows_[row].
    rows_.push_back(cells);
    for (int f : overflow) PutOverlay(r, f, row[static_cast<std::size_t>(f)]);
    if (!row[DeleteMark].empty()) PutOverlay(r, DeleteMark, row[DeleteMark]);
    if (!row[ZrWork].empty()) PutOverlay(r, ZrWork, row[ZrWork]);
    PutOverlay(r, SingerWords, row[SingerWords]);
    PutOverlay(r, SingerStrokes, row[SingerStrokes]);
    Added(r);
}

std::string_view RecordCell(std::string_view line, int field) {
    const auto f = static_cast<std::size_t>(field);
    // kFieldStart counts from 1; a field starting past the line's end is empty, and one cut by the
    // line's end keeps what is there.
    const std::size_t start = kFieldStart[f] - 1;
    if (start >= line.size()) return {};
    const std::string_view text = line.substr(start, kFieldWidth[f]);
    // A one-byte field is empty when it is a blank; a wider field is cut to TrimmedRightLength.
    return text.substr(0, text.size() == 1 ? (text[0] == ' ' ? 0 : 1) : TrimmedRightLength(text));
}

void SongTable::AppendLine(std::string_view line, int singerWords, int singerStrokes) {
    RowCells cells;
    cells.id = nextId_++;
    cells.start = static_cast<std::uint32_t>(text_.size());
    // The cells are gathered first and joined to the text in one piece; each is cut to its
    // field's width, and the fields lie within the record, so they never hold more than it.
    static_assert(kFieldStart[kFieldCount - 1] - 1 + kFieldWidth[kFieldCount - 1] <= kRecordLength);
    char cellBytes[kRecordLength];
    std::size_t used = 0;
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        const std::string_view cell = RecordCell(line, static_cast<int>(f));
        // Empty cells are skipped, since their data pointer may be null.
        if (!cell.empty()) std::memcpy(cellBytes + used, cell.data(), cell.size());
        used += cell.size();
        cells.end[f] = static_cast<std::uint8_t>(used);
    }
    text_.append(cellBytes, used);
    // Both counts stay inline only when both lie in 0..9999; otherwise both pass through
    // PutOverlay as decimal text, where -1 stays in the overlay as "-1" because ParseCount rejects
    // the sign.
    const bool countsFit = singerWords >= 0 && singerStrokes >= 0 &&
                           static_cast<unsigned>(singerWords) < kCountLimit &&
                           static_cast<unsigned>(singerStrokes) < kCountLimit;
    if (countsFit) {
        cells.singerWords = static_cast<std::uint16_t>(singerWords);
        cells.singerStrokes = static_cast<std::uint16_t>(singerStrokes);
    }
    const std::size_t r = rows_.size();
    rows_.push_back(cells);
    if (!countsFit) {
        PutOverlay(r, SingerWords, std::to_string(singerWords));
        PutOverlay(r, SingerStrokes, std::to_string(singerStrokes));
    }
    Added(r);
}

void SongTable::SetCell(std::size_t row, int column, std::string value) {
    if (column < 0 || column >= static_cast<int>(kAllSongColumns)) return;
    if (column == SongName && nameIndexMade_) {
        IndexRemove(byLowerName_, LowerBig5(Cell(row, column)), static_cast<int>(row));
        IndexAdd(byLowerName_, LowerBig5(value), static_cast<int>(row));
    } else if (column == SongNumber) {
        // The old number is copied, since Cell's view may point into the overlay entry PutOverlay
        // replaces.
        const std::string old(Cell(row, column));
        PutOverlay(row, column, std::move(value));
        NumberRemove(old, static_cast<int>(row));
        NumberAdd(Cell(row, column), static_cast<int>(row));
        return;
    }
    PutOverlay(row, column, std::move(value));
}

void SongTable::Reindex() {
    // Row indexes have shifted: the name index waits to be rebuilt on next use, and numbers are
    // added again in row order, so each slot again holds its lowest row.
    byLowerName_.clear();
    nameIndexMade_ = false;
    firstRowOfNumber_.clear();
    otherNumbers_.clear();
    for (std::size_t r = 0; r < rows_.size(); ++r)
        NumberAdd(Cell(r, SongNumber), static_cast<int>(r));
}

void SongTable::EraseRows(std::size_t first, std::size_t count) {
    if (first >= rows_.size()) return;
    count = std::min(count, rows_.size() - first);
    if (first + count == rows_.size()) {
        // Rows at the end: only their own keys leave the look-ups.
        for (std::size_t r = first; r < first + count; ++r) {
            NumberRemove(Cell(r, SongNumber), static_cast<int>(r));
            if (nameIndexMade_)
                IndexRemove(byLowerName_, LowerBig5(Cell(r, SongName)), static_cast<int>(r));
        }
        for (std::size_t r = first; r < first + count; ++r)
            if (rows_[r].hasOverlay)
                for (int c = 0; c < static_cast<int>(kAllSongColumns); ++c)
                    overlay_.erase(OverlayKey(r, c));
        // Only rows at the end left, so no other row's index changed and no reindex is needed.
        rows_.resize(first);
        return;
    }
    for (std::size_t r = first; r < first + count; ++r)
        if (rows_[r].hasOverlay)
            for (int c = 0; c < static_cast<int>(kAllSongColumns); ++c)
                overlay_.erase(OverlayKey(r, c));
    // The cells' bytes stay in the buffer unused: erasing is rare, the buffer small.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(first),
                rows_.begin() + static_cast<std::ptrdiff_t>(first + count));
    Reindex();
}

void SongTable::MoveRow(std::size_t from, std::size_t to) {
    if (from >= rows_.size() || to >= rows_.size() || from == to) return;
    const auto at = [this](std::size_t r) {
        return rows_.begin() + static_cast<std::ptrdiff_t>(r);
    };
    // Example: from = 1, to = 3 turns a b c d into a c d b; moving up, the rows between shift down
    // by one.
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
    Reindex();
}

void SongTable::Clear() {
    // nextId_ restarts too, so ids begin again from 0.
    nextId_ = 0;
    text_.clear();
    rows_.clear();
    overlay_.clear();
    byLowerName_.clear();
    nameIndexMade_ = false;
    firstRowOfNumber_.clear();
    otherNumbers_.clear();
}

void SongTable::Reserve(std::size_t n, std::size_t textBytes) {
    rows_.reserve(n);
    text_.reserve(textBytes);
}

int SongTable::FindRowByNumber(std::string_view number) const {
    const int slot = NumberSlot(number);
    if (slot >= 0)
        return firstRowOfNumber_.empty() ? -1 : firstRowOfNumber_[static_cast<std::size_t>(slot)];
    auto it = otherNumbers_.find(std::string(number));
    return it == otherNumbers_.end() ? -1 : it->second.front();
}

int SongTable::FindSameSong(std::string_view name, std::string_view singer,
                            std::string_view exceptedNumber, std::string_view songClass) const {
    // Candidates are the rows whose name matches after LowerBig5, in ascending order, so the first
    // match is the lowest row.
    const Index& byLowerName = ByLowerName();
    auto it = byLowerName.find(LowerBig5(name));
    if (it == byLowerName.end()) return -1;
    const std::string lowerSinger = LowerBig5(singer);
    std::vector<std::string> givenParts;
    bool partsMade = false;
    for (int row : it->second) {
        const auto r = static_cast<std::size_t>(row);
        if (!exceptedNumber.empty() && Cell(r, SongNumber) == exceptedNumber) continue;
        if (Cell(r, SongClass) != songClass) continue;
        const std::string rowSinger = LowerBig5(Cell(r, SingerName));
        // Singers also match when any non-empty part of the row's singers, as SplitSingers divides
        // them, is a part of the given singer; the given parts are split once, when first needed.
        if (rowSinger == lowerSinger) return row;
        if (!partsMade) {
            givenParts = SplitSingers(lowerSinger);
            partsMade = true;
        }
        for (const std::string& part : SplitSingers(rowSinger)) {
            if (!part.empty() &&
                std::find(givenParts.begin(), givenParts.end(), part) != givenParts.end())
                return row;
        }
    }
    return -1;
}

int SongTable::FindSongByName(std::string_view name) const {
    const Index& byLowerName = ByLowerName();
    auto it = byLowerName.find(LowerBig5(name));
    return it == byLowerName.end() ? -1 : it->second.front();
}

}  // namespace songdisk
