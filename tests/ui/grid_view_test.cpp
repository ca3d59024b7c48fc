/*
 * Checks the song grid: ApplyFilter picks visible rows by a GridFilter and resets the sort,
 * ShowNumberRange and the show-only items pick rows by number and class, and PressSortKey steps
 * each sort key through its states. SortVisibleRows is compared with a reference that sorts on
 * whole collation keys, and DisplayCell turns stored codes into shown text. Expected rows are
 * indexes into the table.
 */
#include "ui/core/grid_view.h"

#include <gtest/gtest.h>

#include "catalogue/song_table.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/collation.h"

namespace songdisk {
namespace {

// Converts a readable UTF-8 literal to the Big5 bytes the song table stores.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// One song in readable form; Table converts name and singer to Big5 and turns each mark letter
// into its column.
struct Row {
    const char* number;
    const char* name;
    const char* singer;
    const char* words;
    const char* strokes;
    const char* songClass;
    const char* marks;  // N new, X special-deleted, S selected, P popular, F favourite
};

// Builds a table with singer words fixed at "1" and singer strokes at "0", setting the mark column
// of each letter in marks.
SongTable Table(std::initializer_list<Row> rows) {
    SongTable t;
    for (const Row& r : rows) {
        SongRow row;
        row[SongNumber] = r.number;
        row[SongName] = B(r.name);
        row[SingerName] = B(r.singer);
        row[NameWords] = r.words;
        row[Strokes] = r.strokes;
        row[SongClass] = r.songClass;
        row[SingerWords] = "1";
        row[SingerStrokes] = "0";
        const std::string m = r.marks;
        if (m.find('N') != std::string::npos) row[NewMark] = "*";
        if (m.find('X') != std::string::npos) row[SpecialDelMark] = "X";
        if (m.find('S') != std::string::npos) row[SelectMark] = "*";
        if (m.find('P') != std::string::npos) row[PopularMark] = "*";
        if (m.find('F') != std::string::npos) row[FavouriteMark] = "*";
        t.Append(row);
    }
    return t;
}

// Five songs, rows 0 to 4: 0 and 2 differ only in letter case, 1 and 4 share a singer, and each
// mark appears at least once.
const SongTable kSongs = Table({
    {"00101", "Love", "ABBA", "1", "0", "4", "N"},
    {"00102", "夢", "王菲", "1", "14", "1", "X"},
    {"00103", "love", "abba", "1", "0", "5", "SP"},
    {"00104", "月亮", "鄧麗君", "2", "4", "6", "F"},
    {"00120", "Dream", "王菲", "1", "0", "4", "NP"},
});

// Each case lists the rows left visible. Whatever the sort state was, filtering resets it to all
// zeros.
TEST(GridFilter, EachCriterionAndTheirCombination) {
    struct Case {
        GridFilter filter;
        std::vector<int> rows;
    };
    // Builds a filter with one field set, leaving the rest at their defaults.
    auto with = [](auto set) {
        GridFilter f;
        set(f);
        return f;
    };
    GridFilter search;
    search.searchText = "ABBA";  // matches the singer field in any letter case
    GridFilter number;
    number.searchText = "012";  // the song number is searched too
    GridFilter combined;
    combined.newOnly = true;
    // By these cases, favourite 1 picks rows with the popular mark and 2 those with the favourite
    // mark, so new and 1 leave row 4.
    combined.favourite = 1;
    GridFilter nothing;
    nothing.songClass = 9;
    const Case cases[] = {
        {GridFilter{}, {0, 1, 2, 3, 4}},
        {with([](GridFilter& f) { f.newOnly = true; }), {0, 4}},
        {with([](GridFilter& f) { f.hideSpecialDeleted = true; }), {0, 2, 3, 4}},
        {with([](GridFilter& f) { f.favourite = 2; }), {3}},
        {with([](GridFilter& f) { f.selectedOnly = true; }), {2}},
        {with([](GridFilter& f) { f.specialDeletedOnly = true; }), {1}},
        {with([](GridFilter& f) { f.songClass = 5; }), {2}},
        {search, {0, 2}},
        {number, {4}},
        {combined, {4}},
        {nothing, {}},
    };
    for (const Case& c : cases) {
        GridView view;
        // Non-zero states, so the reset is visible.
        view.sortState = {1, 2, 1};
        ApplyFilter(view, kSongs, c.filter);
        EXPECT_EQ(view.visibleRows, c.rows);
        EXPECT_EQ(view.sortState, (std::array<int, 3>{0, 0, 0}));
    }
}

TEST(GridFilter, NumberRangeAndShowOnlyItems) {
    GridView view;
    // Both ends are included. A reversed range shows nothing, and so does 00101 to 09999, even
    // though it covers every song.
    ShowNumberRange(view, kSongs, "00102", "00104");
    EXPECT_EQ(view.visibleRows, (std::vector<int>{1, 2, 3}));
    ShowNumberRange(view, kSongs, "00104", "00102");
    EXPECT_TRUE(view.visibleRows.empty());
    ShowNumberRange(view, kSongs, "00101", "09999");
    EXPECT_TRUE(view.visibleRows.empty());
    // "只顯示其他歌" is the last item but stands for 5; "只顯示日語歌" (item 5) for 6.
    const int expected[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 5};
    for (int item = 0; item < 10; ++item) EXPECT_EQ(SongClassOfShowOnlyItem(item), expected[item]);
}

TEST(GridSort, KeysCycleThroughTheirStates) {
    LocaleCollator collator;
    GridView view;
    ApplyFilter(view, kSongs, GridFilter{});
    // Name, grouped: "Love"/"love" sort together but are not equal texts, so every group
    // has one song; then by words, strokes and name.
    PressSortKey(view, kSongs, collator, SortKey::Name);
    EXPECT_EQ(view.sortState[0], 1);
    EXPECT_EQ(view.visibleRows, (std::vector<int>{4, 0, 2, 1, 3}));
    PressSortKey(view, kSongs, collator, SortKey::Name);
    EXPECT_EQ(view.visibleRows, (std::vector<int>{4, 0, 2, 1, 3}));
    PressSortKey(view, kSongs, collator, SortKey::Name);
    EXPECT_EQ(view.visibleRows, (std::vector<int>{0, 1, 2, 3, 4}));

    // Class, grouped: the two English songs first (group of 2), then the rest by code with
    // 其他 (5) after 日語 (6).
    PressSortKey(view, kSongs, collator, SortKey::Class);
    EXPECT_EQ(view.visibleRows, (std::vector<int>{0, 4, 1, 3, 2}));
    // groupSize is indexed by table row, not by position: row 1 sits third and is alone in class
    // 1.
    EXPECT_EQ(view.groupSize[0], 2);
    EXPECT_EQ(view.groupSize[1], 1);
    // The second press drops grouping and orders by code alone.
    PressSortKey(view, kSongs, collator, SortKey::Class);
    EXPECT_EQ(view.visibleRows, (std::vector<int>{1, 0, 4, 3, 2}));

    // Singer, grouped: 王菲 sings two songs.
    PressSortKey(view, kSongs, collator, SortKey::Singer);
    EXPECT_EQ(view.visibleRows[0], 1);
    EXPECT_EQ(view.visibleRows[1], 4);

    // With no visible rows, pressing a key leaves the state at 0.
    GridView empty;
    PressSortKey(empty, kSongs, collator, SortKey::Name);
    EXPECT_EQ(empty.sortState[0], 0);
}

// The sort as first written: collation keys compared per pair of rows.
std::vector<int> SortedByWholeKeys(std::vector<int> rows, const SongTable& songs,
                                   const LocaleCollator& collator, SortKey key, int state) {
    // text is the collation key of the lower-cased name, exact the raw bytes that define a group,
    // a the word count and b the stroke count.
    struct Keys {
        std::string text, exact;
        long long a = 0, b = 0;
    };
    // A value that does not parse counts 0, as with the singer strokes "x".
    auto num = [](std::string_view s) {
        long long v = 0;
        return ParseInteger(s, v) ? v : 0;
    };
    std::vector<Keys> keys(songs.size());
    for (int r : rows) {
        const SongRowView row = songs[static_cast<std::size_t>(r)];
        Keys& k = keys[static_cast<std::size_t>(r)];
        const bool singer = key == SortKey::Singer;
        k.exact = row[singer ? SingerName : SongName];
        k.text = collator.SortKey(LowerBig5(k.exact));
        k.a = num(singer ? row[SingerWords] : row[NameWords]);
        k.b = num(singer ? row[SingerStrokes] : row[Strokes]);
    }
    // Orders by words, then strokes, then collation key.
    auto ordered = [&](int x, int y) {
        const Keys& p = keys[static_cast<std::size_t>(x)];
        const Keys& q = keys[static_cast<std::size_t>(y)];
        if (p.a != q.a) return p.a < q.a;
        if (p.b != q.b) return p.b < q.b;
        return p.text < q.text;
    };
    // State 2 breaks every tie by row index, so the result does not depend on the input order.
    if (state == 2) {
        std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) {
            if (ordered(x, y)) return true;
            if (ordered(y, x)) return false;
            return x < y;
        });
        return rows;
    }
    // State 1 first sorts by row index and then stably by collation key, so rows with equal keys
    // stay in index order. A group is a run of neighbours with identical bytes, and each row
    // records the size of its run.
    std::vector<int> group(songs.size(), 0);
    std::sort(rows.begin(), rows.end());
    std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) {
        return keys[static_cast<std::size_t>(x)].text < keys[static_cast<std::size_t>(y)].text;
    });
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i + 1;
        while (j < rows.size() && keys[static_cast<std::size_t>(rows[j])].exact ==
                                      keys[static_cast<std::size_t>(rows[i])].exact)
            ++j;
        for (std::size_t k = i; k < j; ++k)
            group[static_cast<std::size_t>(rows[k])] = static_cast<int>(j - i);
        i = j;
    }
    // Sorts by index again, then puts larger groups first and orders within a group size by words,
    // strokes and key.
    std::sort(rows.begin(), rows.end());
    std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) {
        const int gx = group[static_cast<std::size_t>(x)];
        const int gy = group[static_cast<std::size_t>(y)];
        if (gx != gy) return gx > gy;
        return ordered(x, y);
    });
    return rows;
}

// Sixty-four rows cycle through the names with step 5 and the singers with step 7, which reach
// every entry because 5 is coprime to 8 and 7 to 16. The entries include case variants, repeats,
// empty text and a trailing space. Every 11th row has non-numeric singer strokes, and each stride
// gives a descending subset.
TEST(GridSort, SingerAndNameOrdersMatchTheWholeKeyComparison) {
    const char* singers[] = {"ABBA", "abba", "Abba", "王菲", "王菲",  "鄧麗君", "周杰倫", "a",
                             "A",    "",     "b",    "王",   "S.H.E", "s.h.e",  "五月天", "王菲 "};
    const char* names[] = {"Love", "love", "夢", "月亮", "Dream", "夢", "", "LOVE"};
    SongTable songs;
    for (int i = 0; i < 64; ++i) {
        SongRow row;
        row[SongNumber] = std::to_string(10000 + i);
        row[SongName] = B(names[(i * 5) % 8]);
        row[SingerName] = B(singers[(i * 7) % 16]);
        row[NameWords] = std::to_string(i % 3);
        row[Strokes] = std::to_string(i % 2 ? 4 : 0);
        row[SingerWords] = std::to_string((i / 5) % 2 + 1);
        row[SingerStrokes] = i % 11 == 0 ? "x" : std::to_string(i % 4 == 0 ? 3 : 0);
        row[SongClass] = "1";
        songs.Append(row);
    }
    LocaleCollator collator;
    for (int stride : {1, 2, 3, 7}) {
        std::vector<int> rows;
        for (int r = 63; r >= 0; r -= stride) rows.push_back(r);  // a subset, out of order
        for (SortKey key : {SortKey::Singer, SortKey::Name})
            for (int state : {1, 2}) {
                SCOPED_TRACE(testing::Message() << "stride " << stride << " key "
                                                << static_cast<int>(key) << " state " << state);
                GridView view;
                view.visibleRows = rows;
                SortVisibleRows(view, songs, collator, key, state);
                EXPECT_EQ(view.visibleRows, SortedByWholeKeys(rows, songs, collator, key, state));
            }
    }
}

// The expected rows come from a plain scan: a row matches when the lower-cased search text occurs
// in its lower-cased number, name or singer, and break keeps a row from being added twice.
TEST(GridFilter, SearchMatchesTheLowerCasedCells) {
    const char* searches[] = {"abba", "ABBA", "Ab", "王", "菲", "01",   "0012",
                              "LOVE", "ve",   "x",  " ",  "夢", "王菲", "B"};
    for (const char* search : searches) {
        GridFilter filter;
        filter.searchText = B(search);
        GridView view;
        ApplyFilter(view, kSongs, filter);
        std::vector<int> expected;
        const std::string lower = LowerBig5(filter.searchText);
        for (std::size_t i = 0; i < kSongs.size(); ++i)
            for (int c : {SongNumber, SongName, SingerName})
                if (LowerBig5(kSongs[i][static_cast<std::size_t>(c)]).find(lower) !=
                    std::string::npos) {
                    expected.push_back(static_cast<int>(i));
                    break;
                }
        EXPECT_EQ(view.visibleRows, expected) << search;
    }
}

// A volume hex digit is shown in decimal, so A gives 10 and F gives 15. Channel 0 and 1 are shown
// as sides and other values as they are. Class codes are shown as names.
TEST(GridDisplay, CellsShowNamesLevelsAndSides) {
    SongRow row;
    row[SingerClass] = "6";
    row[SongClass] = "9";
    struct Case {
        const char* volume;
        const char* channel;
        const char* shownVolume;
        const char* shownChannel;
    } cases[] = {{"", "", "", ""},
                 {" ", "0", " ", "左"},
                 {"9", "1", "9", "右"},
                 {"A", "2", "10", "2"},
                 {"F", "", "15", ""}};
    for (const Case& c : cases) {
        row[Volume] = c.volume;
        row[Channel] = c.channel;
        EXPECT_EQ(DisplayCell(row, Volume), c.shownVolume);
        EXPECT_EQ(Utf8FromBig5(DisplayCell(row, Channel)), c.shownChannel);
    }
    EXPECT_EQ(Utf8FromBig5(DisplayCell(row, SingerClass)), "雙人對唱");
    EXPECT_EQ(Utf8FromBig5(DisplayCell(row, SongClass)), "兒歌");
}

}  // namespace
}  // namespace songdisk
