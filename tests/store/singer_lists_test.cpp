// The singer table: placement, codes, removal with the re-coding of the last entry, priority.
#include <gtest/gtest.h>

#include <random>

#include "list_fixture.h"
#include "lists/list_lines.h"
#include "lists/list_ops.h"
#include "lists/singer_table.h"
#include "store/song_operations.h"
#include "text/codec.h"
#include "text/collation.h"

namespace songdisk::test {
namespace {

// Tests the singer table behind Singerlist.txt, 3Singerlist.txt and the M1 codes. It covers where
// a new entry is placed, how names merge into one entry, how codes from 2001 are handed out and
// recovered when an entry empties, the pseudo-singer for class 6, priority changes and duet
// splitting. Most tests build a catalogue through ListStore and compare file bytes. Two compare
// SingerTable::PlaceFor with a plain walk that uses the order rule written out in
// ComesAfterByWholeKeys. Entries move in table order while codes stay tied to arrival, so
// reordering entries leaves M1 unchanged. B converts UTF-8 literals to Big5.
std::string B(std::string_view utf8) {
    return Big5Literal(utf8);
}

TEST(SingerOrder, PriorityFirstThenShorterNames) {
    ListStore t;
    t.Add(Song("00101", "a", B("周杰倫")));
    t.Add(Song("00102", "b", B("王菲")));
    SongRecord s = Song("00103", "c", B("林俊傑"));
    s[SingerPriority] = "1";
    t.Add(s);
    // Priority 1 puts 林俊傑 first though it arrived last; the other two order by length, so the
    // four-byte 王菲 comes before the six-byte 周杰倫.
    EXPECT_EQ(t.File("Singerlist.txt"), ListFileOf({
                                            B("林俊傑  ;2003;1;"),
                                            B("王菲    ;2002;1;"),
                                            B("周杰倫  ;2001;1;"),
                                        }));
    // 3Singerlist gives each group a second digit; the priority entry carries 5 here.
    EXPECT_EQ(t.File("3Singerlist.txt"), ListFileOf({
                                             B("林俊傑  ;2003;15;"),
                                             B("王菲    ;2002;11;"),
                                             B("周杰倫  ;2001;12;"),
                                         }));
    // Codes stay in arrival order, whatever the table order.
    EXPECT_EQ(t.File("M1.txt"), ListFileOf({"2001", "2002", "2003"}));
}

TEST(SingerOrder, OneEntryPerName8LetterCaseIgnored) {
    ListStore t;
    t.Add(Song("00101", "a", "Adele"));
    // Case is ignored: ADELE joins the entry of Adele, which keeps the first spelling.
    t.Add(Song("00102", "b", "ADELE"));
    t.Add(Song("00103", "c", B("一二三四五")));
    t.Add(Song("00104", "d", B("一二三四六")));
    t.Add(Song("00105", "e", B("一二三四(Live)")));
    // Keys are cut at eight bytes, that is four two-byte characters, so all three names share
    // entry 2002.
    EXPECT_EQ(t.File("Singerlist.txt"), ListFileOf({"Adele   ;2001;1;", B("一二三四;2002;1;")}));
    EXPECT_EQ(t.File("M1.txt"), ListFileOf({"2001", "2001", "2002", "2002", "2002"}));
    // Entry 2002 counts the three songs that merged into it.
    EXPECT_EQ(t.lib().lists().singers[1].songs, 3);
}

// The order as it was first written: whole collation keys, nothing precomputed.
bool ComesAfterByWholeKeys(const SingerOrderKey& n, const SingerOrderKey& e) {
    // With equal priorities the longer key comes after; at equal length the new key comes after
    // when either its strokes or its collation key is larger, so neither field decides alone.
    if (n.priority == e.priority) {
        if (n.keyLength != e.keyLength) return n.keyLength > e.keyLength;
        return n.strokes > e.strokes || n.collationKey > e.collationKey;
    }
    // A key without priority comes after any key that has one; two set priorities compare by
    // value.
    if (n.priority.empty()) return true;
    if (e.priority.empty()) return false;
    return n.priorityValue > e.priorityValue;
}

// The place found by walking every entry from the start.
std::size_t WalkedPlace(const SingerTable& table, const SingerOrderKey& key) {
    // The place is the first entry the key does not come after, or the end of the table if it
    // comes after them all.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!ComesAfterByWholeKeys(key, table[i].order)) return i;
    return table.size();
}

TEST(SingerOrder, CollationHeadsOrderAsTheWholeKeys) {
    // The keys cover the empty key, embedded zero bytes, high bytes, and lengths on both sides of
    // eight.
    const std::string keys[] = {"",
                                "a",
                                std::string("a\0", 2),
                                "ab",
                                "abcdefgh",
                                "abcdefghi",
                                "abcdefgi",
                                "abcdefgh\x01",
                                "\xff",
                                "\xff\xfe",
                                std::string(8, '\0'),
                                "b"};
    for (const std::string& a : keys)
        for (const std::string& b : keys) {
            const auto ha = CollationHead(a), hb = CollationHead(b);
            if (ha != hb) {
                // Where the heads differ they must order as the whole keys do; equal heads leave
                // the decision to the whole key.
                EXPECT_EQ(ha < hb, a < b) << a << " / " << b;
            }
            if (a == b) {
                // Equal keys must give equal heads.
                EXPECT_EQ(ha, hb);
            }
        }
}

// Placing through the group index lands every singer where the walk from the start lands it,
// through insertions, removals, moves and priority changes.
TEST(SingerOrder, PlacementMatchesTheWalkFromTheStart) {
    const LocaleCollator collator;
    const std::vector<std::string> names = {
        "adele",     "ADELE",     "Abba",      "abba",      "b",         "Bb",
        "S.H.E",     "A-Lin",     "zz",        "Zz top",    B("王菲"),   B("周杰倫"),
        B("林俊傑"), B("一"),     B("二二"),   B("張學友"), B("張惠妹"), B("王力宏"),
        B("五月天"), B("蔡依林"), B("莫文蔚"), B("鄧麗君"), B("王"),     B("周"),
        B("劉德華"), B("黎明"),   B("郭富城"), B("張國榮"), B("梅艷芳"), B("齊秦"),
    };
    // Priorities include leading zeros, a leading blank, a non-number, zero and a negative value;
    // the empty priority is four of the thirteen choices.
    const std::vector<std::string> priorities = {"",   "",   "",   "",  "1", "2", "3",
                                                 "03", " 3", "10", "x", "0", "-1"};
    // A fixed seed makes every run take the same path.
    std::mt19937 rng(20240601);
    auto pick = [&](const auto& pool) { return pool[rng() % pool.size()]; };
    auto makeKey = [&](std::string_view priority) {
        std::string name = pick(names);
        // One name in three is two names joined together.
        if (rng() % 3 == 0) name += pick(names);  // longer and mixed names
        name = SingerKey(name);
        return std::pair{name, MakeSingerOrderKey(collator, name, priority)};
    };
    for (int round = 0; round < 4; ++round) {
        SingerTable table;
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
            const auto probe = makeKey(pick(priorities));
            // Checked before every operation, so the index is tested after each kind of change.
            ASSERT_EQ(table.PlaceFor(probe.second), WalkedPlace(table, probe.second));
            // One step in twenty each erases, moves or reprioritises an entry; every other step
            // inserts.
            const unsigned op = rng() % 20;
            if (op == 0 && !table.empty()) {
                table.Erase(rng() % table.size());
            } else if (op == 1 && !table.empty()) {
                table.Move(rng() % table.size(), rng() % table.size());
            } else if (op == 2 && !table.empty()) {
                const std::size_t place = rng() % table.size();
                table.SetOrderKey(place, WithPriority(table[place].order, pick(priorities)));
            } else {
                SingerEntry entry;
                entry.key = probe.first;
                entry.order = probe.second;
                // Inserting at PlaceFor keeps the table in the order the walk expects for the next
                // probe.
                table.Insert(table.PlaceFor(entry.order), std::move(entry));
            }
        }
    }
}

TEST(SingerOrder, DependsOnArrival) {
    // "ab" sorts after 一 but has fewer strokes: each of the two goes after the other, so the
    // first to arrive stays first.
    for (bool asciiFirst : {true, false}) {
        ListStore t;
        const std::string a = "ab", b = B("一");
        t.Add(Song("00101", "x", asciiFirst ? a : b));
        t.Add(Song("00102", "y", asciiFirst ? b : a));
        const auto& singers = StoreTestAccess::Ctx(t.lib().store()).lists.singers;
        ASSERT_EQ(singers.size(), 2u);
        EXPECT_EQ(singers[0].key, asciiFirst ? a : b);
        // The first arrival gets 2001 and, since each key comes after the other, keeps the first
        // row.
        EXPECT_EQ(singers[0].code, 2001);
    }
}

class SingerRemoval : public ::testing::Test {
protected:
    // Four songs and three singers; 三 holds the highest code, 2003, with two songs.
    void SetUp() override {
        t.Add(Song("00101", "a", B("一")));  // 2001
        t.Add(Song("00102", "b", B("丁")));  // 2002
        t.Add(Song("00103", "c", B("三")));  // 2003
        t.Add(Song("00104", "d", B("三")));
    }
    ListStore t;
};

TEST_F(SingerRemoval, LastCodeGoesWithoutRenumbering) {
    // Both songs of 三 leave, emptying the entry with the highest code: that entry is dropped and
    // no code moves.
    t.Update("00103", SingerName, B("丁"));
    t.Update("00104", SingerName, B("丁"));
    EXPECT_EQ(t.File("Singerlist.txt"), ListFileOf({B("一      ;2001;1;"), B("丁      ;2002;1;")}));
    EXPECT_EQ(t.File("M1.txt"), ListFileOf({"2001", "2002", "2002", "2002"}));
}

TEST_F(SingerRemoval, HighestCodeTakesOverTheRemovedOne) {
    // Emptying 一 frees 2001, so 三, the entry with the highest code, takes 2001 and its M1 lines
    // change with it.
    t.Update("00101", SingerName, B("丁"));
    // 丁 comes before 三 by table order; codes do not follow that order.
    EXPECT_EQ(t.File("Singerlist.txt"), ListFileOf({B("丁      ;2002;1;"), B("三      ;2001;1;")}));
    EXPECT_EQ(t.File("3Singerlist.txt"),
              ListFileOf({B("丁      ;2002;11;"), B("三      ;2001;11;")}));
    const std::string m1 = ListFileOf({"2002", "2002", "2001", "2001"});
    EXPECT_EQ(t.File("M1.txt"), m1);
    EXPECT_EQ(t.File("3M1.txt"), m1);
    EXPECT_TRUE(t.prompts().entries.empty());
}

TEST_F(SingerRemoval, RemainingEntryFollowsItsFirstSong) {
    // When a song leaves an entry that keeps songs, the entry takes its group and class from
    // the first song that carries its code: here the changed song, first in the catalogue.
    t.Update("00101", SingerName, B("丁"));
    // The class changes on 00101 now set the group of entry 丁 to 4 and its 3Singerlist field to
    // 21.
    t.Update("00101", SingerClass, "2");
    t.Update("00101", SongClass, "2");
    EXPECT_EQ(t.File("Singerlist.txt"), ListFileOf({B("丁      ;2002;4;"), B("三      ;2001;1;")}));
    EXPECT_EQ(t.File("3Singerlist.txt"),
              ListFileOf({B("丁      ;2002;21;"), B("三      ;2001;11;")}));
}

TEST_F(SingerRemoval, LostHighestCodeRenumbersEverything) {
    auto& singers = StoreTestAccess::Ctx(t.lib().store()).lists.singers;
    const std::size_t holder = singers.IndexOfCode(2003);
    ASSERT_NE(holder, SingerTable::npos);
    // No entry holds the highest code any more; the songs follow the code they carry.
    singers[holder].code = 2999;
    FixedLines& m1 = StoreTestAccess::Ctx(t.lib().store()).lists.m1;
    for (std::size_t row = 0; row < m1.size(); ++row)
        if (m1[row] == "2003") m1.Put(row, "2999");
    // Emptying 2001 finds no entry holding 2003 to move into it, so an error is raised and every
    // code is reassigned.
    t.Update("00101", SingerName, B("丁"));
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Error),
              std::vector<std::string>{"Error: changeidx=-1"});
    // Dense codes again, in table order, in both singer files and in every M1 line.
    EXPECT_EQ(t.File("Singerlist.txt"), ListFileOf({B("丁      ;2001;1;"), B("三      ;2002;1;")}));
    const std::string m1File = ListFileOf({"2001", "2001", "2002", "2002"});
    EXPECT_EQ(t.File("M1.txt"), m1File);
    EXPECT_EQ(t.File("3M1.txt"), m1File);
}

TEST(SingerClassSix, MovesToThePseudoSinger) {
    ListStore t;
    t.Add(Song("00101", "a", B("周杰倫")));
    t.Add(Song("00102", "b", B("周杰倫")));
    // Class 6 moves the song from 周杰倫 to the pseudo-singer 日語, a new entry with the next code,
    // 2002, placed ahead of 周杰倫 with group 5.
    t.Update("00102", SongClass, "6");
    EXPECT_EQ(t.File("Singerlist.txt"), ListFileOf({B("日語    ;2002;5;"), B("周杰倫  ;2001;1;")}));
    EXPECT_EQ(t.File("3Singerlist.txt"),
              ListFileOf({B("日語    ;2002;51;"), B("周杰倫  ;2001;12;")}));
    EXPECT_EQ(t.File("M1.txt"), ListFileOf({"2001", "2002"}));
}

TEST(SingerPriority, MovesTheEntryAndMarksTheSingersSongsAndDuets) {
    ListStore t;
    t.Add(Song("00101", "a", B("周杰倫")));
    t.Add(Song("00102", "b", B("王菲")));
    t.Add(Song("00103", "c", B("周杰倫&王菲")));
    // The duet keeps its own entry, under its name cut to eight bytes.
    EXPECT_EQ(t.File("Singerlist.txt"), ListFileOf({
                                            B("王菲    ;2002;1;"),
                                            B("周杰倫  ;2001;1;"),
                                            B("周杰倫& ;2003;1;"),
                                        }));

    // Priority 1 moves 周杰倫 to the front and writes "1" into each of the singer's songs and into
    // the duet it leads, but not into the song of 王菲.
    t.Update("00101", SingerPriority, "1");
    EXPECT_EQ(t.File("3Singerlist.txt"), ListFileOf({
                                             B("周杰倫  ;2001;15;"),
                                             B("王菲    ;2002;11;"),
                                             B("周杰倫& ;2003;12;"),
                                         }));
    auto records = t.lib().catalogue().ReadRecords();
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[0][SingerPriority], "1");
    EXPECT_EQ((*records)[1][SingerPriority], "");
    EXPECT_EQ((*records)[2][SingerPriority], "1");  // the duet it leads
    EXPECT_EQ(t.lib().allSong().Cell(2, SingerPriority), "1");

    // Clearing the priority restores the length order and the earlier group digits; no code moved
    // at any point.
    t.Update("00101", SingerPriority, "");
    EXPECT_EQ(t.File("3Singerlist.txt"), ListFileOf({
                                             B("王菲    ;2002;11;"),
                                             B("周杰倫  ;2001;12;"),
                                             B("周杰倫& ;2003;12;"),
                                         }));
    EXPECT_EQ(t.File("M1.txt"), ListFileOf({"2001", "2002", "2003"}));
}

TEST(SplitDuet, PartsOfADuetField) {
    struct Case {
        const char* field;
        const char* first;
        const char* second;
    } cases[] = {
        {"A & B", "A", "B"}, {"A+B&C", "A+B", "C"}, {"A+B", "A", "B"}, {"A B", "A", "B"},
        {"A  B", "A", "B"},  {"Solo", "Solo", ""},  {"", "", ""},
    };
    // & wins over + when both occur; otherwise + or one or two blanks split the field, and with no
    // mark the whole field is the first part.
    for (const Case& c : cases) {
        auto [first, second] = SplitDuet(c.field);
        EXPECT_EQ(first, c.first) << c.field;
        EXPECT_EQ(second, c.second) << c.field;
    }
    // The full-width blank comes before every other mark, and no trail byte is taken for one.
    auto [first, second] = SplitDuet(B("王菲&那英　張學友"));
    EXPECT_EQ(first, B("王菲&那英"));
    EXPECT_EQ(second, B("張學友"));
    // A1 followed by "@" is a full-width blank only where a character starts.
    EXPECT_EQ(SplitDuet("\xA4\xA1@ b").first, "\xA4\xA1@");
}

}  // namespace
}  // namespace songdisk::test
