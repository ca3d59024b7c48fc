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

void SongTable::Append(SongRow row) {
    const int r = static_cast<int>(rows_.size());
    byLowerName_[LowerBig5(row[SongName])].push_back(r);
    byNumber_[row[SongNumber]].push_back(r);
    rows_.push_back(std::move(row));
}

void SongTable::SetCell(std::size_t row, int column, std::string value) {
    std::string& cell = rows_[row][column];
    if (column == SongName) {
        IndexRemove(byLowerName_, LowerBig5(cell), static_cast<int>(row));
        IndexAdd(byLowerName_, LowerBig5(value), static_cast<int>(row));
    } else if (column == SongNumber) {
        IndexRemove(byNumber_, cell, static_cast<int>(row));
        IndexAdd(byNumber_, value, static_cast<int>(row));
    }
    cell = std::move(value);
}

void SongTable::Clear() {
    rows_.clear();
    byLowerName_.clear();
    byNumber_.clear();
}

void SongTable::Reserve(std::size_t n) {
    rows_.reserve(n);
    byLowerName_.reserve(n);
    byNumber_.reserve(n);
}

int SongTable::FindRowByNumber(std::string_view number) const {
    auto it = byNumber_.find(std::string(number));
    return it == byNumber_.end() ? -1 : it->second.front();
}

int SongTable::FindSameSong(std::string_view name, std::string_view singer,
                            std::string_view exceptedNumber, std::string_view songClass) const {
    auto it = byLowerName_.find(LowerBig5(name));
    if (it == byLowerName_.end()) return -1;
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
    auto it = byLowerName_.find(LowerBig5(name));
    return it == byLowerName_.end() ? -1 : it->second.front();
}

}  // namespace songdisk
