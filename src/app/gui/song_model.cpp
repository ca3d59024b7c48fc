#include "app/gui/song_model.h"

#include <QColor>

#include "app/core/library.h"
#include "app/gui/gui_text.h"
#include "catalogue/song_table.h"
#include "text/big5.h"

namespace songdisk::gui {

SongTableModel::SongTableModel(Library& lib, GridView& view, QObject* parent)
    : QAbstractTableModel(parent), lib_(lib), view_(view) {
    lib_.events().Add(*this);
    IndexPositions();
}

SongTableModel::~SongTableModel() {
    lib_.events().Remove(*this);
}

int SongTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(view_.visibleRows.size());
}

int SongTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kGridColumns);
}

int SongTableModel::CatalogueRow(int gridRow) const {
    if (gridRow < 0 || gridRow >= static_cast<int>(view_.visibleRows.size())) return -1;
    const int row = view_.visibleRows[static_cast<std::size_t>(gridRow)];
    return row < static_cast<int>(lib_.allSong().size()) ? row : -1;
}

int SongTableModel::GridRow(int catalogueRow) const {
    if (catalogueRow < 0 || catalogueRow >= static_cast<int>(gridRowOf_.size())) return -1;
    return gridRowOf_[static_cast<std::size_t>(catalogueRow)];
}

std::string SongTableModel::SongNumberAt(int gridRow) const {
    const int row = CatalogueRow(gridRow);
    if (row < 0) return {};
    return std::string(lib_.allSong().Cell(static_cast<std::size_t>(row), SongNumber));
}

QVariant SongTableModel::data(const QModelIndex& index, int role) const {
    const int row = CatalogueRow(index.row());
    if (row < 0) return {};
    const auto r = static_cast<std::size_t>(row);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const std::string_view cell = lib_.allSong().Cell(r, index.column());
            return Q(TrimRightBlanks(DisplayCellText(cell, index.column())));
        }
        case Qt::BackgroundRole:
            // Every second data row is light grey.
            if (index.row() % 2 == 1) return QColor(0xE0, 0xE0, 0xE0);
            return {};
        case Qt::ToolTipRole:
            if (index.column() == SongNumber)
                return Q(T(Txt::PlaySongHintPrefix) +
                         std::string(lib_.allSong().Cell(r, SongName)) +
                         T(Txt::PlaySongHintSuffix));
            return {};
        default:
            return {};
    }
}

QVariant SongTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return Q(GridHeader(section));
}

void SongTableModel::IndexPositions() {
    gridRowOf_.assign(lib_.allSong().size(), -1);
    for (std::size_t i = 0; i < view_.visibleRows.size(); ++i) {
        const int row = view_.visibleRows[i];
        if (row >= 0 && row < static_cast<int>(gridRowOf_.size()))
            gridRowOf_[static_cast<std::size_t>(row)] = static_cast<int>(i);
    }
}

void SongTableModel::Refresh(const GridFilter& filter) {
    beginResetModel();
    ApplyFilter(view_, lib_.allSong(), filter);
    IndexPositions();
    endResetModel();
}

void SongTableModel::PressSort(SortKey key) {
    if (view_.visibleRows.empty()) return;
    emit layoutAboutToBeChanged();
    PressSortKey(view_, lib_.allSong(), lib_.collator(), key);
    IndexPositions();
    emit layoutChanged();
}

void SongTableModel::SongsAppended(std::size_t first, std::size_t count) {
    if (count == 0) return;
    const int at = static_cast<int>(view_.visibleRows.size());
    beginInsertRows({}, at, at + static_cast<int>(count) - 1);
    view_.SongsAppended(first, count);
    gridRowOf_.resize(lib_.allSong().size(), -1);
    for (std::size_t r = first; r < first + count && r < gridRowOf_.size(); ++r)
        gridRowOf_[r] = at + static_cast<int>(r - first);
    endInsertRows();
}

void SongTableModel::CellChanged(std::size_t row, int column) {
    if (column < 0 || column >= static_cast<int>(kGridColumns)) return;
    if (batchDepth_ > 0) {
        // A batch changes many rows: their columns are repainted once when it ends.
        dirtyFirstColumn_ = dirtyFirstColumn_ < 0 ? column : std::min(dirtyFirstColumn_, column);
        dirtyLastColumn_ = std::max(dirtyLastColumn_, column);
        return;
    }
    const int at = GridRow(static_cast<int>(row));
    if (at < 0) return;
    const QModelIndex cell = index(at, column);
    emit dataChanged(cell, cell);
    if (column == SongName) {
        const QModelIndex number = index(at, SongNumber);  // its play button's hint
        emit dataChanged(number, number, {Qt::ToolTipRole});
    }
}

void SongTableModel::RowsRemoved(std::size_t first, std::size_t count) {
    const auto last = first + count;  // one past
    auto& rows = view_.visibleRows;
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        const auto r = static_cast<std::size_t>(rows[static_cast<std::size_t>(i)]);
        if (r >= first && r < last) {
            beginRemoveRows({}, i, i);
            rows.erase(rows.begin() + i);
            endRemoveRows();
        }
    }
    for (int& r : rows)
        if (static_cast<std::size_t>(r) >= last) r -= static_cast<int>(count);
    IndexPositions();
}

void SongTableModel::RowMoved(std::size_t from, std::size_t to) {
    const int f = static_cast<int>(from), t = static_cast<int>(to);
    for (int& r : view_.visibleRows) {
        if (r == f)
            r = t;
        else if (f < t && r > f && r <= t)
            --r;
        else if (f > t && r >= t && r < f)
            ++r;
    }
    IndexPositions();
    // The grid rows show the same songs as before; only what they are found by changed.
}

void SongTableModel::CatalogueReset() {
    beginResetModel();
    view_.CatalogueReset();
    IndexPositions();
    endResetModel();
}

void SongTableModel::BatchBegun(BatchKind kind) {
    view_.BatchBegun(kind);
    ++batchDepth_;
    emit batchBegun(static_cast<int>(kind));
}

void SongTableModel::BatchEnded(BatchKind kind) {
    view_.BatchEnded(kind);
    if (batchDepth_ > 0) --batchDepth_;
    if (batchDepth_ == 0 && dirtyFirstColumn_ >= 0) {
        if (!view_.visibleRows.empty())
            emit dataChanged(index(0, dirtyFirstColumn_),
                             index(rowCount() - 1, dirtyLastColumn_));
        dirtyFirstColumn_ = dirtyLastColumn_ = -1;
    }
    emit batchEnded(static_cast<int>(kind));
}

}  // namespace songdisk::gui
