// What the song grid shows: the filter and the sort keys of the grid (GridView) as a proxy
// over the song model. Every change of the song model reaches the grid through it: new songs
// are shown at the end, removed ones leave, a changed cell repaints, and a reset of the
// catalogue (a reload, a repair, a column rewritten) filters again with the filter in use, so
// no command has to refresh the grid after it.
#pragma once

#include <QAbstractProxyModel>
#include <string>
#include <vector>

#include "ui/core/grid_view.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class SongModel;

class SongFilterModel final : public QAbstractProxyModel {
    Q_OBJECT
public:
    SongFilterModel(Library& lib, GridView& view, SongModel& source, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    SongModel& songModel() { return source_; }
    GridView& view() { return view_; }
    const GridFilter& filter() const { return filter_; }
    // The catalogue row shown in a grid row, or -1.
    int CatalogueRow(int gridRow) const;
    // The grid row of a catalogue row, or -1 when it is not shown.
    int GridRow(int catalogueRow) const;
    // The song number (Big5) of a grid row; empty for none.
    std::string SongNumberAt(int gridRow) const;

    // Sets the filter and shows the rows it keeps, in catalogue order.
    void SetFilter(const GridFilter& filter);
    // Presses a sort key of the grid.
    void PressSort(SortKey key);

private:
    void SourceReset();
    void SourceRowsInserted(int first, int last);
    void SourceRowsAboutToBeRemoved(int first, int last);
    void SourceRowsRemoved(int first, int last);
    void SourceRowMoved(int from, int destination);
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);
    void IndexPositions();

    Library& lib_;
    GridView& view_;
    SongModel& source_;
    GridFilter filter_;
    std::vector<int> gridRowOf_;  // per catalogue row: its grid row, or -1
};

}  // namespace songdisk::gui
