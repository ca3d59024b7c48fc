#include "catalogue/song_table.h"

#include <algorithm>

#include "text/big5.h"
#include "text/names.h"

namespace songdisk {

SongRecord SongTable::Record(std::size_t row) const {
    SongRecord r;
    std::copy_n(rows_[row].begin(), kFieldCount, r.begin());
    return r;
}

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
    if (rows.empty()) index.erase(it);
}

namespace {

constexpr std::size_t kNumberSlots = 100000;

// The slot of a five-digit song number, or -1 for text of any other form.
int NumberSlot(std::string_view number) {
    if (number.size() != 5) return -1;
    int slot = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return -1;
        slot = slot * 10 + (c - '0');
    }
    return slot;
}

}  // namespace

const SongTable::Index& SongTable::ByLowerName() const {
    if (!nameIndexMade_) {
        byLowerName_.reserve(rows_.size());
        for (std::size_t r = 0; r < rows_.size(); ++r)
            byLowerName_[LowerBig5(rows_[r][SongName])].push_back(static_cast<int>(r));
        nameIndexMade_ = true;
    }
    return byLowerName_;
}

void SongTable::NumberAdd(const std::string& number, int row) {
    const int slot = NumberSlot(number);
    if (slot < 0) {
        IndexAdd(otherNumbers_, number, row);
        return;
    }
    if (firstRowOfNumber_.empty()) firstRowOfNumber_.assign(kNumberSlots, -1);
    int& first = firstRowOfNumber_[static_cast<std::size_t>(slot)];
    if (first < 0 || row < first) first = row;
}

void SongTable::NumberRemove(const std::string& number, int row) {
    const int slot = NumberSlot(number);
    if (slot < 0) {
        IndexRemove(otherNumbers_, number, row);
        return;
    }
    int& first = firstRowOfNumber_[static_cast<std::size_t>(slot)];
    if (first != row) return;
    // A number given twice: the next row that has it comes forward.
    first = -1;
    for (std::size_t r = static_cast<std::size_t>(row) + 1; r < rows_.size(); ++r) {
        if (rows_[r][SongNumber] == number) {
            first = static_cast<int>(r);
            break;
        }
    }
}

void SongTable::Append(SongRow row) {
    const int r = static_cast<int>(rows_.size());
    if (nameIndexMade_) byLowerName_[LowerBig5(row[SongName])].push_back(r);
    NumberAdd(row[SongNumber], r);
    rows_.push_back(std::move(row));
}

void SongTable::SetCell(std::size_t row, int column, std::string value) {
    std::string& cell = rows_[row][column];
    if (column == SongName) {
        if (nameIndexMade_) {
            IndexRemove(byLowerName_, LowerBig5(cell), static_cast<int>(row));
            IndexAdd(byLowerName_, LowerBig5(value), static_cast<int>(row));
        }
    } else if (column == SongNumber) {
        const std::string old = std::move(cell);
        cell = value;
        NumberRemove(old, static_cast<int>(row));
        NumberAdd(cell, static_cast<int>(row));
        return;
    }
    cell = std::move(value);
}

void SongTable::Clear() {
    rows_.clear();
    byLowerName_.clear();
    nameIndexMade_ = false;
    firstRowOfNumber_.clear();
    otherNumbers_.clear();
}

void SongTable::Reserve(std::size_t n) {
    rows_.reserve(n);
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
    const Index& byLowerName = ByLowerName();
    auto it = byLowerName.find(LowerBig5(name));
    if (it == byLowerName.end()) return -1;
    const std::string lowerSinger = LowerBig5(singer);
    std::vector<std::string> givenParts;
    bool partsMade = false;
    for (int row : it->second) {
        const SongRow& r = rows_[static_cast<std::size_t>(row)];
        if (!exceptedNumber.empty() && r[SongNumber] == exceptedNumber) continue;
        if (r[SongClass] != songClass) continue;
        const std::string rowSinger = LowerBig5(r[SingerName]);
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
