// The song model: one row a catalogue row of AllSong, in catalogue order. It follows the change
// events of the catalogue, so one changed cell repaints one cell; what the grid shows of it
// (the filter and the sort keys) is the filter model over it (song_filter_model.h).
#pragma once

#include <QAbstractTableModel>
#include <string>

#include "catalogue/song_events.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class SongModel final : public QAbstractTableModel, public SongTableObserver {
    Q_OBJECT
public:
    explicit SongModel(Library& lib, QObject* parent = nullptr);
    ~SongModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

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
    Library& lib_;
    int rows_ = 0;  // the rows the views were told of
    int batchDepth_ = 0;
    int dirtyFirstColumn_ = -1, dirtyLastColumn_ = -1;  // cells changed during a batch
};

}  // namespace songdisk::gui
