/*
 * Shows the song model's rows through the grid view's list of visible catalogue rows: grid row g
 * shows catalogue row visibleRows[g], and gridRowOf_ holds the reverse map, rebuilt by
 * IndexPositions after every change to visibleRows. Each signal of the song model is turned into
 * the proxy's own reset, insert, remove, layout or data-changed signal, so that visibleRows and
 * gridRowOf_ stay in step with the catalogue. SetFilter and PressSort change which rows are shown
 * and in what order. The song model's batch signals are passed straight to the view.
 */
#include "app/gui/song_filter_model.h"

#include <QColor>

#include "app/core/library.h"
#include "app/gui/song_model.h"
#include "catalogue/song_table.h"

namespace songdisk::gui {

SongFilterModel::SongFilterModel(Library& lib, GridView& view, SongModel& source, QObject* parent)
    : QAbstractProxyModel(parent), lib_(lib), view_(view), source_(source) {
    QAbstractProxyModel::setSourceModel(&source_);
    // The reset is split in two: the proxy begins its reset when the source begins, and
    // SourceReset ends it only after filtering again, so a view never reads the old visibleRows
    // against a new catalogue.
    connect(&source_, &QAbstractItemModel::modelAboutToBeReset, this,
            &SongFilterModel::beginResetModel);
    connect(&source_, &QAbstractItemModel::modelReset, this, &SongFilterModel::SourceReset);
    connect(&source_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { SourceRowsInserted(first, last); });
    connect(&source_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                SourceRowsAboutToBeRemoved(first, last);
            });
    connect(&source_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { SourceRowsRemoved(first, last); });
    // Only the first moved row and the destination are passed on, and SourceRowMoved moves that
    // single catalogue row.
    connect(&source_, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int from, int, const QModelIndex&, int destination) {
                SourceRowMoved(from, destination);
            });
    connect(&source_, &QAbstractItemModel::dataChanged, this, &SongFilterModel::SourceDataChanged);
    // While songs are being added the filter controls leave the rows alone.
    connect(&source_, &SongModel::batchBegun, this,
            [this](int kind) { view_.BatchBegun(static_cast<BatchKind>(kind)); });
    connect(&source_, &SongModel::batchEnded, this,
            [this](int kind) { view_.BatchEnded(static_cast<BatchKind>(kind)); });
    // Builds gridRowOf_ for whatever visibleRows the view already holds, so mapFromSource answers
    // before any filter is set.
    IndexPositions();
}

QModelIndex SongFilterModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex SongFilterModel::parent(const QModelIndex&) const {
    return {};
}

int SongFilterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(view_.visibleRows.size());
}

int SongFilterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : source_.columnCount();
}

QModelIndex SongFilterModel::mapToSource(const QModelIndex& proxyIndex) const {
    const int row = proxyIndex.isValid() ? CatalogueRow(proxyIndex.row()) : -1;
    return row < 0 ? QModelIndex() : source_.index(row, proxyIndex.column());
}

QModelIndex SongFilterModel::mapFromSource(const QModelIndex& sourceIndex) const {
    const int row = sourceIndex.isValid() ? GridRow(sourceIndex.row()) : -1;
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

QVariant SongFilterModel::data(const QModelIndex& index, int role) const {
    // The stripe depends on the grid position, not on the song, so it stays alternate after
    // filtering or sorting: grid rows 1, 3, 5 are grey.
    if (role == Qt::BackgroundRole) {
        // Every second grid row is light grey.
        if (index.isValid() && index.row() % 2 == 1) return QColor(0xE0, 0xE0, 0xE0);
        return {};
    }
    return source_.data(mapToSource(index), role);
}

QVariant SongFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return source_.headerData(section, orientation, role);
}

int SongFilterModel::CatalogueRow(int gridRow) const {
    if (gridRow < 0 || gridRow >= static_cast<int>(view_.visibleRows.size())) return -1;
    const int row = view_.visibleRows[static_cast<std::size_t>(gridRow)];
    // An entry that points past the song model's rows gives -1 instead of a source index the model
    // would reject.
    return row < source_.rowCount() ? row : -1;
}

int SongFilterModel::GridRow(int catalogueRow) const {
    if (catalogueRow < 0 || catalogueRow >= static_cast<int>(gridRowOf_.size())) return -1;
    return gridRowOf_[static_cast<std::size_t>(catalogueRow)];
}

std::string SongFilterModel::SongNumberAt(int gridRow) const {
    const int row = CatalogueRow(gridRow);
    // An unshown or out-of-range row gives an empty string, which callers take as no song.
    if (row < 0 || static_cast<std::size_t>(row) >= lib_.allSong().size()) return {};
    return std::string(lib_.allSong().Cell(static_cast<std::size_t>(row), SongNumber));
}

void SongFilterModel::IndexPositions() {
    // Every catalogue row starts at -1 (not shown), and then each visible entry writes its grid
    // position. For example, visibleRows {4, 1} sets gridRowOf_[4] = 0 and gridRowOf_[1] = 1.
    // Out-of-range entries are skipped, and a catalogue row listed twice keeps the later grid row.
    gridRowOf_.assign(static_cast<std::size_t>(source_.rowCount()), -1);
    for (std::size_t i = 0; i < view_.visibleRows.size(); ++i) {
        const int row = view_.visibleRows[i];
        if (row >= 0 && row < static_cast<int>(gridRowOf_.size()))
            gridRowOf_[static_cast<std::size_t>(row)] = static_cast<int>(i);
    }
}

void SongFilterModel::SetFilter(const GridFilter& filter) {
    filter_ = filter;
    // A reset, because the number of rows and the song each row shows can both change.
    beginResetModel();
    ApplyFilter(view_, lib_.allSong(), filter_);
    IndexPositions();
    endResetModel();
}

void SongFilterModel::PressSort(SortKey key) {
    // With no rows there is nothing to reorder, and no layout signals are sent.
    if (view_.visibleRows.empty()) return;
    emit layoutAboutToBeChanged();
    PressSortKey(view_, lib_.allSong(), lib_.collator(), key);
    IndexPositions();
    emit layoutChanged();
}

void SongFilterModel::SourceReset() {
    // The catalogue was replaced: the filter in use chooses its rows again.
    ApplyFilter(view_, lib_.allSong(), filter_);
    IndexPositions();
    endResetModel();
}

void SongFilterModel::SourceRowsInserted(int first, int last) {
    // New songs are shown at the end, whatever the filter, so the operator sees them.
    const int at = rowCount();
    beginInsertRows({}, at, at + (last - first));
    view_.SongsAppended(static_cast<std::size_t>(first),
                        static_cast<std::size_t>(last - first + 1));
    IndexPositions();
    endInsertRows();
}

void SongFilterModel::SourceRowsAboutToBeRemoved(int first, int last) {
    auto& rows = view_.visibleRows;
    // The grid rows of the removed songs leave, one run of adjacent grid rows at a time.
    int i = static_cast<int>(rows.size()) - 1;
    while (i >= 0) {
        const int r = rows[static_cast<std::size_t>(i)];
        if (r < first || r > last) {
            --i;
            continue;
        }
        int begin = i;
        while (begin > 0) {
            const int p = rows[static_cast<std::size_t>(begin - 1)];
            if (p < first || p > last) break;
            --begin;
        }
        beginRemoveRows({}, begin, i);
        rows.erase(rows.begin() + begin, rows.begin() + i + 1);
        endRemoveRows();
        i = begin - 1;
    }
}

void SongFilterModel::SourceRowsRemoved(int first, int last) {
    // The removed entries already left visibleRows before the removal, so only later catalogue
    // rows move down by count. Continuing the example, {7, 9} becomes {5, 7}.
    const int count = last - first + 1;
    for (int& r : view_.visibleRows)
        if (r > last) r -= count;
    IndexPositions();
}

void SongFilterModel::SourceRowMoved(int from, int destination) {
    // The grid rows show the same songs as before; only the catalogue rows they show moved.
    const int to = destination > from ? destination - 1 : destination;
    for (int& r : view_.visibleRows) {
        if (r == from)
            r = to;
        else if (from < to && r > from && r <= to)
            --r;
        else if (from > to && r >= to && r < from)
            ++r;
    }
    IndexPositions();
}

void SongFilterModel::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QList<int>& roles) {
    // An empty grid has nothing to repaint, and rowCount() - 1 would be -1 there.
    if (!topLeft.isValid() || !bottomRight.isValid() || view_.visibleRows.empty()) return;
    // A single row is repainted only if it is shown.
    if (topLeft.row() == bottomRight.row()) {
        const int row = GridRow(topLeft.row());
        if (row >= 0)
            emit dataChanged(index(row, topLeft.column()), index(row, bottomRight.column()), roles);
        return;
    }
    // Many rows (the end of a batch): the columns are repainted over the whole grid.
    emit dataChanged(index(0, topLeft.column()), index(rowCount() - 1, bottomRight.column()),
                     roles);
}

}  // namespace songdisk::gui
