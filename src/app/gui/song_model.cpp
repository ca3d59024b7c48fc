/*
 * Presents the AllSong catalogue as a flat Qt table and turns the catalogue's change events into
 * the notifications views need. While no hold is on, each event updates the views at once. While a
 * hold is on, each event is merged into kept_ under keptMutex_, so the catalogue is not read
 * meanwhile. Hold copies the display text of the given rows into heldCells_, which data serves
 * until Resume. Resume takes the kept runs and replays them through the same handlers with held_
 * cleared. rows_ is the count the views were told of and can differ from the catalogue size.
 */
#include "app/gui/song_model.h"

#include <algorithm>

#include "app/core/library.h"
#include "app/gui/gui_text.h"
#include "catalogue/song_table.h"
#include "text/big5.h"
#include "ui/core/grid_view.h"

namespace songdisk::gui {

SongModel::SongModel(Library& lib, QObject* parent)
    : QAbstractTableModel(parent), lib_(lib), rows_(static_cast<int>(lib.allSong().size())) {
    // Paired with the Remove in the destructor.
    lib_.events().Add(*this);
}

SongModel::~SongModel() {
    lib_.events().Remove(*this);
}

int SongModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int SongModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kGridColumns);
}

QVariant SongModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // While held, only DisplayRole and EditRole answer, from heldCells_. Rows Hold did not read
    // and columns out of range give an empty QVariant, so tooltips vanish during a hold.
    if (held_) {
        // The catalogue may be changing on the command's thread: what Hold read, or nothing.
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        const auto cells = heldCells_.find(row);
        if (cells == heldCells_.end() || index.column() < 0 ||
            index.column() >= static_cast<int>(cells->second.size()))
            return {};
        return cells->second[static_cast<std::size_t>(index.column())];
    }
    // rows_ and the catalogue size can differ between a change and its event, so a row must lie
    // inside both.
    if (row < 0 || row >= rows_ || static_cast<std::size_t>(row) >= lib_.allSong().size())
        return {};
    const auto r = static_cast<std::size_t>(row);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const std::string_view cell = lib_.allSong().Cell(r, index.column());
            return Q(TrimRightBlanks(DisplayCellText(cell, index.column())));
        }
        case Qt::ToolTipRole:
            // Only the song-number cell has a tooltip, built from that row's song name; this is
            // why CellChanged on SongName also signals the number cell.
            if (index.column() == SongNumber)
                return Q(T(Txt::PlaySongHintPrefix) +
                         std::string(lib_.allSong().Cell(r, SongName)) +
                         T(Txt::PlaySongHintSuffix));
            return {};
        default:
            return {};
    }
}

QVariant SongModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return Q(GridHeader(section));
}

void SongModel::SongsAppended(std::size_t first, std::size_t count) {
    if (count == 0) return;
    // During a hold an append only adds to the current run's count; Resume inserts it later,
    // clipped to what the catalogue then holds.
    if (held_) {
        const std::lock_guard lock(keptMutex_);
        Changes().appended += count;
        return;
    }
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count) - 1);
    rows_ += static_cast<int>(count);
    endInsertRows();
}

void SongModel::CellChanged(std::size_t row, int column) {
    if (column < 0 || column >= static_cast<int>(kGridColumns)) return;
    if (held_) {
        const std::lock_guard lock(keptMutex_);
        Kept& changes = Changes();
        // The run keeps one column range: changes in column 5 and then column 2 leave firstColumn
        // 2 and lastColumn 5, repainted over every row.
        changes.firstColumn =
            changes.firstColumn < 0 ? column : std::min(changes.firstColumn, column);
        changes.lastColumn = std::max(changes.lastColumn, column);
        return;
    }
    if (batchDepth_ > 0) {
        // A batch changes many rows: their columns are repainted once when it ends.
        dirtyFirstColumn_ = dirtyFirstColumn_ < 0 ? column : std::min(dirtyFirstColumn_, column);
        dirtyLastColumn_ = std::max(dirtyLastColumn_, column);
        return;
    }
    // Rows the views were not told of yet are skipped; they show whole once their insertion is
    // announced.
    if (row >= static_cast<std::size_t>(rows_)) return;
    const QModelIndex cell = index(static_cast<int>(row), column);
    emit dataChanged(cell, cell);
    if (column == SongName) {
        const QModelIndex number = index(static_cast<int>(row), SongNumber);  // the play hint
        emit dataChanged(number, number, {Qt::ToolTipRole});
    }
}

void SongModel::RowsRemoved(std::size_t first, std::size_t count) {
    if (held_) {
        const std::lock_guard lock(keptMutex_);
        // A removal cannot be replayed row by row after a hold, so the run is marked for a full
        // reset.
        Changes().reset = true;
        return;
    }
    if (count == 0 || first >= static_cast<std::size_t>(rows_)) return;
    // The range is clipped to rows_: first 8 and count 5 with rows_ 10 remove rows 8 and 9,
    // leaving rows_ at 8.
    const int last = std::min(rows_, static_cast<int>(first + count)) - 1;
    beginRemoveRows({}, static_cast<int>(first), last);
    rows_ -= last - static_cast<int>(first) + 1;
    endRemoveRows();
}

void SongModel::RowMoved(std::size_t from, std::size_t to) {
    if (held_) {
        const std::lock_guard lock(keptMutex_);
        Changes().reset = true;
        return;
    }
    if (from == to || from >= static_cast<std::size_t>(rows_) ||
        to >= static_cast<std::size_t>(rows_))
        return;
    // Moving row 2 to 5 passes destination 6, and row 5 to 2 passes 2; a move leaves rows_
    // unchanged.
    const int f = static_cast<int>(from), t = static_cast<int>(to);
    // Qt names the place before which the row goes, counted before the move.
    beginMoveRows({}, f, f, {}, t > f ? t + 1 : t);
    endMoveRows();
}

void SongModel::CatalogueReset() {
    if (held_) {
        const std::lock_guard lock(keptMutex_);
        Changes().reset = true;
        return;
    }
    beginResetModel();
    rows_ = static_cast<int>(lib_.allSong().size());
    endResetModel();
}

void SongModel::BatchBegun(BatchKind kind) {
    if (held_) {
        const std::lock_guard lock(keptMutex_);
        kept_.push_back({Kept::Type::Begun, kind});
        return;
    }
    // batchDepth_ counts nested batches, so only the outermost end repaints.
    ++batchDepth_;
    emit batchBegun(static_cast<int>(kind));
}

void SongModel::BatchEnded(BatchKind kind) {
    if (held_) {
        const std::lock_guard lock(keptMutex_);
        kept_.push_back({Kept::Type::Ended, kind});
        return;
    }
    if (batchDepth_ > 0) --batchDepth_;
    // One repaint covers the collected columns over every row; the range is cleared even when
    // there are no rows.
    if (batchDepth_ == 0 && dirtyFirstColumn_ >= 0) {
        if (rows_ > 0)
            emit dataChanged(index(0, dirtyFirstColumn_), index(rows_ - 1, dirtyLastColumn_));
        dirtyFirstColumn_ = dirtyLastColumn_ = -1;
    }
    emit batchEnded(static_cast<int>(kind));
}

SongModel::Kept& SongModel::Changes() {
    // A new run starts when nothing is kept or the last entry is a batch boundary, so changes on
    // either side of a boundary stay apart.
    if (kept_.empty() || kept_.back().type != Kept::Type::Changes) kept_.emplace_back();
    return kept_.back();
}

void SongModel::Hold(const std::vector<int>& shownRows) {
    heldCells_.clear();
    const SongTable& songs = lib_.allSong();
    for (int row : shownRows) {
        if (row < 0 || row >= rows_ || static_cast<std::size_t>(row) >= songs.size()) continue;
        std::vector<QString>& cells = heldCells_[row];
        cells.reserve(kGridColumns);
        for (int column = 0; column < static_cast<int>(kGridColumns); ++column)
            cells.push_back(data(index(row, column), Qt::DisplayRole).toString());
    }
    // held_ is set only after the cells are read, because data serves heldCells_ from then on.
    held_ = true;
}

void SongModel::Resume() {
    std::vector<Kept> kept;
    {
        const std::lock_guard lock(keptMutex_);
        // held_ is cleared under the same lock as the swap, so a later event goes to the views
        // instead of into a list already taken.
        kept.swap(kept_);
        held_ = false;
    }
    heldCells_.clear();
    // The changes as they came, each run shown as a whole: rows added at the end are inserted,
    // changed columns repainted, anything else read anew.
    for (const Kept& k : kept) {
        if (k.type == Kept::Type::Begun) {
            BatchBegun(k.kind);
            continue;
        }
        if (k.type == Kept::Type::Ended) {
            BatchEnded(k.kind);
            continue;
        }
        const int size = static_cast<int>(lib_.allSong().size());
        // A reset run reads every row anew, which also covers its appends and column changes.
        if (k.reset) {
            CatalogueReset();
            continue;
        }
        // Appends are clipped to what the catalogue holds beyond rows_: 4 kept appends with size
        // 102 and rows_ 100 insert 2.
        const int added = std::min(static_cast<int>(k.appended), size - rows_);
        if (added > 0)
            SongsAppended(static_cast<std::size_t>(rows_), static_cast<std::size_t>(added));
        if (k.firstColumn >= 0 && rows_ > 0)
            emit dataChanged(index(0, k.firstColumn), index(rows_ - 1, k.lastColumn));
    }
}

}  // namespace songdisk::gui
