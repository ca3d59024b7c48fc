/*
 * Tests reading singer.bin into a SingerDatabase and a PhoneticTable, the messages that report
 * skipped lines, the SingerPicker list built from the database, FindKnownSinger's search of a text
 * for known names, and the singer file shipped with the program. The file holds fixed-width singer
 * lines up to a line of 33 '#', then nine-digit phonetic lines; the helpers here write those lines
 * and build databases from UTF-8 names converted to Big5. Lines are counted from 1 over the whole
 * file, separator included, when bad ones are reported.
 */
#include "intake/singer_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "intake/singer_picker.h"
#include "platform/data_dir.h"
#include "test_files.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/phonetic.h"
#include "text/phonetic_table.h"

namespace songdisk {
namespace {

// The separator line, 33 '#'; the shipped file check below expects the same line at the start.
const std::string kSeparator(33, '#');

// A singer line: the name (UTF-8) padded to 30 bytes, then the two digits.
std::string SingerLine(const std::string& name, char language, char fileClass) {
    std::string line = Big5Literal(name);
    // resize pads with spaces or cuts to 30 bytes, so the two digits always sit at bytes 30 and 32
    // and the line is 33 bytes, the shortest a singer line may be.
    line.resize(30, ' ');
    return line + language + ' ' + fileClass;
}

struct Loaded {
    SingerDatabase database;
    PhoneticTable phonetics;
};

// New outputs for each call, so nothing carries over from a previous parse.
Loaded Parse(const std::string& data) {
    Loaded l;
    ParseSingerFile(data, l.database, l.phonetics);
    return l;
}

// Each inner vector is {name, language, class}, and they fill the three parallel vectors in step.
SingerDatabase Database(const std::vector<std::vector<std::string>>& singers) {
    SingerDatabase db;
    for (const auto& s : singers) {
        db.names.push_back(Big5Literal(s[0]));
        db.languages.push_back(s[1]);
        db.classes.push_back(s[2]);
    }
    return db;
}

// The class digit of the file is translated: 0 to 2, 1 to 1, 2 to 3, 3 to 4, 4 to 6, 5 to 5, and
// any other digit is kept; the picker entry then adds the class name in brackets, empty for a code
// without a name.
TEST(SingerDatabaseLoad, TranslatesTheFileClassDigitAndShowsItsName) {
    struct Case {
        char fileDigit;
        std::string code;
        std::string shown;  // UTF-8 picker entry
    };
    const Case cases[] = {
        {'0', "2", "甲(女歌手)"},   {'1', "1", "甲(男歌手)"},   {'2', "3", "甲(團體歌手)"},
        {'3', "4", "甲(外語歌手)"}, {'4', "6", "甲(雙人對唱)"}, {'5', "5", "甲(其他)"},
        {'8', "8", "甲()"},  // no class of the file's coding: taken as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileDigit);
        // The language digit '3' stays as it is in every case, checked below against each class
        // digit.
        Loaded l = Parse(SingerLine("甲", '3', c.fileDigit) + "\r\n");
        ASSERT_EQ(l.database.size(), 1u);
        EXPECT_EQ(l.database.classes[0], c.code);
        EXPECT_EQ(l.database.languages[0], "3");
        SingerPicker picker;
        RebuildSingerPicker(picker, l.database);
        EXPECT_EQ(picker.Entries(), std::vector<std::string>{Big5Literal(c.shown)});
        EXPECT_EQ(picker.Languages(), std::vector<std::string>{"3"});
    }
}

TEST(SingerDatabaseLoad, ReadsSingerLinesUpToTheSeparatorAndPhoneticLinesAfterIt) {
    const std::string data = SingerLine("  張三 李四", '1', '1') + "xyz\r\n" +
                             SingerLine("Band　", '4', '2') + "\r\n" + kSeparator + "\r\n" +
                             "117064164\r\n"  // A4 40 -> u
                             "106065164\n"    // A4 41 -> j
                             "049064164\r\n"  // A4 40 again: the first entry counts
                             "056161164";     // A4 A1 -> 8, no line end
    Loaded l = Parse(data);
    EXPECT_EQ(l.database.names, (std::vector<std::string>{Big5Literal("  張三 李四"), "Band"}));
    EXPECT_EQ(l.database.languages, (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(l.database.classes, (std::vector<std::string>{"1", "3"}));
    EXPECT_TRUE(l.database.skippedLines.empty());
    EXPECT_TRUE(l.database.skippedPhoneticLines.empty());

    EXPECT_EQ(l.phonetics.characters(),
              (std::vector<std::string>{"\xA4\x40", "\xA4\x41", "\xA4\x40", "\xA4\xA1"}));
    EXPECT_EQ(l.phonetics.keys(), "uj18");
    EXPECT_EQ(l.phonetics.PhoneticKeyOf("\xA4\x40"), 'u');
    // A character can be looked up by its two bytes or by lead and trail given apart; a lone lead
    // byte or a pair with no line gives nullopt.
    EXPECT_EQ(l.phonetics.PhoneticKeyOf(0xA4, 0x41), 'j');
    EXPECT_EQ(l.phonetics.PhoneticKeyOf("\xA4\xA1"), '8');
    EXPECT_EQ(l.phonetics.PhoneticKeyOf("\xA4\x42"), std::nullopt);
    EXPECT_EQ(l.phonetics.PhoneticKeyOf("\xA4"), std::nullopt);
}

TEST(SingerDatabaseLoad, WithoutSeparatorEveryLineIsASingerLine) {
    Loaded l = Parse(SingerLine("甲", '1', '0') + "\r\n117064164\r\n");
    EXPECT_EQ(l.database.size(), 1u);
    EXPECT_TRUE(l.phonetics.empty());
    EXPECT_EQ(l.phonetics.PhoneticKeyOf("\xA4\x40"), std::nullopt);
    EXPECT_EQ(l.database.skippedLines, std::vector<int>{2});
}

// Singer lines under 33 bytes or with a non-digit language or class are skipped and reported, but
// a blank line is neither kept nor reported; phonetic lines need nine digits, each group within a
// byte, and may end in a blank.
TEST(SingerDatabaseLoad, SkipsAndReportsBadLines) {
    const std::string data = SingerLine("甲", '1', '0') + "\r\n" +  // 1
                             "short 1 0\r\n" +                      // 2: under 33 bytes
                             SingerLine("乙", 'x', '0') + "\r\n" +  // 3: language no digit
                             "\r\n" +                               // 4: blank, nothing lost
                             SingerLine("丙", '2', ' ') + "\r\n" +  // 5: class no digit
                             SingerLine("丁", '2', '5') + "\r\n" +  // 6
                             kSeparator + "\r\n" +                  // 7
                             "11706416\r\n" +                       // 8: eight digits
                             "117064164 \r\n" +                     // 9: trailing blank is fine
                             "117064a64\r\n" +                      // 10
                             "117300164\r\n";                       // 11: 300 is no byte
    Loaded l = Parse(data);
    EXPECT_EQ(l.database.names, (std::vector<std::string>{Big5Literal("甲"), Big5Literal("丁")}));
    EXPECT_EQ(l.database.classes, (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(l.database.skippedLines, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(l.database.skippedPhoneticLines, (std::vector<int>{8, 10, 11}));
    EXPECT_EQ(l.phonetics.keys(), "u");
    // One message for each non-empty list of skipped lines, singer lines first, each naming
    // singer.bin.
    EXPECT_EQ(
        SingerLoadMessages(l.database, "."),
        (std::vector<std::string>{Big5Literal("singer.bin: 略過格式錯誤的歌手資料行: 2, 3, 5"),
                                  Big5Literal("singer.bin: 略過格式錯誤的注音資料行: 8, 10, 11")}));
}

// Twenty-five bad lines: the message lists the first 20 numbers, then "..." and the total.
TEST(SingerDatabaseLoad, LongListsOfBadLinesAreShortenedInTheMessage) {
    std::string data;
    for (int i = 0; i < 25; ++i) data += "bad\r\n";
    Loaded l = Parse(data);
    EXPECT_EQ(l.database.skippedLines.size(), 25u);
    EXPECT_EQ(SingerLoadMessages(l.database, "."),
              std::vector<std::string>{Big5Literal(
                  "singer.bin: 略過格式錯誤的歌手資料行: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "
                  "11, 12, 13, 14, 15, 16, 17, 18, 19, 20, ... (共25行)")});
}

// Loading replaces what the outputs held: a missing file leaves them empty, with the old singer
// and phonetic entry gone, and no message.
TEST(SingerDatabaseLoad, FromTheLibraryDirectory) {
    test::TempDir dir;
    SingerDatabase db = Database({{"舊", "1", "1"}});
    PhoneticTable phonetics;
    phonetics.Add(0xA4, 0x40, 'u');
    // A missing file loads nothing and is no problem.
    LoadSingerDatabase(dir.path(), db, phonetics);
    EXPECT_EQ(db.size(), 0u);
    EXPECT_TRUE(phonetics.empty());
    EXPECT_EQ(phonetics.PhoneticKeyOf("\xA4\x40"), std::nullopt);
    EXPECT_TRUE(SingerLoadMessages(db, dir.path()).empty());

    test::WriteBytes(dir / "singer.bin",
                     SingerLine("甲", '2', '3') + "\r\n" + kSeparator + "\r\n117064164\r\n");
    LoadSingerDatabase(dir.path(), db, phonetics);
    EXPECT_EQ(db.names, std::vector<std::string>{Big5Literal("甲")});
    EXPECT_EQ(phonetics.PhoneticKeyOf("\xA4\x40"), 'u');
}

// The rebuilt picker lists the database's last singer first; Languages() follows the same order.
TEST(SingerPicker, NewestFirstAndUniqueIgnoringLetterCase) {
    SingerPicker picker;
    RebuildSingerPicker(picker, Database({{"甲", "1", "1"}, {"Abc", "4", "4"}, {"乙", "2", "2"}}));
    EXPECT_EQ(picker.Entries(),
              (std::vector<std::string>{Big5Literal("乙(女歌手)"), Big5Literal("Abc(外語歌手)"),
                                        Big5Literal("甲(男歌手)")}));
    EXPECT_EQ(picker.Languages(), (std::vector<std::string>{"2", "4", "1"}));

    // Entries are the same when their display text matches ignoring letter case, so "ABC(外語歌手)"
    // drops "Abc(外語歌手)" and takes the top with its own language, 3.
    picker.Add("ABC", 4, 3);              // same entry but for case: replaces it at the top
    // The second argument is the singer class and the third the language: class 2 makes a new
    // display text, so both 甲 entries stay.
    picker.Add(Big5Literal("甲"), 2, 1);  // another class: another entry
    EXPECT_EQ(picker.Entries(),
              (std::vector<std::string>{Big5Literal("甲(女歌手)"), Big5Literal("ABC(外語歌手)"),
                                        Big5Literal("乙(女歌手)"), Big5Literal("甲(男歌手)")}));
    EXPECT_EQ(picker.Languages(), (std::vector<std::string>{"1", "3", "2", "1"}));

    // Rebuilding forgets the singers added since.
    RebuildSingerPicker(picker, Database({{"甲", "1", "1"}}));
    EXPECT_EQ(picker.Entries(), std::vector<std::string>{Big5Literal("甲(男歌手)")});
}

// 3000 random adds of 40 singers in two spellings each are checked against a plain vector that
// drops any entry equal ignoring case and puts the new one in front.
TEST(SingerPicker, KeepsOrderOverManyRepeatedAdds) {
    // Plain model: a list with the newest entry in front.
    std::vector<std::string> model;
    SingerPicker picker;
    unsigned seed = 7;
    for (int step = 0; step < 3000; ++step) {
        // A fixed seed and a linear congruential step give the same sequence on every run; the
        // upper bits of the state are used.
        seed = seed * 1103515245u + 12345u;
        const unsigned r = seed >> 16;
        // The same singer comes back in either letter case.
        const std::string name = ((r & 1) ? "S" : "s") + std::to_string((r >> 1) % 40);
        picker.Add(name, 1, 1);
        const std::string display = name + "(" + SingerClassName(1) + ")";
        std::erase_if(model,
                      [&](const std::string& e) { return LowerBig5(e) == LowerBig5(display); });
        model.insert(model.begin(), display);
        // Checked every 500 steps as well as at the end, so an order that goes wrong only part way
        // through is still caught.
        if (step % 500 == 0) {
            EXPECT_EQ(picker.Entries(), model);
        }
    }
    EXPECT_EQ(picker.Entries(), model);
    EXPECT_EQ(picker.size(), model.size());
}

TEST(SingerPicker, FiltersAndPicksEntries) {
    SingerPicker picker;
    picker.Add("Alpha", 1, 4);
    picker.Add(Big5Literal("張三"), 3, 2);
    picker.Add("x", 9, 5);  // no class name: "x()"

    auto displays = [](const std::vector<SingerPicker::Entry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.display);
        return out;
    };
    // Matching ignores letter case; text that matches nothing, and empty text, both give the whole
    // list.
    EXPECT_EQ(displays(picker.EntriesContaining("ALP")),
              std::vector<std::string>{"Alpha(" + SingerClassName(1) + ")"});
    EXPECT_EQ(displays(picker.EntriesContaining("nothing")), picker.Entries());
    EXPECT_EQ(displays(picker.EntriesContaining("")), picker.Entries());

    const auto entries = picker.EntriesContaining("");
    // Entries run newest first, so entries[0] is "x()" and entries[1] is 張三; PickSinger turns the
    // display text back into the name and both codes.
    const PickedSinger zhang = PickSinger(entries[1]);
    EXPECT_EQ(zhang.name, Big5Literal("張三"));
    EXPECT_EQ(zhang.singerClass, 3);
    EXPECT_EQ(zhang.songClass, 2);
    const PickedSinger x = PickSinger(entries[0]);
    // A display with an empty class name is kept whole as the name and gets singer class 5.
    EXPECT_EQ(x.name, "x()");
    EXPECT_EQ(x.singerClass, 5);
}

class FindKnownSingerTest : public testing::Test {
protected:
    // Both codes default to 0, the values the result keeps when no known name is found.
    KnownSinger Find(const std::string& utf8Text, int songClass = 0, int singerClass = 0) {
        return FindKnownSinger(Big5Literal(utf8Text), picker, database, songClass, singerClass);
    }
    SingerPicker picker;
    SingerDatabase database;
};

TEST_F(FindKnownSingerTest, LongerNameWinsWhicheverIsScannedFirst) {
    for (bool shortFirst : {true, false}) {
        SCOPED_TRACE(shortFirst);
        picker.Clear();
        picker.Add(Big5Literal(shortFirst ? "張三豐" : "張三"), 1, 1);  // ends up second
        picker.Add(Big5Literal(shortFirst ? "張三" : "張三豐"), 1, 1);
        const KnownSinger found = Find("太極張三豐拳");
        EXPECT_EQ(found.singer, Big5Literal("張三豐"));
        // Position counts bytes from 1: 太極 fills bytes 1 to 4, so 張三豐 starts at 5.
        EXPECT_EQ(found.position, 5u);
    }
}

TEST_F(FindKnownSingerTest, RunsFromTheLeftmostMatchToTheFurthestEnd) {
    picker.Add(Big5Literal("李四"), 2, 3);
    picker.Add("BCD", 4, 4);
    picker.Add("AB", 3, 2);
    database = Database({{"張三豐", "1", "1"}});

    // AB at bytes 2 to 3 and BCD at 3 to 5 join into one run ABCD from the leftmost start to the
    // furthest end, taking the codes of the leftmost match.
    KnownSinger found = Find("xABCDy");
    EXPECT_EQ(found.singer, "ABCD");
    EXPECT_EQ(found.position, 2u);
    EXPECT_EQ(found.singerClass, 3);  // from AB, the leftmost
    EXPECT_EQ(found.songClass, 2);

    // 李四 from the picker and 張三豐 from the database lie side by side after 歌, so the run starts at
    // byte 3 and takes 李四's codes.
    found = Find("歌李四張三豐");
    EXPECT_EQ(found.singer, Big5Literal("李四張三豐"));
    EXPECT_EQ(found.position, 3u);
    EXPECT_EQ(found.singerClass, 2);
    EXPECT_EQ(found.songClass, 3);

    // Only the database knows the name: its own codes.
    found = Find("張三豐-歌", 9, 9);
    EXPECT_EQ(found.singer, Big5Literal("張三豐"));
    EXPECT_EQ(found.singerClass, 1);
    EXPECT_EQ(found.songClass, 1);
}

// At the same start the picker's codes win over the database's.
TEST_F(FindKnownSingerTest, PickerBeforeDatabaseAtEqualStarts) {
    picker.Add("Amy", 2, 4);
    database = Database({{"Amy", "1", "1"}});
    const KnownSinger found = Find("Amy song");
    EXPECT_EQ(found.singerClass, 2);
    EXPECT_EQ(found.songClass, 4);
}

TEST_F(FindKnownSingerTest, WithoutAKnownNameTheCallersCodesStay) {
    picker.Add(Big5Literal("張三"), 2, 3);
    database = Database({{"李四", "1", "1"}});
    // Without a known name, or on empty text, the singer is empty, the position 0, and the
    // caller's codes come back unchanged.
    for (const std::string text : {"王五的歌", ""}) {
        const KnownSinger found = Find(text, 7, 6);
        EXPECT_EQ(found.singer, "");
        EXPECT_EQ(found.position, 0u);
        EXPECT_EQ(found.songClass, 7);
        EXPECT_EQ(found.singerClass, 6);
    }
    // An entry without a class name keeps the class but gives its language.
    picker.Add("Zed", 9, 8);
    // Class 9 has no class name, so the caller's singer class 6 stays, while the language 8
    // becomes the song class.
    const KnownSinger found = Find("Zed", 7, 6);
    EXPECT_EQ(found.singer, "Zed");
    EXPECT_EQ(found.singerClass, 6);
    EXPECT_EQ(found.songClass, 8);
}

// Matches start only on character boundaries: 一 is found inside 乙一 only where it follows A, at
// byte 5.
TEST_F(FindKnownSingerTest, NeverMatchesFromATrailByte) {
    picker.Add(Big5Literal("A一"), 1, 1);  // 41 A4 40
    // 乙 is A4 41: "乙一" holds the bytes of "A一" from the trail byte of 乙.
    EXPECT_EQ(Find("乙一").singer, "");
    const KnownSinger found = Find("乙一A一");
    EXPECT_EQ(found.singer, Big5Literal("A一"));
    EXPECT_EQ(found.position, 5u);
}

// The singer file shipped with the program.
TEST(ShippedSingerFile, EmptySingerPartThenPhoneticLinesInBig5Order) {
    const std::string data = test::ReadBytes(ShippedDataDir() / "singer.bin");
    const std::string separator = "#################################\r\n";
    ASSERT_EQ(data.substr(0, separator.size()), separator);
    EXPECT_NE(data.find("\r\n117064164\r\n"), std::string::npos);  // 一 A440, key u
    EXPECT_NE(data.find("\r\n057082183\r\n"), std::string::npos);  // 愛 B752, key 9
    int lastCode = 0;
    std::size_t lines = 0;
    for (std::size_t at = separator.size(); at < data.size(); at += 11, ++lines) {
        const std::string line = data.substr(at, 11);
        ASSERT_EQ(line.size(), 11u) << at;
        ASSERT_EQ(line.substr(9), "\r\n") << at;
        ASSERT_EQ(line.find_first_not_of("0123456789"), 9u) << at;
        // Digits 6 to 8 are the lead byte and 3 to 5 the trail byte, so "117064164" gives 164 ×
        // 256 + 64.
        const int code = std::stoi(line.substr(6, 3)) * 256 + std::stoi(line.substr(3, 3));
        ASSERT_GT(code, lastCode) << line;
        lastCode = code;
    }
    // More than 13000 phonetic lines, checked after the order and format of each one.
    EXPECT_GT(lines, 13000u);

    SingerDatabase singers;
    PhoneticTable table;
    ParseSingerFile(data, singers, table);
    EXPECT_EQ(singers.size(), 0u);
    struct Known {
        const char* character;
        char key;  // '\0': no entry
    };
    const Known known[] = {
        {"一", 'u'}, {"愛", '9'}, {"中", '5'}, {"用", 'm'},  {"月", 'm'}, {"王", 'j'}, {"二", '-'},
        {"阿", '8'}, {"哦", 'i'}, {"額", 'k'}, {"傲", 'l'},  {"歐", '.'}, {"安", '0'}, {"恩", 'p'},
        {"昂", ';'}, {"吃", 't'}, {"是", 'g'}, {"日", 'b'},  {"字", 'y'}, {"次", 'h'}, {"四", 'n'},
        {"去", 'f'}, {"小", 'v'}, {"地", '2'}, {"誒", '\0'},
    };
    for (const Known& k : known) {
        const auto key = table.PhoneticKeyOf(Big5Literal(k.character));
        if (k.key == '\0')
            EXPECT_FALSE(key.has_value()) << k.character;
        else
            EXPECT_EQ(key, k.key) << k.character;
    }
    const std::string song = Big5Literal("月亮代表我的心");
    // The three modes give three different seven-character codes for the same seven-character
    // title, one character for each.
    EXPECT_EQ(PhoneticCode(song, 0, table), "s851r5e");
    EXPECT_EQ(PhoneticCode(song, 1, table), "ULDBWDC");
    EXPECT_EQ(PhoneticCode(song, 2, table), "YLDBWDX");
}

}  // namespace
}  // namespace songdisk
