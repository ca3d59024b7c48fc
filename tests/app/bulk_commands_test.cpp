// The bulk commands of the tools menu on a small library: the catalogue bytes they leave, the
// list files and media file names that follow, and what they tell the operator.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/core/library.h"
#include "app/core/maintenance_commands.h"
#include "app/core/startup.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "store/media_journal.h"
#include "test_support.h"
#include "text/codec.h"
#include "text/kana_tables.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompts::Kind;
using test::Pad;

// Converts UTF-8 test text into the Big5 bytes that catalogue lines hold.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// A plain catalogue line written field by field (Big5 texts).
struct L {
    // Five digits such as "00101". It has no default, so every L is built with its number.
    std::string number;
    std::string name = "song";
    std::string singer = "singer";
    char singerClass = '1';
    char songClass = '1';
    // A blank means no mark, no stored volume, no channel or no priority. '*' sets the new mark.
    char newMark = ' ';
    char volume = ' ';
    char channel = ' ';
    char priority = ' ';
    std::string pingYing = "";
    std::string strokes = "0";

    // Builds the fixed-width line: number 5, ':', name 60, ';', phonetic 10, ";1 ;", singer 16,
    // then one-character fields each followed by ';'. Pad fills each text to its width.
    std::string Text() const {
        return Pad(number, 5) + ":" + Pad(name, 60) + ";" + Pad(pingYing, 10) + ";1 ;" +
               Pad(singer, 16) + ";" + priority + ";" + singerClass + ";" + songClass + ";" +
               Pad(strokes, 2) + ";" + newMark + "; ; ; ; ; ;" + volume + ";" + channel + "; ;";
    }
};

// dir, lib, prompts, clock, sound and Restart come from test::CoreLibrary. The helpers below write
// a catalogue, open it, and read back what the commands left.
class BulkCommandsTest : public ::testing::Test, protected test::CoreLibrary {
protected:
    // The library holds these songs; their media files are named as given.
    void Open(const std::vector<L>& songs, const std::vector<std::string>& media = {}) {
        // 000 holds the list files that opening and the commands write.
        fs::create_directories(dir.path() / "000");
        std::vector<std::string> lines;
        for (const L& s : songs) lines.push_back(s.Text());
        test::WriteBytes(dir / "song.qj2", test::PlainFile(lines));
        for (const std::string& m : media) {
            // A media file goes into the folder named by its first three digits, so "00101.mpg"
            // lands in "001".
            fs::create_directories(dir.path() / m.substr(0, 3));
            test::WriteBytes(dir.path() / m.substr(0, 3) / m, "media");
        }
        ASSERT_TRUE(OpenLibrary(lib));
        // Clears the prompts raised while opening, so each test sees only those of the command
        // under test.
        prompts.entries.clear();
    }
    std::string Catalogue() { return test::ReadBytes(dir / "song.qj2"); }
    // Commands write the catalogue in the scrambled form, while Open seeds it plain, so expected
    // bytes are built with ScrambledFile.
    std::string Expected(const std::vector<L>& songs) {
        std::vector<std::string> lines;
        for (const L& s : songs) lines.push_back(s.Text());
        return test::ScrambledFile(lines);
    }
    std::string List(const char* name) { return test::ReadBytes(dir.path() / "000" / name); }
};

TEST_F(BulkCommandsTest, ResetVolumeStoresTheDefaultAndRenamesAfterTheColumn) {
    // Each case maps a default volume to a stored character and a file name. 12 is stored as 'C'
    // and 15 as 'F'; -1 and 0 leave it blank. The name is the number plus volume and channel, a
    // blank volume showing as 9 and a blank channel as 0. When both are blank there is no suffix
    // at all: "00101A0.mpg" becomes "00101.mpg".
    const struct {
        int defaultVolume;
        char channel;
        const char* before;
        char stored;
        const char* after;
    } cases[] = {
        {12, ' ', "00101.mpg", 'C', "00101C0.mpg"},
        {-1, '1', "00101A1.mpg", ' ', "0010191.mpg"},  // the blank volume shows as 9
        {-1, ' ', "00101A0.mpg", ' ', "00101.mpg"},
        {0, '0', "00101F0.vob", ' ', "0010190.vob"},
        {15, '1', "00101.mpg", 'F', "00101F1.mpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // Each case gets its own directory, library and prompts, so the expected prompt sequence
        // starts empty.
        test::TempDir d;
        ScriptedPrompts p;
        Library l{d.path(), {clock, p, &sound}};
        fs::create_directories(d.path() / "000");
        fs::create_directories(d.path() / "001");
        L song{"00101"};
        // The catalogue starts at volume 'A' whatever the file name says, so the rename follows
        // the new column, not the old name.
        song.volume = 'A';
        song.channel = c.channel;
        test::WriteBytes(d / "song.qj2", test::PlainFile({song.Text()}));
        test::WriteBytes(d.path() / "001" / c.before, "media");
        ASSERT_TRUE(OpenLibrary(l));
        p.entries.clear();
        l.settings().defaultSongVolumn = c.defaultVolume;
        p.Answer(true);
        EXPECT_EQ(ResetAllVolumes(l).status, Status::Done);
        song.volume = c.stored;
        EXPECT_EQ(test::ReadBytes(d / "song.qj2"), Expected({song}));
        EXPECT_EQ(test::DirContents(d.path() / "001"),
                  (std::map<std::string, std::string>{{c.after, "media"}}));
        // A finished reset leaves no media journal behind.
        EXPECT_FALSE(fs::exists(d / kMediaJournalName));
        EXPECT_EQ(p.entries, (std::vector<ScriptedPrompts::Entry>{
                                 {Kind::Question, T(Txt::ResetVolumesQuestion)},
                                 {Kind::Wait, T(Txt::ResettingVolumes)},
                                 {Kind::WaitClosed, ""},
                                 {Kind::Info, T(Txt::VolumesReset)}}));
    }
}

TEST_F(BulkCommandsTest, ResetVolumeAnsweredNoChangesNothing) {
    Open({L{"00101"}}, {"00101.mpg"});
    lib.settings().defaultSongVolumn = 12;
    const std::string before = Catalogue();
    prompts.Answer(false);
    // Answering no refuses the command, and neither the catalogue nor the file name changes.
    EXPECT_EQ(ResetAllVolumes(lib).status, Status::Refused);
    EXPECT_EQ(Catalogue(), before);
    EXPECT_TRUE(fs::exists(dir.path() / "001" / "00101.mpg"));
}

TEST_F(BulkCommandsTest, RenamesLeftByAStoppedResetAreFinishedAtTheNextStart) {
    // The catalogue holds the new volumes; the program stopped before renaming the files.
    L a{"00101"}, b{"00102"};
    a.volume = b.volume = 'C';
    b.channel = '1';
    Open({a, b}, {"00101.mpg", "0010291.mpg"});
    // A journal holding "rename *" tells the next start to rename every media file after the
    // catalogue. 00101 with a blank channel becomes C0, and 0010291 (blank volume shown as 9,
    // channel 1) becomes C1.
    test::WriteBytes(dir / kMediaJournalName, "rename *\r\n");
    ScriptedPrompts p;
    // A second Library on the same directory, as if the program had started again.
    const std::unique_ptr<Library> reopened = Restart(p);
    ASSERT_TRUE(OpenLibrary(*reopened));
    EXPECT_EQ(
        test::DirContents(dir.path() / "001"),
        (std::map<std::string, std::string>{{"00101C0.mpg", "media"}, {"00102C1.mpg", "media"}}));
    // The journal is deleted once the renames are done.
    EXPECT_FALSE(fs::exists(dir / kMediaJournalName));
}

TEST_F(BulkCommandsTest, DuetsByTwoSingersUnlessForeignJapaneseOrAsciiOnly) {
    auto song = [](const char* number, const char* singer, char singerClass, char songClass) {
        L l{number};
        l.singer = B(singer);
        l.singerClass = singerClass;
        l.songClass = songClass;
        return l;
    };
    // Only rows 0, 4 and 5 become duets: two singers joined by '&', a full-width blank or '+'. The
    // others are kept out by a foreign singer class (4), a Japanese song class (6), names in ASCII
    // only, a single singer, an existing class 6, or nothing after the '&'.
    const std::vector<L> before = {
        song("00101", "張三&李四", '1', '1'),
        song("00102", "張三&李四", '4', '1'),   // foreign singer
        song("00103", "張三&李四", '2', '6'),   // Japanese song
        song("00104", "Tom&Jerry", '1', '4'),   // ASCII only
        song("00105", "張三　李四", '3', '2'),  // full-width blank
        song("00106", "張三+李四", '5', '1'),
        song("00107", "張三", '1', '1'),   // one singer
        song("00108", "王五", '6', '1'),   // a duet stays one
        song("00109", "張三&", '1', '1'),  // nothing after the "&"
    };
    Open(before);
    std::vector<L> after = before;
    for (std::size_t i : {0u, 4u, 5u}) after[i].singerClass = '6';
    EXPECT_EQ(RejudgeDuets(lib).status, Status::Done);
    EXPECT_EQ(Catalogue(), Expected(after));
    // The in-memory table follows the catalogue: row 0's singer class reads 6.
    EXPECT_EQ(lib.allSong().Cell(0, SingerClass), "6");
    EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{T(Txt::DuetsRejudged)});
    // The catalogue as it was is the .bak copy.
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2.bak"), Expected(before));
}

TEST_F(BulkCommandsTest, PhoneticOfJapaneseSongsIsTheKanaCodeWhateverTheMethod) {
    KanaTables kana;
    ASSERT_EQ(BuildBuiltInKanaTables(kana), "");
    // The first two bytes of the first kanji entry, used as a one-character name. Its kana's
    // position in the kana list selects the letter expected as its phonetic code.
    const std::string kanji = kana.kanji()[0].substr(0, 2);
    const int place = kana.KanaPosition(kana.kanjiKana()[0]);
    ASSERT_GE(place, 0);
    const std::string letter(1, kana.letters()[static_cast<std::size_t>(place)]);
    const struct {
        int method;
        std::string english;  // the code of "Hello World" (國語)
        const char* listFile;
    } cases[] = {{0, "", "3M51.txt"}, {1, "HW", "M5.txt"}, {2, "HW", "3M5.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        test::TempDir d;
        ScriptedPrompts p;
        Library l{d.path(), {clock, p, &sound}};
        fs::create_directories(d.path() / "000");
        L jp{"00101"}, en{"00102"};
        // Song class 6 marks the song as Japanese, so its code comes from the kana tables
        // whichever method is set.
        jp.name = kanji + "a";
        jp.songClass = '6';
        en.name = "Hello World";
        en.songClass = '1';
        test::WriteBytes(d / "song.qj2", test::PlainFile({jp.Text(), en.Text()}));
        ASSERT_TRUE(OpenLibrary(l));
        p.entries.clear();
        l.settings().pingYing = c.method;
        EXPECT_EQ(RegeneratePhonetic(l).status, Status::Done);
        // Letters of words come upper-cased only under the pinyin methods.
        jp.pingYing = letter + (c.method == 0 ? "" : "A");
        en.pingYing = c.english;
        EXPECT_EQ(test::ReadBytes(d / "song.qj2"), Expected({jp, en}));
        // Under method 0 the list keeps four characters of each code.
        const std::size_t width = c.method == 0 ? 4 : 10;
        EXPECT_EQ(test::ReadBytes(d.path() / "000" / c.listFile),
                  Pad(jp.pingYing, width) + "\r\n" + Pad(en.pingYing, width) + "\r\n;\r\n");
        EXPECT_EQ(p.TextsOf(Kind::Wait), std::vector<std::string>{T(Txt::RegeneratingPhonetic)});
    }
}

TEST_F(BulkCommandsTest, StrokesOfEverySongName) {
    L a{"00101"}, b{"00102"};
    a.name = B("天天");
    b.name = "abc";
    b.strokes = "7";
    Open({a, b});
    EXPECT_EQ(RegenerateStrokes(lib).status, Status::Done);
    // The name 天天 gets 4 and the ASCII name gets 0, replacing the stale 7.
    a.strokes = "4";
    b.strokes = "0";
    EXPECT_EQ(Catalogue(), Expected({a, b}));
}

TEST_F(BulkCommandsTest, ClearingNewMarksRewritesTheMarkListsAndShowsEverySong) {
    L a{"00101"}, b{"00102"}, c{"00103"};
    a.newMark = c.newMark = '*';
    Open({a, b, c});
    // M51.txt holds one line per song, in catalogue order, with 1 for a song marked new.
    EXPECT_EQ(List("M51.txt"), "1\r\n0\r\n1\r\n;\r\n");
    GridFilter filter;
    filter.newOnly = true;
    filter.favourite = 2;
    prompts.Answer(true);
    EXPECT_EQ(ClearNewSongMarks(lib, filter).status, Status::Done);
    a.newMark = c.newMark = ' ';
    EXPECT_EQ(Catalogue(), Expected({a, b, c}));
    EXPECT_EQ(List("M51.txt"), "0\r\n0\r\n0\r\n;\r\n");
    // The mark list 3M3.txt is rewritten too, compared byte for byte.
    EXPECT_EQ(List("3M3.txt"), "00000  00000  00000  ;      ");
    // The filter loses its new-only setting and its favourite choice, so the grid shows every song
    // again.
    EXPECT_FALSE(filter.newOnly);
    EXPECT_EQ(filter.favourite, 0);
    EXPECT_EQ(prompts.entries,
              (std::vector<ScriptedPrompts::Entry>{{Kind::Question, T(Txt::ClearNewMarksQuestion)},
                                                   {Kind::Info, T(Txt::ClearedDone)}}));
}

TEST_F(BulkCommandsTest, ClearingPrioritiesReordersTheSingerLists) {
    L a{"00101"}, b{"00102"};
    a.singer = B("天天天");
    a.priority = '1';
    b.singer = B("一一");
    Open({a, b});
    // With its priority the first singer comes last; without, the shorter name leads.
    prompts.Answer(true);
    EXPECT_EQ(ClearSingerPriorities(lib).status, Status::Done);
    a.priority = ' ';
    EXPECT_EQ(Catalogue(), Expected({a, b}));
    // 3Singerlist.txt holds records of 17 bytes plus CR LF, 19 in all. The first singer starts at
    // 0 and the second at 19. The second record's group digit and ';' sit at 19 + 15 = 34, and the
    // closing ";\r\n" starts at 38.
    const std::string lines3 = List("3Singerlist.txt");
    EXPECT_EQ(lines3.substr(0, 8), Pad(B("一一"), 8));
    // 天 has 4 strokes: stroke group 1, no longer the priority group 5.
    // Records of 17 bytes and CR LF.
    EXPECT_EQ(lines3.substr(19, 8), Pad(B("天天天"), 8));
    EXPECT_EQ(lines3.substr(19 + 15, 2), "1;");
    EXPECT_EQ(lines3.substr(38), ";\r\n");
}

TEST_F(BulkCommandsTest, AColumnThatCannotBeWrittenIsReportedAndChangesNothing) {
    L a{"00101"};
    a.name = B("天天");
    a.strokes = "9";
    Open({a});
    const std::string before = Catalogue();
    {
        // While this object is in scope, a write fails with ENOSPC. Hit reports whether the fault
        // was reached.
        FileFault fault(1, ENOSPC);
        const Outcome r = RegenerateStrokes(lib);
        EXPECT_EQ(r.status, Status::Failed);
        EXPECT_TRUE(fault.Hit());
    }
    // After the failure, both the catalogue file and the in-memory strokes cell keep their old
    // value 9.
    EXPECT_EQ(Catalogue(), before);
    EXPECT_EQ(lib.allSong().Cell(0, Strokes), "9");
    const auto errors = prompts.TextsOf(Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Exactly one error, starting with the cannot-write text, and no info message, since the
    // command did not finish.
    EXPECT_EQ(errors[0].rfind(T(Txt::CannotWriteFile), 0), 0u) << Utf8FromBig5(errors[0]);
    EXPECT_TRUE(prompts.TextsOf(Kind::Info).empty());
}

TEST_F(BulkCommandsTest, EmptyCatalogueWritesNothingAndStillReports) {
    Open({});
    // With no songs there is nothing to write, yet the command still counts as done and shows its
    // info message.
    EXPECT_EQ(RegenerateStrokes(lib).status, Status::Done);
    EXPECT_EQ(Catalogue(), "");
    EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{T(Txt::StrokesRegenerated)});
}

TEST_F(BulkCommandsTest, ClearingTheRankingDeletesSongTopQuietly) {
    Open({L{"00101"}});
    // With no ranking file there is nothing to delete (Unchanged). Once the file exists it is
    // deleted (Done). Neither case raises a prompt.
    EXPECT_EQ(ClearRequestRanking(lib).status, Status::Unchanged);
    test::WriteBytes(dir.path() / "000" / "SongTop.zrx", "ranking");
    EXPECT_EQ(ClearRequestRanking(lib).status, Status::Done);
    EXPECT_FALSE(fs::exists(dir.path() / "000" / "SongTop.zrx"));
    EXPECT_TRUE(prompts.entries.empty());
}

}  // namespace
}  // namespace songdisk
