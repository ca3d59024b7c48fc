// The song model: one row a catalogue row of AllSong, in catalogue order. It follows the change
// events of the catalogue, so one changed cell repaints one cell; what the grid shows of it
// (the filter and the sort keys) is the filter model over it (song_filter_model.h).
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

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

    // While a command changes the library on another thread the model leaves the catalogue
    // alone: it shows the cells of shownRows (catalogue rows) as Hold read them, and keeps the
    // command's events, which may come from that thread. Resume, on the window's thread while
    // the command waits or once it has ended, shows what they changed.
    void Hold(const std::vector<int>& shownRows);
    void Resume();
    bool held() const { return held_; }

signals:
    void batchBegun(int kind);
    void batchEnded(int kind);

private:
    // What the events kept during a hold changed, in their order: runs of changes between the
    // beginnings and ends of batches.
    struct Kept {
        enum class Type { Changes, Begun, Ended } type = Type::Changes;
        BatchKind kind = BatchKind::Adding;
        std::size_t appended = 0;  // rows added at the end
        bool reset = false;        // rows removed or moved, or every row new
        int firstColumn = -1, lastColumn = -1;
    };
    // The run of changes the next event adds to (with kept_ locked).
    Kept& Changes();

    std::atomic<bool> held_{false};
    std::mutex keptMutex_;
    std::vector<Kept> kept_;
    std::unordered_map<int, std::vector<QString>> heldCells_;

    Library& lib_;
    int rows_ = 0;  // the rows the views were told of
    int batchDepth_ = 0;
    int dirtyFirstColumn_ = -1, dirtyLastColumn_ = -1;  // cells changed during a batch
};

}  // namespace songdisk::gui
