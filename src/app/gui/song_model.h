// The song grid's table model: a virtual view of AllSong through the grid's visible rows.
// Only the cells on screen are asked for and converted; the model follows the change events
// of the catalogue, so one changed cell repaints one cell.
#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "catalogue/song_events.h"
#include "ui/core/grid_view.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class SongTableModel final : public QAbstractTableModel, public SongTableObserver {
    Q_OBJECT
public:
    SongTableModel(Library& lib, GridView& view, QObject* parent = nullptr);
    ~SongTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    GridView& view() { return view_; }
    // The catalogue row shown in a grid row, or -1.
    int CatalogueRow(int gridRow) const;
    // The grid row of a catalogue row, or -1 when it is not shown.
    int GridRow(int catalogueRow) const;
    // The song number (Big5) of a grid row; empty for none.
    std::string SongNumberAt(int gridRow) const;

    // Rebuilds the visible rows from the filter.
    void Refresh(const GridFilter& filter);
    // Presses a sort key of the grid.
    void PressSort(SortKey key);

    // The change events of AllSong.
    void SongsAppended(std::size_t first, std::size_t count) override;
    void CellChanged(std::size_t row, int column) override;
    void RowsRemoved(std::size_t first, std::size_t count) override;
    void RowMoved(std::size_t from, std::size_t to) override;
    void CatalogueReset() override;
    void BatchBegun(BatchKind kind) override;
    void BatchEnded(BatchKind kind) override;

signals:
    void batchBegun(int kind);
    void batchEnded(int kind);

private:
    void IndexPositions();

    Library& lib_;
    GridView& view_;
    std::vector<int> gridRowOf_;  // per catalogue row: its grid row, or -1
    int batchDepth_ = 0;
    int dirtyFirstColumn_ = -1, dirtyLastColumn_ = -1;  // cells changed during a batch
};

}  // namespace songdisk::gui
