// The ordering rules, one table of pairs per rule: each row says which of two items comes
// first.
#include "songbook/orders.h"

#include <gtest/gtest.h>

#include <deque>

#include "catalogue/song_table.h"
#include "catalogue_lines.h"
#include "lists/singer_table.h"
#include "text/codec.h"
#include "text/collation.h"
#include "text/kana_tables.h"

namespace songdisk {
namespace {

std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

struct Song {
    const char* name;
    const char* singer;
    const char* songClass;
    const char* words;
    const char* strokes;
};

class OrdersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(BuildBuiltInKanaTables(kana), ""); }

    // A table of two songs; the sign of the rule's comparison of row 0 with row 1.
    int Compare(int (*rule)(const OrderContext&, std::size_t, std::size_t), const Song& a,
                const Song& b) {
        SongTable songs;
        for (const Song& s : {a, b}) {
            SongRow row;
            row[SongName] = B(s.name);
            row[SingerName] = B(s.singer);
            row[SongClass] = s.songClass;
            row[NameWords] = s.words;
            row[Strokes] = s.strokes;
            row[SongNumber] = songs.empty() ? "00101" : "00102";
            songs.Append(row);
        }
        const OrderContext ctx{songs, collator, kana};
        const int forward = rule(ctx, 0, 1);
        const int sign = (forward > 0) - (forward < 0);
        // Every rule is antisymmetric, and the sort agrees with it.
        const int backward = rule(ctx, 1, 0);
        EXPECT_EQ(sign, -((backward > 0) - (backward < 0)));
        return sign;
    }

    LocaleCollator collator;
    KanaTables kana;
};

struct PairCase {
    Song first;  // comes first
    Song second;
};

TEST_F(OrdersTest, SongBookOrder) {
    const PairCase cases[] = {
        // 其他 (5) after 兒歌 (9), though its code is smaller.
        {{"兒歌", "甲", "9", "2", "8"}, {"其他", "甲", "5", "2", "8"}},
        {{"粵語", "甲", "3", "2", "8"}, {"英語", "甲", "4", "2", "8"}},
        {{"英文", "甲", "4", "2", "8"}, {"日文", "甲", "6", "2", "8"}},
        // Same class: fewer words first whatever the strokes, then strokes, then name.
        {{"天天", "甲", "1", "2", "20"}, {"一二三", "甲", "1", "3", "1"}},
        {{"一天", "甲", "1", "2", "1"}, {"天天", "甲", "1", "2", "4"}},
        {{"天天a", "甲", "1", "2", "4"}, {"天天b", "甲", "1", "2", "4"}},
        // English: initials compared lower-cased, then word count before name.
        {{"apple", "甲", "4", "1", "0"}, {"Yesterday", "甲", "4", "1", "0"}},
        {{"Zoo", "甲", "4", "1", "0"}, {"zebra crossing", "甲", "4", "2", "0"}},
        {{"abc", "甲", "4", "1", "0"}, {"Abd", "甲", "4", "1", "0"}},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(Compare(SongBookOrder, c.first, c.second), -1)
            << c.first.name << " before " << c.second.name;
    }
}

TEST_F(OrdersTest, KanaOrderOfJapaneseSongs) {
    // A kanji and the kana that begins its reading, from the program's tables.
    ASSERT_FALSE(kana.kanji().empty());
    const std::string kanji = kana.kanji()[0].substr(0, 2);
    const std::string itsKana = kana.kanjiKana()[0].substr(0, 2);
    const std::string otherKana = kana.kana().back().substr(0, 2);
    ASSERT_NE(itsKana, otherKana);
    const auto song = [](const std::string& big5) {
        static std::deque<std::string> keep;  // stays where it is as it grows
        keep.push_back(Utf8FromBig5(big5));
        return Song{keep.back().c_str(), "甲", "6", "1", "0"};
    };
    const struct {
        std::string first, second;
    } cases[] = {
        {itsKana, kanji},                    // the kana before its kanji
        {itsKana + "a", kanji},              // decided by the first character
        {kanji, otherKana},                  // the kanji counts as its kana
        {itsKana, itsKana + itsKana},        // the shorter first
        {itsKana + itsKana, itsKana + "a"},  // a double-byte character before a letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Compare(SongBookOrder, song(c.first), song(c.second)), -1)
            << Utf8FromBig5(c.first) << " before " << Utf8FromBig5(c.second);
        EXPECT_LT(KanaCompare(c.first, c.second, kana, collator), 0);
    }
}

TEST_F(OrdersTest, SingerBookOrders) {
    const PairCase singer[] = {
        // Letters before digits at the first difference; stroke counts both 0.
        {{"x", "abc", "1", "1", "0"}, {"x", "1bc", "1", "1", "0"}},
        // Same first character and strokes: the shorter field first.
        {{"x", "ab", "1", "1", "0"}, {"x", "abc", "1", "1", "0"}},
        // Fewer strokes first.
        {{"x", "一", "1", "1", "0"}, {"x", "天", "1", "1", "0"}},
        // One singer: words, strokes, name.
        {{"天天", "甲", "2", "2", "9"}, {"一二三", "甲", "1", "3", "1"}},
    };
    for (const PairCase& c : singer)
        EXPECT_EQ(Compare(SingerBookOrder, c.first, c.second), -1) << c.first.singer;

    const PairCase byLanguage[] = {
        {{"x", "甲", "4", "1", "0"}, {"x", "甲", "5", "1", "0"}},  // 其他 between 英語 and 日語
        {{"x", "甲", "5", "1", "0"}, {"x", "甲", "6", "1", "0"}},
        {{"x", "天", "1", "1", "0"}, {"x", "一", "2", "1", "0"}},  // the class before the singer
    };
    for (const PairCase& c : byLanguage)
        EXPECT_EQ(Compare(SingerBookByLanguageOrder, c.first, c.second), -1) << c.first.songClass;
}

TEST(LetterFirstCompareTest, Cases) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"abc", "1bc", -1}, {"1bc", "abc", 1}, {"ab", "abc", -1}, {"abd", "abc", 1},
        {"a1", "ab", 1},    {"", "", 0},       {"abc", "abc", 0},
    };
    for (const auto& c : cases) {
        const int r = LetterFirstCompare(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
    }
}

TEST(SingerListOrderTest, PriorityThenLengthThenStrokesThenName) {
    LocaleCollator collator;
    const struct {
        const char* firstName;
        const char* firstPriority;
        const char* secondName;
        const char* secondPriority;
    } cases[] = {
        {"天天天", "", "一", "1"},   // no priority counts as 0, before 1
        {"天天", "", "一二三", ""},  // the shorter name
        {"一二", "", "天天", ""},    // fewer strokes
        {"ab", "", "AC", ""},        // the name lower-cased
    };
    for (const auto& c : cases) {
        const auto a = MakeSingerOrderKey(collator, B(c.firstName), c.firstPriority);
        const auto b = MakeSingerOrderKey(collator, B(c.secondName), c.secondPriority);
        EXPECT_LT(SingerListOrder(a, b), 0) << c.firstName;
        EXPECT_GT(SingerListOrder(b, a), 0) << c.firstName;
    }
}

// A plain catalogue line with the fields that CatalogueLineOrder reads.
std::string CatalogueLine(const char* name, char songClass, const char* words,
                          const char* strokes) {
    std::string line = test::PlainLine("00101", B(name), '1', songClass);
    line.replace(78, 2, test::Pad(words, 2));
    line.replace(104, 2, test::Pad(strokes, 2));
    return line;
}

TEST(CatalogueLineOrderTest, ClassWordsStrokesName) {
    LocaleCollator collator;
    const struct {
        std::string first, second;
    } cases[] = {
        {CatalogueLine("x", '9', "1", "1"), CatalogueLine("x", '5', "1", "1")},  // 其他 last
        {CatalogueLine("x", ' ', "1", "1"), CatalogueLine("x", '1', "1", "1")},  // empty is 0
        {CatalogueLine("x", '1', "2", "9"), CatalogueLine("x", '1', "3", "1")},
        {CatalogueLine("x", '1', "2", "1"), CatalogueLine("x", '1', "2", "2")},
        {CatalogueLine("a", '1', "2", "1"), CatalogueLine("b", '1', "2", "1")},
    };
    for (const auto& c : cases) {
        EXPECT_LT(CatalogueLineOrder(c.first, c.second, collator), 0);
        EXPECT_GT(CatalogueLineOrder(c.second, c.first, collator), 0);
    }
    std::vector<std::string> lines{cases[0].second, cases[2].second, cases[2].first};
    SortByCatalogueLineOrder(lines, collator);
    EXPECT_EQ(lines, (std::vector<std::string>{cases[2].first, cases[2].second, cases[0].second}));
}

TEST(SongNumberOrderTest, FirstFiveBytes) {
    EXPECT_LT(SongNumberOrder("00101;x", "00102;a"), 0);
    EXPECT_EQ(SongNumberOrder("00101;x", "00101;a"), 0);
    std::vector<std::string> records{"00305;a", "00101;b", "00200;c"};
    SortBySongNumberOrder(records);
    EXPECT_EQ(records, (std::vector<std::string>{"00101;b", "00200;c", "00305;a"}));
}

TEST_F(OrdersTest, SortsAgreeWithTheRule) {
    SongTable songs;
    const Song list[] = {{"其他", "甲", "5", "2", "8"},  {"天天", "甲", "1", "2", "4"},
                         {"Yes", "甲", "4", "1", "0"},   {"一二三", "甲", "1", "3", "1"},
                         {"apple", "甲", "4", "1", "0"}, {"一天", "甲", "1", "2", "1"}};
    for (const Song& s : list) {
        SongRow row;
        row[SongName] = B(s.name);
        row[SingerName] = B(s.singer);
        row[SongClass] = s.songClass;
        row[NameWords] = s.words;
        row[Strokes] = s.strokes;
        songs.Append(row);
    }
    const OrderContext ctx{songs, collator, kana};
    std::vector<int> rows{0, 1, 2, 3, 4, 5};
    SortBySongBookOrder(ctx, rows);
    EXPECT_EQ(rows, (std::vector<int>{5, 1, 3, 4, 2, 0}));
}

}  // namespace
}  // namespace songdisk
