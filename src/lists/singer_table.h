// SingerTable: the singer entries of Singerlist.txt and 3Singerlist.txt, one per distinct
// singer, in singer order. Each entry keeps the place it got when it was inserted or last moved;
// the table is never sorted as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace songdisk {

class LocaleCollator;

// What the singer order looks at, computed once per entry (and again when its priority
// changes), so that placing a singer among thousands stays cheap.
struct SingerOrderKey {
    std::string priority;  // without blanks; empty for none
    long long priorityValue = 0;
    std::size_t keyLength = 0;  // bytes
    int strokes = 0;            // StrokeCount of the key
    std::string collationKey;   // locale sort key of the lower-cased key
    // The first 8 bytes of collationKey as a big-endian integer, zero-padded: when two heads
    // differ they order the keys as the whole keys do.
    std::uint64_t collationHead = 0;
};

struct SingerEntry {
    std::string key;          // name8 without trailing blanks
    int code = 0;             // 2001 ..
    std::string singerClass;  // SingerClass code as text
    int songs = 0;            // songs counted under the entry
    std::string line;         // its Singerlist.txt line
    std::string line3;        // its 3Singerlist.txt line
    SingerOrderKey order;

    const std::string& priority() const { return order.priority; }
};

// The order key of a singer key with a priority text.
SingerOrderKey MakeSingerOrderKey(const LocaleCollator& collator, std::string_view key,
                                  std::string_view priority);
// The same key with another priority.
SingerOrderKey WithPriority(SingerOrderKey key, std::string_view priority);
// The collationHead of a collation key.
std::uint64_t CollationHead(std::string_view collationKey);
// True when a singer N placed among the entries goes after entry E.
[[nodiscard]] bool SingerComesAfter(const SingerOrderKey& n, const SingerOrderKey& e);

class SingerTable {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const SingerEntry& operator[](std::size_t i) const { return *entries_[i]; }
    SingerEntry& operator[](std::size_t i) { return *entries_[i]; }

    // The entry with this key, letter case ignored; null when there is none.
    SingerEntry* Find(std::string_view key);
    const SingerEntry* Find(std::string_view key) const;
    // The place of an entry of this table.
    std::size_t IndexOf(const SingerEntry* entry) const;
    // The place of the entry that holds this code, or npos.
    std::size_t IndexOfCode(int code) const;
    // The place a singer with this order key takes: before the first entry it does not come
    // after, else at the end.
    std::size_t PlaceFor(const SingerOrderKey& key) const;

    SingerEntry& Insert(std::size_t place, SingerEntry entry);
    // Gives the entry at `place` another order key (a new priority). An entry's order key is
    // changed only here, so that the table's index of groups stays right.
    void SetOrderKey(std::size_t place, SingerOrderKey key);
    void Erase(std::size_t place);
    void Move(std::size_t from, std::size_t to);
    // Puts the entries in a new order: the entry at order[i] goes to place i. `order` must be a
    // permutation of the places.
    void Reorder(const std::vector<std::size_t>& order);
    void Clear();

    // The lines of the two singer files, in table order.
    std::vector<std::string> Lines() const;
    std::vector<std::string> Lines3() const;

private:
    // The entries of one priority text and key length. Between entries of different groups the
    // order looks at nothing else, so a singer's place is decided group by group: a group the
    // singer does not come after stops it at the group's first entry.
    struct Group {
        SingerOrderKey order;   // priority and key length of the group's entries
        std::size_t first = 0;  // the place of its first entry
    };
    void RebuildGroups() const;

    std::vector<SingerEntry*> entries_;                // table order
    std::vector<std::unique_ptr<SingerEntry>> owned_;  // any order
    std::unordered_map<std::string, SingerEntry*> byLowerKey_;
    mutable std::vector<Group> groups_;
    mutable bool groupsStale_ = false;
};

}  // namespace songdisk
