/*
 * Keeps the grid's list of visible catalogue rows and rebuilds it from a GridFilter, a song-number
 * range or a sort key, and turns stored cells into the texts the grid shows. GridView is the
 * shared state: visibleRows holds catalogue row indices, sortState records each key's place in its
 * 0-1-2 cycle, and groupSize is scratch space for the grouped sort. ApplyFilter and
 * ShowNumberRange replace the rows and zero every sort state, so the next key press always starts
 * again at state 1. SortVisibleRows reads the rows' cells through the SongTable and only reorders
 * visibleRows. The observer overrides keep the view in step while songs are appended, the
 * catalogue is reset or an adding batch runs.
 */
#include "ui/core/grid_view.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "catalogue/song_table.h"
#include "text/big5.h"
#include "text/collation.h"
#include "text/counts.h"
#include "text/texts.h"

namespace songdisk {
namespace {

// A cell that does not parse as an integer counts as 0, so empty or text cells sort and filter
// like the value 0.
long long IntOf(std::string_view s) {
    long long v = 0;
    return ParseInteger(s, v) ? v : 0;
}

// Each set filter must hold, checked in turn. The search text, already lower-cased by the caller,
// must appear in the song number, the song name or the singer name.
bool Matches(SongRowView r, const GridFilter& f, const std::string& lowerSearch) {
    if (f.newOnly && r[NewMark] != "*") return false;
    if (f.specialDeletedOnly && r[SpecialDelMark] != "X") return false;
    if (f.selectedOnly && r[SelectMark] != "*") return false;
    if (f.hideSpecialDeleted && r[SpecialDelMark] == "X") return false;
    if (!lowerSearch.empty()) {
        bool found = false;
        for (int c : {SongNumber, SongName, SingerName}) {
            if (ContainsLowerBig5(r[c], lowerSearch)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    if (f.songClass != 0 && IntOf(r[SongClass]) != f.songClass) return false;
    // The favourite marks sit in four consecutive columns, so chooser value 1 reads column 11 and
    // 4 reads column 14; any value outside 1..4 leaves the filter off.
    if (f.favourite >= 1 && f.favourite <= 4 && r[10 + f.favourite] != "*") return false;
    return true;
}

// Every key goes back to catalogue order, so the next press of any key gives state 1.
void ResetKeys(GridView& view) {
    view.sortState = {0, 0, 0};
}

// SongClass order of the class key: 其他 (5) after 兒歌 (9).
long long ClassRank(std::string_view cell) {
    // Example: "5" ranks 10, after "9" at 9; an unparsable cell ranks 0, before class 1.
    long long c = IntOf(cell);
    return c == 5 ? 10 : c;
}

}  // namespace

// New rows go to the end without a check against the current filter and without re-sorting.
void GridView::SongsAppended(std::size_t first, std::size_t count) {
    for (std::size_t r = first; r < first + count; ++r) visibleRows.push_back(static_cast<int>(r));
}

void GridView::CatalogueReset() {
    visibleRows.clear();
    groupSize.clear();
    ResetKeys(*this);
}

void GridView::BatchBegun(BatchKind kind) {
    // Only an adding batch suspends the refresh; other batch kinds leave the flag alone.
    if (kind == BatchKind::Adding) refreshSuspended = true;
}

void GridView::BatchEnded(BatchKind kind) {
    if (kind == BatchKind::Adding) refreshSuspended = false;
}

void ExpireLastClasses(GridView& view, std::chrono::steady_clock::time_point now) {
    // Both classes are cleared together, measured from the one shared time. Example: chosen at t,
    // a call at t+59s keeps them and one at t+60s clears both.
    if (view.lastSingerClass < 0 && view.lastSongClass < 0) return;
    if (now - view.lastClassChosenAt >= std::chrono::seconds(kLastClassSeconds)) {
        view.lastSingerClass = -1;
        view.lastSongClass = -1;
    }
}

// The search text, the hide-special-deleted box and the selected-only box are left as they are.
void ClearHidingFilters(GridFilter& filter) {
    filter.specialDeletedOnly = false;
    filter.newOnly = false;
    filter.songClass = 0;
    filter.favourite = 0;
}

void ApplyFilter(GridView& view, const SongTable& songs, const GridFilter& filter) {
    view.visibleRows.clear();
    // Lowered once here rather than once per row in Matches.
    const std::string lowerSearch = LowerBig5(filter.searchText);
    for (std::size_t i = 0; i < songs.size(); ++i)
        if (Matches(songs[i], filter, lowerSearch)) view.visibleRows.push_back(static_cast<int>(i));
    ResetKeys(view);
}

void ShowNumberRange(GridView& view, const SongTable& songs, std::string_view firstNumber,
                     std::string_view lastNumber) {
    view.visibleRows.clear();
    // Both ends must be known and last must not come before first. Example: rows 10 and 14 give
    // visibleRows 10, 11, 12, 13 and 14; no filter is applied to them.
    const int first = songs.FindRowByNumber(firstNumber);
    const int last = songs.FindRowByNumber(lastNumber);
    if (first >= 0 && last >= first) {
        view.visibleRows.resize(static_cast<std::size_t>(last - first + 1));
        std::iota(view.visibleRows.begin(), view.visibleRows.end(), first);
    }
    ResetKeys(view);
}

void SortVisibleRows(GridView& view, const SongTable& songs, const LocaleCollator& collator,
                     SortKey key, int state) {
    auto& rows = view.visibleRows;
    // State 0 restores ascending row indices, which is catalogue order.
    if (state == 0) {
        std::sort(rows.begin(), rows.end());
        return;
    }
    // Keys computed once per row: the rank of the key text among the distinct texts (lower-cased,
    // in locale order; texts of one collation key share a rank), the text's own number for the
    // runs of equal text, and the numbers that order within a rank.
    struct Keys {
        int rank = 0;  // collation rank of the lower-cased key text
        int text = 0;  // the key text itself: one number per distinct text
        long long a = 0, b = 0;
    };
    // The Class key groups by the SongClass cell; its rank is never computed and stays 0, so
    // ClassRank in `a` does the ordering.
    const int column = key == SortKey::Name     ? SongName
                       : key == SortKey::Singer ? SingerName
                                                : SongClass;
    const std::size_t n = songs.size();
    // Indexed by catalogue row, so every visible row index must be below songs.size(). Only the
    // visible rows' entries are filled.
    std::vector<Keys> keys(n);
    // The views point into the table's cells and are only used within this call.
    std::unordered_map<std::string_view, int> textNumber;
    std::vector<std::string_view> texts;
    for (int r : rows) {
        const SongRowView row = songs[static_cast<std::size_t>(r)];
        Keys& k = keys[static_cast<std::size_t>(r)];
        const std::string_view cell = row[column];
        // Equal cell texts share one number, in order of first appearance among the visible rows.
        const auto [it, added] = textNumber.try_emplace(cell, static_cast<int>(texts.size()));
        if (added) texts.push_back(cell);
        k.text = it->second;
        switch (key) {
            case SortKey::Name:
                k.a = IntOf(row[NameWords]);
                k.b = IntOf(row[Strokes]);
                break;
            case SortKey::Singer:
                k.a = IntOf(row[SingerWords]);
                k.b = IntOf(row[SingerStrokes]);
                break;
            case SortKey::Class:
                k.a = ClassRank(row[SongClass]);
                break;
        }
    }
    // Collation runs once per distinct text, not once per row.
    if (key != SortKey::Class) {
        std::vector<std::string> collationKeys(texts.size());
        for (std::size_t t = 0; t < texts.size(); ++t)
            collationKeys[t] = collator.SortKey(LowerBig5(texts[t]));
        std::vector<int> byKey(texts.size());
        std::iota(byKey.begin(), byKey.end(), 0);
        std::sort(byKey.begin(), byKey.end(), [&](int x, int y) {
            return collationKeys[static_cast<std::size_t>(x)] <
                   collationKeys[static_cast<std::size_t>(y)];
        });
        // Walking the texts in collation-key order, the rank rises only when the key changes.
        // Example: keys "a", "a", "b" give ranks 0, 0, 1, so texts that differ only in case share
        // a rank.
        std::vector<int> rankOf(texts.size(), 0);
        for (std::size_t i = 1; i < byKey.size(); ++i) {
            const auto now = static_cast<std::size_t>(byKey[i]);
            const auto before = static_cast<std::size_t>(byKey[i - 1]);
            rankOf[now] = rankOf[before] + (collationKeys[now] != collationKeys[before] ? 1 : 0);
        }
        for (int r : rows) {
            Keys& k = keys[static_cast<std::size_t>(r)];
            k.rank = rankOf[static_cast<std::size_t>(k.text)];
        }
    }
    // Word count first, then strokes, then the collation rank of the text; for the Class key only
    // the class rank differs.
    auto ordered = [&](int x, int y) {
        const Keys& p = keys[static_cast<std::size_t>(x)];
        const Keys& q = keys[static_cast<std::size_t>(y)];
        if (p.a != q.a) return p.a < q.a;
        if (p.b != q.b) return p.b < q.b;
        return p.rank < q.rank;
    };
    if (state == 2) {
        // Each row's keys packed into one integer when they fit, the row breaking ties: one
        // sort of integers instead of a comparison of three keys per pair of rows.
        const bool packable = std::all_of(rows.begin(), rows.end(), [&](int r) {
            const Keys& k = keys[static_cast<std::size_t>(r)];
            // Twelve bits for a, sixteen for b and twenty for rank. Example: a 4, b 12, rank 3
            // pack to 4<<36 | 12<<20 | 3.
            return k.a >= 0 && k.a < (1 << 12) && k.b >= 0 && k.b < (1 << 16) && k.rank >= 0 &&
                   k.rank < (1 << 20) && r >= 0;
        });
        if (packable) {
            std::vector<std::pair<std::uint64_t, int>> packed;
            packed.reserve(rows.size());
            for (int r : rows) {
                const Keys& k = keys[static_cast<std::size_t>(r)];
                packed.emplace_back(static_cast<std::uint64_t>(k.a) << 36 |
                                        static_cast<std::uint64_t>(k.b) << 20 |
                                        static_cast<std::uint64_t>(k.rank),
                                    r);
            }
            // Equal packed keys compare by the row index in the pair, so ties keep catalogue
            // order.
            std::sort(packed.begin(), packed.end());
            for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = packed[i].second;
            return;
        }
        // Used when any row's keys do not fit; equal keys fall back to the row index, giving the
        // same order as the packed sort.
        std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) {
            if (ordered(x, y)) return true;
            if (ordered(y, x)) return false;
            return x < y;
        });
        return;
    }
    // State 1: first by the key text alone, to find the runs of equal text.
    if (view.groupSize.size() < n) view.groupSize.resize(n, 0);
    auto textOrder = [&](int x, int y) {
        const Keys& p = keys[static_cast<std::size_t>(x)];
        const Keys& q = keys[static_cast<std::size_t>(y)];
        if (key == SortKey::Class) return p.a < q.a;
        return p.rank < q.rank;
    };
    // Sorting by index before the stable sorts makes every tie end in catalogue order.
    std::sort(rows.begin(), rows.end());
    std::stable_sort(rows.begin(), rows.end(), textOrder);
    // Each run of rows with the same text number gets its length. Example: a name on three rows,
    // another on two and a third on one give sizes 3, 3, 3, 2, 2, 1.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i + 1;
        while (j < rows.size() && keys[static_cast<std::size_t>(rows[j])].text ==
                                      keys[static_cast<std::size_t>(rows[i])].text)
            ++j;
        for (std::size_t k = i; k < j; ++k)
            view.groupSize[static_cast<std::size_t>(rows[k])] = static_cast<int>(j - i);
        i = j;
    }
    std::sort(rows.begin(), rows.end());
    // Larger groups come first; rows in groups of the same size follow the ordered comparison,
    // then catalogue order.
    std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) {
        const int gx = view.groupSize[static_cast<std::size_t>(x)];
        const int gy = view.groupSize[static_cast<std::size_t>(y)];
        if (gx != gy) return gx > gy;
        return ordered(x, y);
    });
}

void PressSortKey(GridView& view, const SongTable& songs, const LocaleCollator& collator,
                  SortKey key) {
    // No rows: the key's state does not advance.
    if (view.visibleRows.empty()) return;
    // One counter per key, so pressing another key starts that key from its own state.
    int& state = view.sortState[static_cast<std::size_t>(key)];
    state = (state + 1) % 3;
    SortVisibleRows(view, songs, collator, key, state);
}

std::string DisplayCell(SongRowView row, int column) {
    const std::string_view cell = row[column];
    long long n = 0;
    switch (column) {
        case SingerClass:
            // Codes outside the ranges with names, or cells that do not parse, are shown as
            // stored.
            if (ParseInteger(cell, n) && n >= 1 && n <= 6)
                return SingerClassName(static_cast<int>(n));
            return std::string(cell);
        case SongClass:
            if (ParseInteger(cell, n) && n >= 1 && n <= 9)
                return SongClassName(static_cast<int>(n));
            return std::string(cell);
        case Volume:
            // A single hex letter is shown as its value: "A" gives "10" and "F" gives "15".
            if (cell.size() == 1 && cell[0] >= 'A' && cell[0] <= 'F')
                return std::to_string(cell[0] - 'A' + 10);
            if (cell.size() == 1 && cell[0] >= '0' && cell[0] <= '9') return std::string(cell);
            return std::string(cell);
        case Channel:
            // Only "0" and "1" have names; any other channel text is shown as stored.
            if (cell == "0") return T(Txt::ChannelLeft);
            if (cell == "1") return T(Txt::ChannelRight);
            return std::string(cell);
        default:
            return std::string(cell);
    }
}

// Gives the same texts as DisplayCell for a bare cell value, with no row needed.
std::string DisplayCellText(std::string_view cell, int column) {
    long long n = 0;
    switch (column) {
        case SingerClass:
            if (ParseInteger(cell, n) && n >= 1 && n <= 6)
                return SingerClassName(static_cast<int>(n));
            break;
        case SongClass:
            if (ParseInteger(cell, n) && n >= 1 && n <= 9)
                return SongClassName(static_cast<int>(n));
            break;
        case Volume:
            if (cell.size() == 1 && cell[0] >= 'A' && cell[0] <= 'F')
                return std::to_string(cell[0] - 'A' + 10);
            break;
        case Channel:
            if (cell == "0") return T(Txt::ChannelLeft);
            if (cell == "1") return T(Txt::ChannelRight);
            break;
        default:
            break;
    }
    return std::string(cell);
}

const std::string& GridHeader(int column) {
    // A static empty string, so the returned reference stays valid for out-of-range columns.
    static const std::string kNone;
    if (column < 0 || column > 18) return kNone;
    return T(static_cast<Txt>(static_cast<int>(Txt::Header0) + column));
}

int GridColumnOf(std::string_view headerOrNumber) {
    long long n = 0;
    // A text that parses as a number is taken as a column number and never compared with the
    // headers, so "19" gives -1.
    if (ParseInteger(headerOrNumber, n)) return (n >= 0 && n <= 18) ? static_cast<int>(n) : -1;
    for (int c = 0; c <= 18; ++c)
        if (GridHeader(c) == headerOrNumber) return c;
    return -1;
}

// Item 9 selects class 5 and items 5..8 select classes 6..9, the same place ClassRank gives class
// 5. Item 0 gives 0, which is no class filter; an item outside 0..9 also gives 0.
int SongClassOfShowOnlyItem(int item) {
    if (item == 9) return 5;
    if (item >= 5 && item <= 8) return item + 1;
    if (item >= 0 && item <= 4) return item;
    return 0;
}

}  // namespace songdisk
