/*
 * Exercises the all-song table and the scrambled song.qj2 file behind it: adding, loading,
 * updating and searching songs, plus the song-number sequence. Each fixture test starts from a
 * temporary root holding a 000 directory and an empty catalogue, with a StoreLibrary built over a
 * manual clock and scripted prompts. Song operations take lib.store(), and the tests check the
 * in-memory table through lib.allSong() and the file itself through FileRecords or raw bytes. Some
 * tests set writesSuspended on the store's flags before adding or loading.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalogue/scramble.h"
#include "catalogue/song_numbers.h"
#include "catalogue_lines.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "scripted_prompts.h"
#include "store/song_operations.h"
#include "store_library.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/lines.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

// Runs a UTF-8 literal through Big5Literal; Chinese names and singers enter the store this way,
// and prompt texts are read back with Utf8FromBig5.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// Fills only the columns these tests rely on; every other column keeps what r{} gives it.
// songClass defaults to "1", so songs match by class unless a case sets another.
SongRecord Song(const std::string& number, const std::string& name, const std::string& singer,
                const std::string& songClass = "1") {
    SongRecord r{};
    r[SongNumber] = number;
    r[SongName] = name;
    r[NameWords] = "1";
    r[SingerName] = singer;
    r[SingerClass] = "1";
    r[SongClass] = songClass;
    r[Strokes] = "0";
    return r;
}

class AllSongTest : public ::testing::Test {
protected:
    // Each test starts from an empty catalogue file and an existing 000 directory.
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "000");
        test::WriteBytes(dir / "song.qj2", "");
    }
    // The catalogue file, unscrambled, as records.
    std::vector<SongRecord> FileRecords() {
        auto lines = SplitLines(test::ReadBytes(dir / "song.qj2"));
        // Lines are descrambled in place before splitting; a record of the wrong length is
        // reported but still split.
        UnscrambleIfScrambled(lines);
        std::vector<SongRecord> out;
        for (auto& l : lines) {
            EXPECT_EQ(l.size(), kRecordLength);
            out.push_back(SplitRecord(l));
        }
        return out;
    }

    test::TempDir dir;
    ManualClock clock;
    ScriptedPrompts prompts;
    // Members are initialised in declaration order, so dir, clock and prompts exist before lib is
    // built over them.
    test::StoreLibrary lib{dir.path(), {clock, prompts}};
};

TEST_F(AllSongTest, AddSongAppendsRowRecordAndDerivedColumns) {
    GridView grid;
    // Registering the grid lets the test see which rows the adds made visible.
    lib.events().Add(grid);
    EXPECT_TRUE(AddSong(lib.store(), Song("00101", "Hello", B("張學友  劉德華"))));
    EXPECT_TRUE(AddSong(lib.store(), Song("00102", B("月亮代表我的心"), B("鄧麗君"))));
    ASSERT_EQ(lib.allSong().size(), 2u);
    // The duet's two three-character names give 6; the double blank between them adds nothing.
    EXPECT_EQ(lib.allSong().Cell(0, SingerWords), "6");
    EXPECT_EQ(lib.allSong().Cell(1, SingerStrokes), "15");  // 鄧
    EXPECT_EQ(lib.allSong().Cell(0, DeleteMark), "");
    EXPECT_EQ(grid.visibleRows, (std::vector<int>{0, 1}));
    auto records = FileRecords();
    ASSERT_EQ(records.size(), 2u);
    // The record in the file must equal the one held in memory, column for column.
    EXPECT_EQ(records[1], lib.allSong().Record(1));
    // Each record is scrambled by its own line number.
    const std::string raw = test::ReadBytes(dir / "song.qj2");
    // Only the kRecordLength bytes of the second record are compared, and line numbers count from
    // 0, so that record is keyed with 1.
    EXPECT_EQ(raw.substr(kRecordStride, kRecordLength),
              ScrambleLine(1, ComposeRecord(lib.allSong().Record(1))));
}

TEST_F(AllSongTest, LoadFillsFromFileAndRefusesABlankSongNumber) {
    test::WriteBytes(dir / "song.qj2",
                     test::ScrambledFile({test::PlainLine("00101"), test::PlainLine("00102")}));
    StoreTestAccess::Flags(lib.store()).writesSuspended = true;
    ASSERT_TRUE(LoadAllSong(lib.store()));
    EXPECT_EQ(lib.allSong().size(), 2u);
    // The number look-up works straight after loading, with no adds before it.
    EXPECT_EQ(lib.allSong().FindRowByNumber("00102"), 1);

    const std::string before =
        test::ScrambledFile({test::PlainLine("00101"), test::PlainLine("     ")});
    test::WriteBytes(dir / "song.qj2", before);
    test::StoreLibrary other(dir.path(), {clock, prompts});
    EXPECT_FALSE(LoadAllSong(other.store()));
    ASSERT_EQ(prompts.TextsOf(ScriptedPrompts::Kind::Error).size(), 1u);
    // The message names the catalogue file, and the copy made before the last change.
    EXPECT_EQ(Utf8FromBig5(prompts.entries.back().text),
              "第2行的歌曲編號是空白, 歌庫無法載入\n歌庫檔: " + (dir / "song.qj2").string());
    // An empty .bak file is enough for the message to name the copy as well.
    test::WriteBytes(dir / "song.qj2.bak", "");
    EXPECT_FALSE(LoadAllSong(other.store()));
    EXPECT_EQ(Utf8FromBig5(prompts.entries.back().text),
              "第2行的歌曲編號是空白, 歌庫無法載入\n歌庫檔: " + (dir / "song.qj2").string() +
                  "\n上次修改前的備份: " + (dir / "song.qj2.bak").string());
    // A refused load leaves the catalogue byte for byte as it was.
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), before);

    test::StoreLibrary empty(dir.path(), {clock, prompts});
    test::WriteBytes(dir / "song.qj2", "");
    // An empty catalogue is a valid library with zero rows, not an error.
    EXPECT_TRUE(LoadAllSong(empty.store()));
    EXPECT_EQ(empty.allSong().size(), 0u);
}

TEST_F(AllSongTest, ALoadGivesTheSingerPickerOfTheSameSongsAddedOneByOne) {
    // Repeats, a letter-case twin, a duet and classes that differ: the picker keeps the last
    // use of each singer, newest first.
    const SongRecord songs[] = {
        Song("00101", "a", B("鄧麗君")),
        Song("00102", "b", "Abc"),
        Song("00103", "c", B("張學友  劉德華")),
        Song("00104", "d", B("鄧麗君"), "2"),
        Song("00105", "e", "ABC"),
        Song("00106", "f", B("鄧麗君")),
    };
    for (const SongRecord& song : songs) ASSERT_TRUE(AddSong(lib.store(), song));
    const std::vector<std::string> added = lib.singerPicker().Entries();
    ASSERT_FALSE(added.empty());

    // A second library over the same directory loads what the adds wrote; its picker must match in
    // content and order.
    test::StoreLibrary loaded(dir.path(), {clock, prompts});
    // Writes are suspended before this second library loads the file the first one wrote.
    StoreTestAccess::Flags(loaded.store()).writesSuspended = true;
    ASSERT_TRUE(LoadAllSong(loaded.store()));
    EXPECT_EQ(loaded.singerPicker().Entries(), added);
}

TEST_F(AllSongTest, UpdateInAllSongStoresChoiceFormsAndRewritesTheRecord) {
    EXPECT_TRUE(AddSong(lib.store(), Song("00101", "a", "s")));
    EXPECT_TRUE(AddSong(lib.store(), Song("00102", "b", "s")));
    struct Case {
        int column;
        const char* value;
        const char* stored;
    } cases[] = {
        {Volume, "1", " "},  {Volume, "0", " "},  {Volume, "2", "1"},  {Volume, "10", "9"},
        {Volume, "11", "A"}, {Volume, "16", "F"}, {Channel, "1", " "}, {Channel, "2", "0"},
        {Channel, "3", "1"}, {NewMark, "*", "*"},
    };
    for (const Case& c : cases) {
        // Each case updates song 00102, which sits at row 1.
        EXPECT_EQ(UpdateInAllSong(lib.store(), "00102", c.column, c.value).row, 1);
        // Worked forms: Volume 11 is stored as one digit, 11 - 1 = 10, written A, and 16 gives F;
        // Volume 0 or 1 and Channel 1 are stored blank, and Channel 2 and 3 give 0 and 1.
        EXPECT_EQ(lib.allSong().Cell(1, c.column), c.stored) << c.column << " " << c.value;
        // Records read back from the file are compared with trailing blanks trimmed, so a stored "
        // " reads back as empty.
        EXPECT_EQ(FileRecords()[1][c.column], TrimRightBlanks(c.stored));
    }
    // The ".bak" copy holds the catalogue as it was before the last change.
    EXPECT_TRUE(std::filesystem::exists(dir / "song.qj2.bak"));

    const std::string file = test::ReadBytes(dir / "song.qj2");
    // An unknown number gives row -1 and an error prompt naming it, and the file is left
    // untouched.
    EXPECT_EQ(UpdateInAllSong(lib.store(), "00999", SongName, "x").row, -1);
    EXPECT_EQ(Utf8FromBig5(prompts.entries.back().text),
              "parameter index is error in UpdateInAllSong:00999");
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), file);

    // Success is still reported although no row changes.
    EXPECT_TRUE(SetAllSongCell(lib.store(), 5, SongName, "ignored"));  // beyond the last row
    // Setting a cell by row number also rewrites that record in the file.
    EXPECT_TRUE(SetAllSongCell(lib.store(), 0, Strokes, "7"));
    EXPECT_EQ(FileRecords()[0][Strokes], "7");
}

TEST_F(AllSongTest, SameSongNeedsNameClassAndASharedSinger) {
    EXPECT_TRUE(AddSong(lib.store(), Song("00101", "Love Song", "A")));
    EXPECT_TRUE(AddSong(lib.store(), Song("00102", "Other", "B")));
    EXPECT_TRUE(AddSong(lib.store(), Song("00103", B("愛"), B("甲　乙"))));
    const SongTable& t = lib.allSong();
    struct Case {
        std::string name, singer, except, songClass;
        int row;
    } cases[] = {
        {"love song", "a", "", "1", 0},        // letter case ignored in names and singers
        {"LOVE SONG", "A  B", "", "1", 0},     // shares singer A
        {"Love Song", "A", "", "2", -1},       // other language
        {"Love Song", "C", "", "1", -1},       // no shared singer
        {"Love Song", "A", "00101", "1", -1},  // the song itself is excepted
        {B("愛"), B("乙"), "", "1", 2},        // full-width blank separates singers
        {"Love Son", "A", "", "1", -1},
    };
    // A match needs the whole name, the same class, and at least one singer in common; the last
    // case shows a prefix of the name is not enough.
    for (const Case& c : cases)
        EXPECT_EQ(t.FindSameSong(c.name, c.singer, c.except, c.songClass), c.row) << c.name;
    // Name look-up ignores letter case and returns the row found.
    EXPECT_EQ(t.FindSongByName("OTHER"), 1);
    EXPECT_EQ(t.FindSongByName("none"), -1);
}

TEST_F(AllSongTest, IndexFollowsRenamesAndRenumbering) {
    // The look-ups must agree with a plain scan after any sequence of changes.
    std::mt19937 rng(7);
    const std::vector<std::string> names = {"a", "A", "b", "B", "c"};
    const std::vector<std::string> numbers = {"00101", "00102", "00103", "00104"};
    StoreTestAccess::Flags(lib.store()).writesSuspended = true;
    // Twelve songs over four numbers and five names, so both repeat and a look-up must pick among
    // several rows.
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(AddSong(lib.store(), Song(numbers[i % 4], names[i % 5], "s")));
    for (int step = 0; step < 300; ++step) {
        const std::size_t row = rng() % lib.allSong().size();
        if (rng() % 2)
            EXPECT_TRUE(SetAllSongCell(lib.store(), row, SongName, names[rng() % names.size()]));
        else
            EXPECT_TRUE(
                SetAllSongCell(lib.store(), row, SongNumber, numbers[rng() % numbers.size()]));
        for (const std::string& n : names) {
            int expected = -1;
            // The expected answer is the lowest row whose name matches ignoring case; the index
            // must agree after every change.
            for (std::size_t r = 0; r < lib.allSong().size() && expected < 0; ++r)
                if (LowerBig5(lib.allSong().Cell(r, SongName)) == LowerBig5(n))
                    expected = static_cast<int>(r);
            ASSERT_EQ(lib.allSong().FindSongByName(n), expected);
        }
        for (const std::string& n : numbers) {
            int expected = -1;
            // Numbers are compared exactly, with no case folding.
            for (std::size_t r = 0; r < lib.allSong().size() && expected < 0; ++r)
                if (lib.allSong().Cell(r, SongNumber) == n) expected = static_cast<int>(r);
            ASSERT_EQ(lib.allSong().FindRowByNumber(n), expected);
        }
    }
}

TEST(SongNumbers, NextNumberAndZeroPad) {
    struct Case {
        const char* last;
        const char* next;
    } cases[] = {{"", "00101"},
                 {"00101", "00102"},
                 {"00180", "00201"},
                 {"99979", "99980"},
                 {"99980", ""},
                 {"01280", "01301"},
                 // Damaged numbers have no successor (and throw nothing).
                 {"7", ""},
                 {"0010", ""},
                 {"001011", ""},
                 {"ab1cd", ""}};
    // Only the last two digits run from 01 to 80: after 00180 comes 00201, and 99980 has no
    // successor. A number that is not five digits gives an empty string.
    for (const Case& c : cases) EXPECT_EQ(NextSongNumber(c.last), c.next) << c.last;
    EXPECT_EQ(ZeroPad(7, 4), "0007");
    // A number wider than the width keeps its leading digits: 12345 in 3 gives 123.
    EXPECT_EQ(ZeroPad(12345, 3), "123");
}

}  // namespace
}  // namespace songdisk
