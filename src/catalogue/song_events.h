// What a front end hears about changes of AllSong. Every change goes through the song
// operations, which tell each registered observer; a grid shows the new rows and cells from
// these events, the command line ignores them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace songdisk {

// What a batch of changes is doing, so a front end can hold its refreshes until it ends.
enum class BatchKind {
    Adding,     // adding songs, one or a batch: the grid clears the filters that hide new songs
    Selection,  // a selection command changing the mark of every song
};

class SongTableObserver {
public:
    virtual ~SongTableObserver() = default;
    // Rows first .. first + count - 1 were appended.
    virtual void SongsAppended(std::size_t first, std::size_t count) {
        (void)first;
        (void)count;
    }
    // One cell of a row holds a new value.
    virtual void CellChanged(std::size_t row, int column) {
        (void)row;
        (void)column;
    }
    // Rows first .. first + count - 1 were taken out; the rows after them moved up.
    virtual void RowsRemoved(std::size_t first, std::size_t count) {
        (void)first;
        (void)count;
    }
    // The row at `from` now stands at `to`; the rows between moved by one towards `from`.
    virtual void RowMoved(std::size_t from, std::size_t to) {
        (void)from;
        (void)to;
    }
    // Every row may have changed (the catalogue was read anew): start again from the table.
    virtual void CatalogueReset() {}
    virtual void BatchBegun(BatchKind kind) { (void)kind; }
    virtual void BatchEnded(BatchKind kind) { (void)kind; }
};

// The observers of one library, told in the order they were added.
class SongEvents {
public:
    void Add(SongTableObserver& observer) { observers_.push_back(&observer); }
    void Remove(SongTableObserver& observer) {
        observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer),
                         observers_.end());
    }

    void SongsAppended(std::size_t first, std::size_t count) const {
        for (auto* o : observers_) o->SongsAppended(first, count);
    }
    void CellChanged(std::size_t row, int column) const {
        for (auto* o : observers_) o->CellChanged(row, column);
    }
    void RowsRemoved(std::size_t first, std::size_t count) const {
        for (auto* o : observers_) o->RowsRemoved(first, count);
    }
    void RowMoved(std::size_t from, std::size_t to) const {
        for (auto* o : observers_) o->RowMoved(from, to);
    }
    void CatalogueReset() const {
        for (auto* o : observers_) o->CatalogueReset();
    }
    void BatchBegun(BatchKind kind) const {
        for (auto* o : observers_) o->BatchBegun(kind);
    }
    void BatchEnded(BatchKind kind) const {
        for (auto* o : observers_) o->BatchEnded(kind);
    }

private:
    std::vector<SongTableObserver*> observers_;
};

// Tells the observers that a batch begins, and that it ended when it goes out of scope (also
// when a question goes unanswered).
class BatchScope {
public:
    BatchScope(const SongEvents& events, BatchKind kind) : events_(events), kind_(kind) {
        events_.BatchBegun(kind_);
    }
    ~BatchScope() { events_.BatchEnded(kind_); }
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

private:
    const SongEvents& events_;
    BatchKind kind_;
};

}  // namespace songdisk
