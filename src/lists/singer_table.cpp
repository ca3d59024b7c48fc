/*
 * Orders singers and keeps them in a table. MakeSingerOrderKey turns a singer's key and priority
 * text into an order key, and SingerComesAfter compares two such keys. SingerTable owns the
 * entries, holds them in list order, finds them by lowercase key and places new ones with
 * PlaceFor. It caches groups, the entries sharing key length and priority text, with each group's
 * first index. Insert keeps that cache current, other edits mark it stale, and PlaceFor rebuilds
 * it before use.
 */
#include "lists/singer_table.h"

#include <algorithm>

#include "text/big5.h"
#include "text/collation.h"
#include "text/counts.h"

namespace songdisk {

// The collation key is taken from the lowercased text, and its first eight bytes are kept as a
// number for a quicker compare.
SingerOrderKey MakeSingerOrderKey(const LocaleCollator& collator, std::string_view key,
                                  std::string_view priority) {
    SingerOrderKey k;
    k.keyLength = key.size();
    k.strokes = StrokeCount(key);
    k.collationKey = collator.SortKey(LowerBig5(key));
    k.collationHead = CollationHead(k.collationKey);
    return WithPriority(std::move(k), priority);
}

// An empty priority, or one that is not an integer, gets value 0. Comparisons still tell it apart
// by its trimmed text.
SingerOrderKey WithPriority(SingerOrderKey key, std::string_view priority) {
    key.priority = TrimBlanks(priority);
    long long value = 0;
    key.priorityValue = ParseInteger(key.priority, value) ? value : 0;
    return key;
}

// The first eight bytes are packed big-endian, zero-padded: a key of bytes 01 02 gives
// 0x0102000000000000. Comparing heads therefore agrees with comparing those bytes in order; equal
// heads fall through to the whole key.
std::uint64_t CollationHead(std::string_view collationKey) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i)
        head = (head << 8) |
               (i < collationKey.size() ? static_cast<unsigned char>(collationKey[i]) : 0u);
    return head;
}

// With the same priority text, a longer key goes after, then more strokes, then the collation key.
// Otherwise an empty priority goes after any other, and two non-empty ones compare by number.
bool SingerComesAfter(const SingerOrderKey& n, const SingerOrderKey& e) {
    if (n.priority == e.priority) {
        if (n.keyLength != e.keyLength) return n.keyLength > e.keyLength;
        // Strokes only ever move a singer further back: fewer strokes do not put it before.
        if (n.strokes > e.strokes) return true;
        if (n.collationHead != e.collationHead) return n.collationHead > e.collationHead;
        return n.collationKey > e.collationKey;
    }
    if (n.priority.empty()) return true;
    if (e.priority.empty()) return false;
    return n.priorityValue > e.priorityValue;
}

// The map holds one entry per lowercase key, the last one inserted, so lookups ignore case.
SingerEntry* SingerTable::Find(std::string_view key) {
    auto it = byLowerKey_.find(LowerBig5(key));
    return it == byLowerKey_.end() ? nullptr : it->second;
}

const SingerEntry* SingerTable::Find(std::string_view key) const {
    auto it = byLowerKey_.find(LowerBig5(key));
    return it == byLowerKey_.end() ? nullptr : it->second;
}

// A linear search by pointer, npos when the entry is not in the list.
std::size_t SingerTable::IndexOf(const SingerEntry* entry) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] == entry) return i;
    return npos;
}

std::size_t SingerTable::IndexOfCode(int code) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->code == code) return i;
    return npos;
}

namespace {

bool SameGroup(const SingerOrderKey& a, const SingerOrderKey& b) {
    return a.keyLength == b.keyLength && a.priority == b.priority;
}

// What the order looks at between groups.
SingerOrderKey GroupKey(const SingerOrderKey& order) {
    SingerOrderKey key;
    key.priority = order.priority;
    key.priorityValue = order.priorityValue;
    key.keyLength = order.keyLength;
    return key;
}

}  // namespace

// Walks the list once and adds one group per distinct length and priority pair, in order of first
// appearance, recording that first index.
void SingerTable::RebuildGroups() const {
    groups_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const SingerOrderKey& order = entries_[i]->order;
        bool known = false;
        for (const Group& g : groups_)
            if (SameGroup(g.order, order)) {
                known = true;
                break;
            }
        if (!known) groups_.push_back(Group{GroupKey(order), i});
    }
    groupsStale_ = false;
}

std::size_t SingerTable::PlaceFor(const SingerOrderKey& key) const {
    // The order is not a total order (see SingerComesAfter): where a singer lands depends on the
    // entries it meets walking from the start. The walk is shortened, not changed: every entry
    // before the first entry of a group the singer does not come after is passed, and so is
    // every entry of another group before that; only its own group's entries need a look.
    if (groupsStale_) RebuildGroups();
    std::size_t stop = entries_.size();
    std::size_t own = npos;
    for (const Group& g : groups_) {
        if (SameGroup(g.order, key))
            own = g.first;
        else if (g.first < stop && !SingerComesAfter(key, g.order))
            stop = g.first;
    }
    // Example: groups A at 0, B at 5 and the key's own group C at 3, with the key not after B,
    // give stop 5. Only entries 3 and 4 are compared. Without an own group the singer goes
    // straight to stop.
    if (own == npos) return stop;
    for (std::size_t i = own; i < stop; ++i)
        if (!SingerComesAfter(key, entries_[i]->order)) return i;
    return stop;
}

SingerEntry& SingerTable::Insert(std::size_t place, SingerEntry entry) {
    // An out-of-range place appends. The entry lives on the heap, so the pointers in entries_ and
    // the map stay valid as the vectors grow.
    place = std::min(place, size());
    owned_.push_back(std::make_unique<SingerEntry>(std::move(entry)));
    SingerEntry* raw = owned_.back().get();
    byLowerKey_[LowerBig5(raw->key)] = raw;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place), raw);
    if (!groupsStale_) {
        bool known = false;
        for (Group& g : groups_) {
            // The shift comes first. If the own group started at 4 and the entry goes in at 2, its
            // first moves to 5 and then back to 2 by the min.
            if (g.first >= place) ++g.first;
            if (SameGroup(g.order, raw->order)) {
                known = true;
                g.first = std::min(g.first, place);
            }
        }
        if (!known) groups_.push_back(Group{GroupKey(raw->order), place});
    }
    return *raw;
}

void SingerTable::SetOrderKey(std::size_t place, SingerOrderKey key) {
    entries_[place]->order = std::move(key);
    groupsStale_ = true;
}

// The map entry goes only if it points at this entry, because a later entry with the same
// lowercase key may have replaced it. The owner is swapped to the back and popped, since owned_'s
// order is never read.
void SingerTable::Erase(std::size_t place) {
    SingerEntry* gone = entries_[place];
    auto it = byLowerKey_.find(LowerBig5(gone->key));
    if (it != byLowerKey_.end() && it->second == gone) byLowerKey_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(place));
    for (auto& owner : owned_)
        if (owner.get() == gone) {
            std::swap(owner, owned_.back());
            owned_.pop_back();
            break;
        }
    groupsStale_ = true;
}

// The entries in between shift by one: moving from 1 to 3 turns a b c d into a c d b.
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
    groupsStale_ = true;
}

// order lists old positions in their new order: reordered[i] is the entry that stood at order[i].
void SingerTable::Reorder(const std::vector<std::size_t>& order) {
    std::vector<SingerEntry*> reordered;
    reordered.reserve(order.size());
    for (std::size_t place : order) reordered.push_back(entries_[place]);
    entries_ = std::move(reordered);
    groupsStale_ = true;
}

void SingerTable::Clear() {
    entries_.clear();
    owned_.clear();
    byLowerKey_.clear();
    groups_.clear();
    // An empty list has no groups, so the empty cache is current.
    groupsStale_ = false;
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
