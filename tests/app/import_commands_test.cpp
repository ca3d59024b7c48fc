// The imports on a library: another library's catalogue in either layout, the 統一/JETKTV and
// "其他" lists, songlist.txt into song1.txt and JETKTV.txt made from a folder.
#include "app/core/import_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/library.h"
#include "app/core/startup.h"
#include "catalogue/song_table.h"
#include "exchange/song_lists.h"
#include "intake/file_name_format.h"
#include "platform/clock.h"
#include "test_support.h"
#include "text/codec.h"
#include "text/counts.h"
#include "text/phonetic.h"
#include "text/texts.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompts::Kind;
using test::Pad;

// Turns a UTF-8 literal into the Big5 bytes that the catalogue and the prompt texts hold, so
// expectations compare byte for byte.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// A plain catalogue line with the fields the imports read.
std::string Line(const std::string& number, const std::string& name, const std::string& singer,
                 char songClass = '1', const std::string& words = "1 ",
                 const std::string& strokes = "0 ", char select = ' ') {
    // Fields have fixed widths: a 5-character number, a colon at index 5, a 60-character name,
    // then semicolon-separated fields. With two-character words and strokes, the semicolons fall
    // at 1-based columns 67, 78, 81, 98, 100, 102, 104 and every second column from 107 to 125. A
    // longer words or strokes value fails the size check below.
    std::string line = Pad(number, 5) + ":" + Pad(name, 60) + ";" + Pad("PY", 10) + ";" + words +
                       ";" + Pad(singer, 16) + "; ;1;" + songClass + ";" + strokes +
                       "; ; ;*; ; ;*; ;1;" + select + ";";
    EXPECT_EQ(line.size(), 125u);
    return line;
}

class ImportTest : public ::testing::Test, protected test::CoreLibrary {
protected:
    void Open(const std::vector<std::string>& lines = {}) {
        fs::create_directories(dir.path() / "000");
        test::WriteBytes(dir / "song.qj2", test::PlainFile(lines));
        // The first five characters of each line, its number, name the media file placed beside it
        // in the library.
        for (const std::string& l : lines) Media(dir.path(), l.substr(0, 5) + ".mpg");
        // Opening must succeed. The prompts it raised are cleared, so each test checks only the
        // messages of its own import.
        ASSERT_TRUE(OpenLibrary(lib));
        prompts.entries.clear();
    }
    // A media file in the numbered directory of its number under root.
    static void Media(const fs::path& root, const std::string& name) {
        // The first three characters of the name pick the numbered directory, so 00305A1.vob lands
        // in 003.
        fs::create_directories(root / name.substr(0, 3));
        test::WriteBytes(root / name.substr(0, 3) / name, "media " + name);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (std::size_t r = 0; r < lib.allSong().size(); ++r)
            names.emplace_back(lib.allSong().Cell(r, SongName));
        return names;
    }

    test::TempDir src;
};

TEST_F(ImportTest, PlainSongQj2TakenInTheSongQjLayoutWithAllEighteenFields) {
    Open({Line("00101", "old", "x")});
    test::WriteBytes(src / "song.qj2",
                     test::PlainFile({Line("00305", B("春風"), B("張三"), '9', "2 ", "18", '*')}));
    Media(src.path(), "00305A1.vob");
    // The library already holds 00101, so the imported song takes 00102 and its media is copied
    // into 001 under the new number. The other fields are carried over as written, including PY,
    // strokes "18" and the '*' select mark.
    EXPECT_EQ(ImportCatalogueFile(lib, src / "song.qj2").status, Status::Done);
    ASSERT_EQ(lib.allSong().size(), 2u);
    const SongRecord r = lib.allSong().Record(1);
    EXPECT_EQ(r, (SongRecord{"00102", B("春風"), "PY", "2", B("張三"), "", "1", "9", "18", "*", "",
                             "*", "", "", "*", "", "1", "*"}));
    EXPECT_EQ(test::DirContents(dir.path() / "001"),
              (std::map<std::string, std::string>{{"00101.mpg", "media 00101.mpg"},
                                                  {"0010291.vob", "media 00305A1.vob"}}));
    EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{B("歌曲匯入完成")});
    EXPECT_EQ(prompts.TextsOf(Kind::Error), std::vector<std::string>{});
}

TEST_F(ImportTest, ScrambledSongQj2TakenInItsOwnLayoutWithoutTheSelectMark) {
    Open();
    test::WriteBytes(src / "song.qj2",
                     test::ScrambledFile({Line("00101", "a", "s", '1', "1 ", "0 ", '*'),
                                          Line("00102", "b", "s", '4', "1 ", "0 ", '*')}));
    Media(src.path(), "00101.mpg");
    Media(src.path(), "00102.mpg");
    EXPECT_EQ(ImportCatalogueFile(lib, src / "song.qj2").status, Status::Done);
    ASSERT_EQ(lib.allSong().size(), 2u);
    EXPECT_EQ(lib.allSong().Cell(1, SongName), "b");
    EXPECT_EQ(lib.allSong().Cell(1, SongClass), "4");
    // The source lines carry '*' as their select mark, but it comes out empty here, unlike in the
    // plain layout above.
    EXPECT_EQ(lib.allSong().Cell(1, SelectMark), "");
    EXPECT_EQ(lib.allSong().Cell(1, NewMark), "*");
    EXPECT_EQ(prompts.TextsOf(Kind::Error), std::vector<std::string>{});
}

TEST_F(ImportTest, AFileFailingItsCheckChangesNothing) {
    Open({Line("00101", "old", "x")});
    std::string bad = Line("00103", "c", "s");
    bad[5] = 'X';
    test::WriteBytes(src / "list.txt",
                     test::PlainFile({Line("00101", "a", "s"), Line("00102", "b", "s"), bad}));
    Media(src.path(), "00101.mpg");
    const std::string before = test::ReadBytes(dir / "song.qj2");
    // The whole file is checked before any song is taken, so the two good lines are not imported
    // either.
    EXPECT_EQ(ImportQj2File(lib, src / "list.txt", false).status, Status::Refused);
    EXPECT_EQ(prompts.entries, (std::vector<ScriptedPrompts::Entry>{
                                   {Kind::Error, B("檔案格式有誤:第3行第6字元不是冒號(:)")}}));
    prompts.entries.clear();
    // The catalogue import runs the same check, then adds a second error because the file matches
    // neither catalogue layout.
    EXPECT_EQ(ImportCatalogueFile(lib, src / "list.txt").status, Status::Refused);
    EXPECT_EQ(prompts.entries, (std::vector<ScriptedPrompts::Entry>{
                                   {Kind::Error, B("檔案格式有誤:第3行第6字元不是冒號(:)")},
                                   {Kind::Error, B("檔案並非song.qj或song.qj2格式")}}));
    // Neither refusal touched the catalogue, on disk or in memory.
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), before);
    EXPECT_EQ(lib.allSong().size(), 1u);
    // A file that cannot be read is said so.
    prompts.entries.clear();
    EXPECT_EQ(ImportCatalogueFile(lib, src / "none.txt").status, Status::Refused);
    EXPECT_EQ(prompts.TextsOf(Kind::Error),
              std::vector<std::string>{T(Txt::CannotReadFile) + (src / "none.txt").string()});
}

TEST_F(ImportTest, AMissingMediaFileIsReportedAndTheNextLineImported) {
    Open();
    test::WriteBytes(src / "song.qj2",
                     test::PlainFile({Line("00101", "a", "s"), "", Line("00202", "b", "s")}));
    Media(src.path(), "00202.dat");
    // The first line's media is absent from src/001 and the empty line is passed over. Only 00202,
    // found by its .dat file in 002, is imported, and one success among failures gives Partial.
    EXPECT_EQ(ImportQj2File(lib, src / "song.qj2", false).status, Status::Partial);
    EXPECT_EQ(Names(), std::vector<std::string>{"b"});
    EXPECT_EQ(prompts.entries,
              (std::vector<ScriptedPrompts::Entry>{
                  {Kind::Error, B("找不到") + (src.path() / "001" / "00101").string() + ".*"},
                  {Kind::Info, B("歌曲匯入完成")}}));
    // Nothing found at all: nothing imported, the import failed.
    prompts.entries.clear();
    test::WriteBytes(src / "two.txt", test::PlainFile({Line("00105", "c", "s")}));
    // Nothing was written for 00105 under src/001, so the only line fails.
    EXPECT_EQ(ImportQj2File(lib, src / "two.txt", false).status, Status::Failed);
}

TEST_F(ImportTest, APlainFileBeginningWithAnEmptyLineIsNotUnscrambled) {
    Open();
    // A leading empty line does not make the file be taken as scrambled; the song still comes
    // through by its plain name.
    test::WriteBytes(src / "song.qj2", test::PlainFile({"", Line("00101", "a", "s")}));
    Media(src.path(), "00101.mpg");
    EXPECT_EQ(ImportQj2File(lib, src / "song.qj2", false).status, Status::Done);
    EXPECT_EQ(Names(), std::vector<std::string>{"a"});
}

TEST_F(ImportTest, SongsAlreadyPresent) {
    const struct {
        bool sameNameIsSameSong;
        std::vector<std::string> names;
    } cases[] = {
        {false, {"a", "b", "a"}},  // only the name is shared: a song of its own
        {true, {"a", "b"}},
    };
    for (const auto& c : cases) {
        test::TempDir lib2dir;
        ScriptedPrompts p2;
        // Each case builds its own library and prompts from the shared clock and sound, so the
        // first case's imports cannot leak into the second.
        Library lib2{lib2dir.path(), {clock, p2, &sound}};
        fs::create_directories(lib2dir.path() / "000");
        test::WriteBytes(lib2dir / "song.qj2",
                         test::PlainFile({Line("00101", "a", B("張三")), Line("00102", "b", "y")}));
        ASSERT_TRUE(OpenLibrary(lib2));
        // Set after opening, so this value holds for the import below.
        lib2.settings().isSameSongNameBeSameSong = c.sameNameIsSameSong;
        // The library holds a by 張三 and b by y. In both cases "A" by 張三 and "b" by 甲 and y are
        // left out as songs already present. Only a by 李四 can be added, and only when the name
        // alone does not decide.
        test::WriteBytes(src / "song.qj2", test::PlainFile({Line("00101", "a", B("李四")),
                                                            Line("00102", "b", B("甲") + "  y"),
                                                            Line("00103", "A", B("張三"))}));
        for (const char* m : {"00101.mpg", "00102.mpg", "00103.mpg"}) Media(src.path(), m);
        EXPECT_EQ(ImportQj2File(lib2, src / "song.qj2", false).status, Status::Done);
        std::vector<std::string> names;
        for (std::size_t r = 0; r < lib2.allSong().size(); ++r)
            names.emplace_back(lib2.allSong().Cell(r, SongName));
        EXPECT_EQ(names, c.names) << c.sameNameIsSameSong;
    }
}

TEST_F(ImportTest, ByWordsOtherSongsComeAfterChildrensSongs) {
    Open();
    test::WriteBytes(src / "song.qj2",
                     test::PlainFile({Line("00101", "other", "s", '5', "1 ", "3 "),
                                      Line("00102", "kids2", "s", '9', "2 ", "1 "),
                                      Line("00103", "kids1", "s", '9', "1 ", "9 "),
                                      Line("00104", "mandarin", "s", '1', "3 ", "1 ")}));
    for (const char* m : {"00101.mpg", "00102.mpg", "00103.mpg", "00104.mpg"}) Media(src.path(), m);
    // With by-words on, the songs are taken mandarin first, then the class-9 songs by word count,
    // and the class-5 song last. Numbers follow that order, so "other", first in the file, gets
    // 00104.
    EXPECT_EQ(ImportQj2File(lib, src / "song.qj2", true).status, Status::Done);
    EXPECT_EQ(Names(), (std::vector<std::string>{"mandarin", "kids1", "kids2", "other"}));
    EXPECT_EQ(lib.allSong().Cell(3, SongNumber), "00104");
}

TEST_F(ImportTest, AStoreFailureStopsTheImportAndSaysWhyAndHowFar) {
    Open({Line("99979", "last", "x")});
    test::WriteBytes(src / "song.qj2",
                     test::PlainFile({Line("00101", "a", "s"), Line("00102", "b", "s"),
                                      Line("00103", "c", "s")}));
    for (const char* m : {"00101.mpg", "00102.mpg", "00103.mpg"}) Media(src.path(), m);
    EXPECT_EQ(ImportQj2File(lib, src / "song.qj2", false).status, Status::Partial);
    EXPECT_EQ(Names(), (std::vector<std::string>{"last", "a"}));
    EXPECT_EQ(prompts.entries,
              (std::vector<ScriptedPrompts::Entry>{
                  {Kind::Error, B("歌曲匯入在第2行中止. 原因:歌庫已無可用的歌號 已匯入1首歌曲, "
                                  "其餘未匯入.")}}));
    // The progress bar is set back to 0 when the import stops.
    EXPECT_EQ(prompts.progress.back(), 0);
}

TEST_F(ImportTest, TheOperatorStopsTheImportBetweenTwoSongs) {
    Open();
    test::WriteBytes(src / "song.qj2",
                     test::PlainFile({Line("00101", "a", "s"), Line("00102", "b", "s")}));
    Media(src.path(), "00101.mpg");
    Media(src.path(), "00102.mpg");
    prompts.cancelAfterSteps = 2;  // the bar set to 0, then the first song's step
    EXPECT_EQ(ImportQj2File(lib, src / "song.qj2", false).status, Status::Partial);
    EXPECT_EQ(Names(), std::vector<std::string>{"a"});
    EXPECT_EQ(prompts.TextsOf(Kind::Error),
              std::vector<std::string>{
                  B("歌曲匯入在第2行中止. 原因:操作者中止 已匯入1首歌曲, 其餘未匯入.")});
}

TEST_F(ImportTest, AFieldWithAControlCharacterIsNotImported) {
    Open();
    std::string tab = Line("00101", "a\tb", "s");
    test::WriteBytes(src / "song.qj2", test::PlainFile({tab, Line("00102", "c", "s")}));
    Media(src.path(), "00101.mpg");
    Media(src.path(), "00102.mpg");
    EXPECT_EQ(ImportQj2File(lib, src / "song.qj2", false).status, Status::Partial);
    EXPECT_EQ(Names(), std::vector<std::string>{"c"});
    EXPECT_EQ(prompts.TextsOf(Kind::Error),
              std::vector<std::string>{B("第1行的欄位中有控制字元, 未匯入")});
}

// A 統一 line naming the media path by drive and path.
std::string Jet(const std::string& name, const std::string& singer, const std::string& drive,
                const std::string& path, const std::string& language = "國語") {
    // Fields are comma-separated with text quoted: name in field 3, singer in 6, a fixed
    // singer-class text in 12, language in 14, drive in 22 and path in 23, 29 fields in all.
    return "1,2,\"" + name + "\",\"\",1,\"" + singer + "\",,,,,,\"" + B("男歌手") + "\",,\"" +
           B(language.c_str()) + "\",,,0,0,,,0,\"" + drive + "\",\"" + path + "\",,,0,,,";
}

TEST_F(ImportTest, JetKtvListTakesTheFileWhereTheListSays) {
    Open();
    fs::create_directories(src.path() / "songs");
    // The file of exactly that name, not one whose name begins so; a name without its
    // extension takes the one with a media extension.
    test::WriteBytes(src.path() / "songs" / "a.mpg", "media a");
    test::WriteBytes(src.path() / "songs" / "a.mpg.x", "not this one");
    test::WriteBytes(src.path() / "b.vob", "media b");
    test::WriteBytes(src.path() / "b.txt", "not this one");
    // The second line names b by its absolute path in Windows form.
    const std::string absolute = WindowsForm(src.path() / "b").text;
    test::WriteBytes(
        src / "JETKTV.txt",
        test::PlainFile({Jet(B("月亮"), B("鄧麗君 張三"), "", "songs\\a.mpg", "日語"),
                         Jet("b", "s", "", absolute), Jet("c", "s", "D:", "\\songs\\c.mpg"),
                         Jet("d", "s", "", "songs\\"),  // no file name
                         Jet("", "s", "", "x")}));
    // Relative paths resolve against the list's folder. The drive path of c and the path of d
    // without a file name are reported as not found. The line with an empty name is dropped with
    // no message, so two songs come in and the status is Partial.
    EXPECT_EQ(ImportJetKtvFile(lib, src / "JETKTV.txt").status, Status::Partial);
    ASSERT_EQ(Names(), (std::vector<std::string>{B("月亮"), "b"}));
    const SongRecord r = lib.allSong().Record(0);
    // Singers separated by one space are stored with two spaces between them.
    EXPECT_EQ(r[SingerName], B("鄧麗君  張三"));
    EXPECT_EQ(r[SingerClass], "1");
    // 日語 as the language gives song class 6. The phonetic code, word count and strokes are
    // computed from the name, not read from the list.
    EXPECT_EQ(r[SongClass], "6");
    EXPECT_EQ(r[PingYing], PhoneticCode(B("月亮"), lib.settings().pingYing, lib.phoneticTable()));
    EXPECT_EQ(r[NameWords], "2");
    EXPECT_EQ(r[Strokes], std::to_string(StrokeCount(B("月亮"))));
    EXPECT_EQ(r[NewMark], "*");
    // Media are copied in list order under the next numbers, each keeping its own extension.
    EXPECT_EQ(test::ReadBytes(dir.path() / "001" / "00101.mpg"), "media a");
    EXPECT_EQ(test::ReadBytes(dir.path() / "001" / "00102.vob"), "media b");
    EXPECT_EQ(
        prompts.TextsOf(Kind::Error),
        (std::vector<std::string>{B("找不到") + "D:\\songs\\c.mpg", B("找不到") + "songs\\"}));
}

TEST_F(ImportTest, JetKtvListRefusedByItsCheck) {
    Open();
    test::WriteBytes(src / "JETKTV.txt", test::PlainFile({"1,2,3"}));
    // A line of three fields fails the 23-field minimum, so the file is refused before anything is
    // imported.
    EXPECT_EQ(ImportJetKtvFile(lib, src / "JETKTV.txt").status, Status::Refused);
    EXPECT_EQ(prompts.TextsOf(Kind::Error),
              std::vector<std::string>{B("檔案格式有誤:第1行少於23個欄位")});
}

std::string Other(const std::string& number, const std::string& name, const std::string& singer) {
    // A 6-character number, a one-letter code and a space, a 31-character name, two spaces, a
    // 20-character singer, then a one-letter code and padding.
    return Pad(number, 6) + "F " + Pad(name, 31) + "  " + Pad(singer, 20) + " T   ";
}

TEST_F(ImportTest, OtherListFindsTheMediaByNumberInItsFolder) {
    Open();
    test::WriteBytes(src.path() / "123457.mpg", "media 6");
    test::WriteBytes(src.path() / "54321.dat", "media 5");
    test::WriteBytes(src / "list.txt",
                     test::PlainFile({Other("123457", B("小城故事"), B("甲&乙")),
                                      Other("99999", "gone", "s"), Other("54321", "five", "s")}));
    // Media are looked up in the list's own folder by number with a media extension. 123457.mpg
    // and 54321.dat are found; 99999 has no file.
    EXPECT_EQ(ImportOtherFile(lib, src / "list.txt").status, Status::Partial);
    EXPECT_EQ(Names(), (std::vector<std::string>{B("小城故事"), "five"}));
    // The & between singers becomes two spaces, and the F and T codes come out as singer class 2
    // and song class 2.
    EXPECT_EQ(lib.allSong().Cell(0, SingerName), B("甲  乙"));
    EXPECT_EQ(lib.allSong().Cell(0, SingerClass), "2");
    EXPECT_EQ(lib.allSong().Cell(0, SongClass), "2");
    // The six-digit number does not carry over; the first imported song is numbered 00101.
    EXPECT_EQ(test::ReadBytes(dir.path() / "001" / "00101.mpg"), "media 6");
    // The missing file is passed over without a word.
    EXPECT_EQ(prompts.entries,
              (std::vector<ScriptedPrompts::Entry>{{Kind::Info, B("歌曲匯入完成")}}));
}

TEST_F(ImportTest, SonglistConvertedAndWrittenWhole) {
    const std::string in =
        Pad("song", 20) + " " + Pad("x", 8) + " " + Pad("", 4) + " xa yb zz " + "00042 ABC";
    // The header line beginning with ';' yields nothing, so song1.txt must hold exactly the one
    // converted line.
    test::WriteBytes(src / "songlist.txt", test::PlainFile({";header", in}));
    const std::string expected = test::PlainFile({Song1LineOf(in)});
    // The callback supplies the output path. An empty optional means no file was chosen.
    EXPECT_EQ(ConvertSonglist(
                  prompts, src / "songlist.txt",
                  [&] { return std::optional<fs::path>(src / "song1.txt"); }, dir.path())
                  .status,
              Status::Done);
    EXPECT_EQ(test::ReadBytes(src / "song1.txt"), expected);
    // The song number from the end of the input line leads the converted line.
    EXPECT_EQ(Song1LineOf(in).substr(0, 6), "00042:");
    EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{B("轉檔完成")});
    // No file chosen: nothing written.
    EXPECT_EQ(
        ConvertSonglist(
            prompts, src / "songlist.txt", [] { return std::optional<fs::path>(); }, dir.path())
            .status,
        Status::Unchanged);
    // src holds only songlist.txt and the first run's song1.txt, so the declined run wrote
    // nothing.
    EXPECT_EQ(test::DirContents(src.path()).size(), 2u);
}

TEST_F(ImportTest, JetKtvFileFromAFolderNumbersItsLinesInWalkingOrder) {
    Open();
    lib.settings().songNameFormat = 1;
    const fs::path folder = src.path() / "songs";
    fs::create_directories(folder / "b");
    test::WriteBytes(folder / "月亮代表我的心_鄧麗君_女_國語.mpg", "m");
    test::WriteBytes(folder / "b" / "x_y_m_en.VOB", "m");
    test::WriteBytes(folder / "notes.txt", "n");
    prompts.folders.push_back(folder);
    // The folder chooser and the confirmation are scripted: this folder, then yes.
    prompts.Answer(true);
    // notes.txt is not a media file, so two lines are written. The file in subfolder b comes
    // first, and each line's leading pair of numbers counts up from 10001 and 20001.
    EXPECT_EQ(JetKtvFromFolder(lib).status, Status::Done);
    const std::string text = test::ReadBytes(dir / "JETKTV.txt");
    const auto lines = std::vector<std::string>{text.substr(0, text.find("\r\n")),
                                                text.substr(text.find("\r\n") + 2)};
    EXPECT_EQ(lines[0].substr(0, 12), "10001,20001,");
    EXPECT_NE(lines[0].find("\"x\""), std::string::npos);
    EXPECT_EQ(lines[1].substr(0, 12), "10002,20002,");
    // The file ends with a CRLF after the last line's trailing fields.
    EXPECT_EQ(text.substr(text.size() - 7), ",0,,,\r\n");
    EXPECT_EQ(prompts.entries.back(),
              (ScriptedPrompts::Entry{Kind::Info, (dir / "JETKTV.txt").string() + B(" 產生完成")}));
    // The confirmation names the chosen folder and is the second prompt entry.
    EXPECT_EQ(prompts.entries[1],
              (ScriptedPrompts::Entry{
                  Kind::Question, B("將以 ") + folder.string() + B(" 目錄產生JETKTV檔. 要繼續?")}));
}

TEST_F(ImportTest, JetKtvFileFromAFolderWithoutMediaOrDeclined) {
    Open();
    test::WriteBytes(src / "notes.txt", "n");
    prompts.folders.push_back(src.path());
    prompts.Answer(true);
    // A folder with no media file gives a warning and Refused before anything is written.
    EXPECT_EQ(JetKtvFromFolder(lib).status, Status::Refused);
    EXPECT_EQ(prompts.TextsOf(Kind::Warning), std::vector<std::string>{B("找不到影音檔")});
    EXPECT_FALSE(fs::exists(dir / "JETKTV.txt"));
    test::WriteBytes(src / "a.mpg", "m");
    prompts.folders.push_back(src.path());
    prompts.Answer(false);
    // Declining the question leaves the status Unchanged and writes no file.
    EXPECT_EQ(JetKtvFromFolder(lib).status, Status::Unchanged);
    EXPECT_FALSE(fs::exists(dir / "JETKTV.txt"));
}

}  // namespace
}  // namespace songdisk
