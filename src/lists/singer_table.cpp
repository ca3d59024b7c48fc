#include "lists/singer_table.h"

#include <algorithm>

#include "text/big5.h"
#include "text/collation.h"
#include "text/counts.h"

namespace songdisk {

SingerOrderKey MakeSingerOrderKey(const LocaleCollator& collator, std::string_view key,
                                  std::string_view priority) {
    SingerOrderKey k;
    k.keyLength = key.size();
    k.strokes = StrokeCount(key);
    k.collationKey = collator.SortKey(LowerBig5(key));
    return WithPriority(std::move(k), priority);
}

SingerOrderKey WithPriority(SingerOrderKey key, std::string_view priority) {
    key.priority = TrimBlanks(priority);
    long long value = 0;
    key.priorityValue = ParseInteger(key.priority, value) ? value : 0;
    return key;
}

bool SingerComesAfter(const SingerOrderKey& n, const SingerOrderKey& e) {
    if (n.priority == e.priority) {
        if (n.keyLength != e.keyLength) return n.keyLength > e.keyLength;
        // Strokes only ever move a singer further back: fewer strokes do not put it before.
        return n.strokes > e.strokes || n.collationKey > e.collationKey;
    }
    if (n.priority.empty()) return true;
    if (e.priority.empty()) return false;
    return n.priorityValue > e.priorityValue;
}

SingerEntry* SingerTable::Find(std::string_view key) {
    auto it = byLowerKey_.find(LowerBig5(key));
    return it == byLowerKey_.end() ? nullptr : it->second;
}

const SingerEntry* SingerTable::Find(std::string_view key) const {
    auto it = byLowerKey_.find(LowerBig5(key));
    return it == byLowerKey_.end() ? nullptr : it->second;
}

std::size_t SingerTable::IndexOf(const SingerEntry* entry) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].get() == entry) return i;
    return npos;
}

std::size_t SingerTable::IndexOfCode(int code) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->code == code) return i;
    return npos;
}

std::size_t SingerTable::PlaceFor(const SingerOrderKey& key) const {
    // A linear walk on purpose: the order is not a total order (see SingerComesAfter), so where
    // a singer lands depends on the entries it meets on the way.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!SingerComesAfter(key, entries_[i]->order)) return i;
    return entries_.size();
}

SingerEntry& SingerTable::Insert(std::size_t place, SingerEntry entry) {
    auto owned = std::make_unique<SingerEntry>(std::move(entry));
    SingerEntry* raw = owned.get();
    byLowerKey_[LowerBig5(raw->key)] = raw;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(std::min(place, size())),
                    std::move(owned));
    return *raw;
}

void SingerTable::Erase(std::size_t place) {
    auto it = byLowerKey_.find(LowerBig5(entries_[place]->key));
    if (it != byLowerKey_.end() && it->second == entries_[place].get()) byLowerKey_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(place));
}

void SingerTable::Move(std::size_t from, std::size_t to) {
    if (from == to) return;
    auto first = entries_.begin();
    if (from < to)
        std::rotate(first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1,
                    first + static_cast<std::ptrdiff_t>(to) + 1);
    else
        std::rotate(first + static_cast<std::ptrdiff_t>(to),
                    first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1);
}

void SingerTable::Clear() {
    entries_.clear();
    byLowerKey_.clear();
}

std::vector<std::string> SingerTable::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const auto& e : entries_) lines.push_back(e->line);
    return lines;
}

std::vector<std::string> SingerTable::Lines3() const {
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const auto& e : entries_) lines.push_back(e->line3);
    return lines;
}

}  // namespace songdisk
