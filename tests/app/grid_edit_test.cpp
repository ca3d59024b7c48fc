/*
 * Tests the grid's edit commands against a five-song library built by ListLibrary, checking each
 * command's status, the in-memory cell, the record written to the catalogue file, the list files
 * kept beside it, and the prompts raised. SetUp adds songs 00101 to 00105 in order, so song 0010N
 * is row N-1 both in memory and in the file. It also loads the singer database and builds the kana
 * tables before any test edits a name. Error prompts are converted from Big5 to UTF-8 before
 * comparison, while warnings are compared as raw Big5 bytes.
 */
#include <gtest/gtest.h>

#include "app/core/grid_commands.h"
#include "catalogue/scramble.h"
#include "intake/add_form.h"
#include "intake/singer_database.h"
#include "list_fixture.h"
#include "platform/data_dir.h"
#include "store/song_operations.h"
#include "test_support.h"
#include "text/codec.h"
#include "text/kana_tables.h"
#include "text/lines.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::ListLibrary;
using test::Song;

// Turns a UTF-8 literal into the Big5 bytes the library stores, so expected values match cells
// byte for byte.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

class GridEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Add(Song("00101", "Hello", "Adele"));
        t.Add(Song("00102", B("月亮"), B("鄧麗君")));
        t.Add(Song("00103", "hello", "Sam"));
        t.Add(Song("00104", "Other", "Adele"));
        t.Add(Song("00105", "Five", "Sam"));
        LoadSingerDatabase(ShippedDataDir(), database, lib().phoneticTable());
        // An empty string means the kana tables were built; the Japanese-song test depends on
        // them.
        ASSERT_EQ(BuildBuiltInKanaTables(LibraryTestAccess::Kana(lib())), "");
    }
    Library& lib() { return t.lib(); }
    ScriptedPrompts& prompts() { return t.prompts(); }
    std::string Cell(std::size_t row, int column) {
        return std::string(lib().allSong().Cell(row, column));
    }
    // Raw bytes of the catalogue as written to disk; tests take a snapshot before an edit to prove
    // that refused or memory-only edits write nothing.
    std::string Catalogue() { return test::ReadBytes(t.root() / "song.qj2"); }
    // Record `row` of the catalogue file, unscrambled.
    SongRecord FileRecord(std::size_t row) {
        auto lines = SplitLines(Catalogue());
        // Works whether or not the file is scrambled, so records can be split the same way either
        // way.
        UnscrambleIfScrambled(lines);
        return SplitRecord(lines.at(row));
    }
    // Each error prompt is stored as Big5 and is converted here so tests can compare it with UTF-8
    // literals.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& e : prompts().TextsOf(ScriptedPrompts::Kind::Error))
            out.push_back(Utf8FromBig5(e));
        return out;
    }

    ListLibrary t;
    SingerDatabase database;
    GridView grid;
};

// Values that are not plain digits from 1 to 11 are refused with one error each and leave the file
// alone; 11, the top of the range, is accepted and written.
TEST_F(GridEditTest, WordCountTakesOneToElevenOnly) {
    const std::string before = Catalogue();
    for (const char* bad : {"x", "-5", "0", "12", "3a"}) {
        SCOPED_TRACE(bad);
        // Clearing the prompts first leaves Errors() holding only this attempt's message.
        prompts().entries.clear();
        EXPECT_EQ(EditText(lib(), "00101", NameWords, bad).status, Status::Refused);
        EXPECT_EQ(Errors(),
                  (std::vector<std::string>{std::string("字數必須是1到11的數字: ") + bad}));
    }
    EXPECT_EQ(Catalogue(), before);
    EXPECT_EQ(EditText(lib(), "00101", NameWords, "11").status, Status::Done);
    EXPECT_EQ(FileRecord(0)[NameWords], "11");
}

TEST_F(GridEditTest, ControlCharactersNeverReachARecord) {
    const std::string before = Catalogue();
    for (int column : {SongName, SingerName}) {
        // Newline, carriage return, tab and DEL are each refused, in both the name column and the
        // singer column.
        for (const char* text : {"A\nB", "A\rB", "tab\there", "\x7F"}) {
            prompts().entries.clear();
            EXPECT_EQ(EditText(lib(), "00101", column, text).status, Status::Refused);
            ASSERT_EQ(Errors().size(), 1u);
            EXPECT_TRUE(Errors()[0].starts_with("文字中不可有換行或其他控制字元: ")) << Errors()[0];
            // The message echoes the refused text, yet "A\nB" must not bring a raw newline into
            // it.
            EXPECT_EQ(Errors()[0].find('\n'), std::string::npos);
        }
    }
    EXPECT_EQ(Catalogue(), before);
}

TEST_F(GridEditTest, LongNamesAreHeldAsTheRecordHoldsThem) {
    // 31 double-byte characters: the 60-byte field keeps 30, and so does memory.
    std::string longName;
    for (int i = 0; i < 31; ++i) longName += B("愛");
    EXPECT_EQ(EditText(lib(), "00101", SongName, longName).status, Status::Done);
    // 31 characters are 62 bytes; the first 60 bytes are 30 whole characters.
    EXPECT_EQ(Cell(0, SongName), longName.substr(0, 60));
    EXPECT_EQ(FileRecord(0), lib().allSong().Record(0));
    // The same name again is the same song: it is recognised as unchanged.
    EXPECT_EQ(EditText(lib(), "00101", SongName, longName).status, Status::Unchanged);
    // A cut that would split a character drops the lead byte.
    EXPECT_EQ(EditText(lib(), "00102", SongName, "x" + longName).status, Status::Done);
    // "x" plus 62 bytes is 63 bytes; byte 59 of the first 60 is a lead byte, so 59 bytes are kept:
    // "x" and 29 characters.
    EXPECT_EQ(Cell(1, SongName), "x" + longName.substr(0, 58));
    // Each cut is told with what was kept; a 40-character singer keeps its first 8.
    std::string longSinger;
    for (int i = 0; i < 40; ++i) longSinger += B("王");
    EXPECT_EQ(EditText(lib(), "00101", SingerName, longSinger).status, Status::Done);
    // The singer field keeps 16 bytes.
    EXPECT_EQ(Cell(0, SingerName), longSinger.substr(0, 16));
    const std::string cut = B("文字過長, 只存入: ");
    // Four warnings in order, one for each cut; the edit that ends Unchanged still warns, so the
    // cut happens before the comparison.
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Warning),
              (std::vector<std::string>{cut + longName.substr(0, 60), cut + longName.substr(0, 60),
                                        cut + "x" + longName.substr(0, 58),
                                        cut + longSinger.substr(0, 16)}));
}

// With a directory at the catalogue's path, every command here that writes the catalogue reports
// Failed and raises an error prompt.
TEST_F(GridEditTest, FailedWriteEndsTheEditAsFailed) {
    // The catalogue cannot be written: a directory stands in its place.
    fs::remove(t.root() / "song.qj2");
    fs::create_directory(t.root() / "song.qj2");
    EXPECT_EQ(EditText(lib(), "00101", SongName, "Changed").status, Status::Failed);
    EXPECT_EQ(ToggleMark(lib(), "00102", NewMark).status, Status::Failed);
    EXPECT_EQ(EditChoice(lib(), grid, "00103", SongClass, B("台語")).status, Status::Failed);
    EXPECT_EQ(InvertSelection(lib()).status, Status::Failed);
    EXPECT_FALSE(prompts().TextsOf(ScriptedPrompts::Kind::Error).empty());
}

TEST_F(GridEditTest, TogglesFollowTheirLists) {
    EXPECT_EQ(ToggleMark(lib(), "00102", NewMark).status, Status::Done);
    EXPECT_EQ(Cell(1, NewMark), "*");
    EXPECT_EQ(FileRecord(1)[NewMark], "*");
    // M51.txt holds one flag per row in row order, and only row 1 (00102) is set.
    EXPECT_EQ(t.File("M51.txt"), test::ListFileOf({"0", "1", "0", "0", "0"}));
    // In this slice of 3M3.txt the first flag follows NewMark and the fifth follows ClassicMark,
    // as the next steps show.
    EXPECT_EQ(t.File("3M3.txt").substr(7, 7), "10000  ");

    (void)ToggleMark(lib(), "00102", ClassicMark);
    EXPECT_EQ(t.File("3M3.txt").substr(7, 7), "10001  ");
    (void)ToggleMark(lib(), "00102", NewMark);
    EXPECT_EQ(Cell(1, NewMark), "");
    EXPECT_EQ(t.File("3M3.txt").substr(7, 7), "00001  ");

    (void)ToggleMark(lib(), "00105", SelectMark);
    (void)ToggleMark(lib(), "00101", SelectMark);
    // Numbers come out in ascending order even though 00105 was selected before 00101.
    EXPECT_EQ(t.File("autolist.txt"), test::ListFileOf({"00101", "00105"}));

    // 刪 lives in memory only.
    const std::string before = Catalogue();
    EXPECT_EQ(ToggleMark(lib(), "00103", DeleteMark).status, Status::Done);
    EXPECT_EQ(Cell(2, DeleteMark), "*");
    EXPECT_EQ(Catalogue(), before);
    (void)ToggleMark(lib(), "00103", DeleteMark);
    EXPECT_EQ(Cell(2, DeleteMark), "");

    // An unknown song number is refused, and the message names it.
    EXPECT_EQ(ToggleMark(lib(), "00999", NewMark).status, Status::Refused);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"parameter index is error in UpdateInAllSong:00999"}));
}

TEST_F(GridEditTest, TextEditsTrimRefuseDuplicatesAndRecomputeNameFields) {
    // Empty or equal texts change nothing; 拼音 may be emptied.
    const std::string before = Catalogue();
    // Trimming comes before the comparison: "  " becomes empty and " Adele " becomes the current
    // singer, so neither edit counts as a change.
    EXPECT_EQ(EditText(lib(), "00101", SongName, "  ").status, Status::Unchanged);
    EXPECT_EQ(EditText(lib(), "00101", SingerName, " Adele ").status, Status::Unchanged);
    EXPECT_EQ(Catalogue(), before);

    // "Hello" by Sam exists as "hello": letter case does not make another song.
    EXPECT_EQ(EditText(lib(), "00105", SongName, "HELLO").status, Status::Refused);
    // 00103 is "hello" by Sam; renaming its singer to ADELE would make it equal to 00101, Hello by
    // Adele.
    EXPECT_EQ(EditText(lib(), "00103", SingerName, "ADELE").status, Status::Refused);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>(2, "歌庫中已有相同歌曲(歌名,歌手及語言皆相同)存在!")));
    // A refused edit leaves memory untouched as well as the file.
    EXPECT_EQ(Cell(4, SongName), "Five");
    EXPECT_EQ(Catalogue(), before);

    // A new name brings its strokes, word count and phonetic code.
    EXPECT_EQ(EditText(lib(), "00105", SongName, B("　月亮代表我的心 ")).status, Status::Done);
    EXPECT_EQ(Cell(4, SongName), B("月亮代表我的心"));
    EXPECT_EQ(Cell(4, Strokes), "4");
    EXPECT_EQ(Cell(4, NameWords), "7");
    EXPECT_EQ(Cell(4, PingYing), SongNameCode(lib().intakeContext(), B("月亮代表我的心"), 1));
    EXPECT_FALSE(Cell(4, PingYing).empty());
    EXPECT_EQ(FileRecord(4), lib().allSong().Record(4));
    EXPECT_EQ(SplitLines(t.File("M3.txt"))[4], "5");

    // The digit is dropped and the letters are upper-cased and cut to ten: "ab1cdefghijklm" gives
    // 13 letters, which become "ABCDEFGHIJ".
    EXPECT_EQ(EditText(lib(), "00105", PingYing, "ab1cdefghijklm").status, Status::Done);
    EXPECT_EQ(Cell(4, PingYing), "ABCDEFGHIJ");
    // Unlike a name, the phonetic code may be set to empty, and this counts as a change.
    EXPECT_EQ(EditText(lib(), "00105", PingYing, "").status, Status::Done);
    EXPECT_EQ(Cell(4, PingYing), "");
}

TEST_F(GridEditTest, JapaneseSongsGetTheKanaCode) {
    // The class change must come first, so that the name edit builds its code from the kana
    // tables: アイ gives "AI".
    ASSERT_EQ(EditChoice(lib(), grid, "00104", SongClass, B("日語")).status, Status::Done);
    EXPECT_EQ(EditText(lib(), "00104", SongName, B("アイ")).status, Status::Done);
    EXPECT_EQ(Cell(3, PingYing), "AI");
}

TEST_F(GridEditTest, VolumeAndChannelRenameTheMediaFile) {
    fs::create_directories(t.root() / "001");
    test::WriteBytes(t.root() / "001" / "00105.mpg", "m");
    auto exists = [&](const char* name) { return fs::exists(t.root() / "001" / name); };

    // Volume 10 is stored as "A". The file name is the number followed by the volume and the
    // channel, with 0 standing for an empty channel.
    EXPECT_EQ(EditChoice(lib(), grid, "00105", Volume, "10").status, Status::Done);
    EXPECT_EQ(Cell(4, Volume), "A");
    EXPECT_TRUE(exists("00105A0.mpg"));
    EXPECT_EQ(EditChoice(lib(), grid, "00105", Volume, "9").status, Status::Done);
    EXPECT_EQ(Cell(4, Volume), "9");
    EXPECT_TRUE(exists("0010590.mpg"));
    // With volume and channel both empty, the file goes back to the bare number.
    EXPECT_EQ(EditChoice(lib(), grid, "00105", Volume, "").status, Status::Done);
    EXPECT_TRUE(exists("00105.mpg"));
    // Channel 右 is stored as "1". With the volume empty, the name carries 9 in the volume place.
    EXPECT_EQ(EditChoice(lib(), grid, "00105", Channel, B("右")).status, Status::Done);
    EXPECT_EQ(Cell(4, Channel), "1");
    EXPECT_TRUE(exists("0010591.mpg"));
    EXPECT_EQ(EditChoice(lib(), grid, "00105", Channel, "").status, Status::Done);
    EXPECT_TRUE(exists("00105.mpg"));
    EXPECT_EQ(FileRecord(4)[Channel], "");

    // 16 is not among the Volume choices, so it is refused without a rename.
    EXPECT_EQ(EditChoice(lib(), grid, "00105", Volume, "16").status, Status::Refused);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"不是此欄的選項: 16"}));
}

// ChoiceItems puts the most recently chosen class first until 60 seconds have passed on the
// library's clock.
TEST_F(GridEditTest, LastChosenClassComesFirstForSixtySeconds) {
    auto first = [&](int column) { return Utf8FromBig5(ChoiceItems(lib(), grid, column).front()); };
    EXPECT_EQ(first(SingerClass), "男歌手");
    EXPECT_EQ(Utf8FromBig5(ChoiceItems(lib(), grid, SongClass).back()), "其他");

    ASSERT_EQ(EditChoice(lib(), grid, "00101", SingerClass, B("團體歌手")).status, Status::Done);
    EXPECT_EQ(Cell(0, SingerClass), "3");
    EXPECT_EQ(first(SingerClass), "團體歌手");
    // The count stays at 6, so the chosen item is moved to the front, not added again.
    EXPECT_EQ(ChoiceItems(lib(), grid, SingerClass).size(), 6u);

    // Choosing a song class ends the singer class, and 其他 chosen stays first, not last.
    ASSERT_EQ(EditChoice(lib(), grid, "00101", SongClass, B("其他")).status, Status::Done);
    EXPECT_EQ(first(SingerClass), "男歌手");
    const auto songItems = ChoiceItems(lib(), grid, SongClass);
    // 其他 moves from last to first, and 兒歌 becomes the last of the 9 items.
    EXPECT_EQ(songItems.size(), 9u);
    EXPECT_EQ(Utf8FromBig5(songItems.front()), "其他");
    EXPECT_EQ(Utf8FromBig5(songItems.back()), "兒歌");

    // 59 seconds still keeps 其他 first; one more second reaches 60 and brings back the default
    // order, which starts with 國語.
    static_cast<ManualClock&>(lib().clock()).Advance(std::chrono::seconds(59));
    EXPECT_EQ(first(SongClass), "其他");
    static_cast<ManualClock&>(lib().clock()).Advance(std::chrono::seconds(1));
    EXPECT_EQ(first(SongClass), "國語");
}

TEST_F(GridEditTest, ClassChangeIsRefusedForADuplicateAndPrioritySpreads) {
    t.Add(Song("00106", "Hello", "Adele", '1', '2'));
    // Changing 00106 to 國語 would make it equal to 00101 in name, singer and class, so the change
    // is refused and the class stays "2".
    EXPECT_EQ(EditChoice(lib(), grid, "00106", SongClass, B("國語")).status, Status::Refused);
    EXPECT_EQ(Cell(5, SongClass), "2");
    EXPECT_EQ(Errors().size(), 1u);

    EXPECT_EQ(EditChoice(lib(), grid, "00104", SingerPriority, "3").status, Status::Done);
    // Rows 0, 3 and 5 are all by Adele, so the priority set on one song spreads to each of them;
    // Sam's row 2 is left empty.
    for (std::size_t row : {0u, 3u, 5u}) EXPECT_EQ(Cell(row, SingerPriority), "3");
    EXPECT_EQ(Cell(2, SingerPriority), "");
    EXPECT_EQ(FileRecord(5)[SingerPriority], "3");
}

// Inverting and clearing act on the whole library, not on the rows the filter shows.
TEST_F(GridEditTest, SelectionCommandsCoverEverySong) {
    (void)ToggleMark(lib(), "00102", SelectMark);
    // Inverting while the grid shows only some songs still inverts all of them.
    GridFilter filter;
    filter.searchText = "Sam";
    ApplyFilter(grid, lib().allSong(), filter);
    (void)InvertSelection(lib());
    // Only 00102 was selected, so inverting selects the other four, including songs that the Sam
    // filter hides.
    EXPECT_EQ(t.File("autolist.txt"), test::ListFileOf({"00101", "00103", "00104", "00105"}));
    EXPECT_EQ(lib().lists().autolist,
              (std::vector<std::string>{"00101", "00103", "00104", "00105"}));
    for (std::size_t row = 0; row < 5; ++row)
        EXPECT_EQ(FileRecord(row)[SelectMark], row == 1 ? "" : "*");

    (void)ClearSelection(lib());
    // An empty selection removes autolist.txt instead of leaving an empty file.
    EXPECT_EQ(t.File("autolist.txt"), ListLibrary::kMissing);
    EXPECT_TRUE(lib().lists().autolist.empty());
    for (std::size_t row = 0; row < 5; ++row) EXPECT_EQ(FileRecord(row)[SelectMark], "");

    // Inverting with every song selected leaves none and no autolist.txt.
    (void)InvertSelection(lib());
    (void)InvertSelection(lib());
    EXPECT_EQ(t.File("autolist.txt"), ListLibrary::kMissing);
}

}  // namespace
}  // namespace songdisk
