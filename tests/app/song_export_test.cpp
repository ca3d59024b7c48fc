// Exporting songs: the range dialog's rules, the rows a range covers, the descriptive names,
// a name that would leave the folder, and the catalogue of the exported new songs.
#include "exchange/song_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/export_commands.h"
#include "app/core/library.h"
#include "app/core/startup.h"
#include "catalogue/song_table.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "test_support.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompts::Kind;
using test::Pad;

// Converts UTF-8 test text to the Big5 bytes that catalogue names are stored in.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// Typing into a range field appends digits up to five. A non-digit, or a sixth digit, is refused
// with nullopt. Backspace drops the last digit and leaves an empty field empty.
TEST(RangeDialogTest, FieldsTakeUpToFiveDigits) {
    EXPECT_EQ(TypeIntoRangeField("12", '3'), "123");
    EXPECT_EQ(TypeIntoRangeField("12", 'a'), std::nullopt);
    EXPECT_EQ(TypeIntoRangeField("12345", '6'), std::nullopt);
    EXPECT_EQ(TypeIntoRangeField("12", '\b'), "1");
    EXPECT_EQ(TypeIntoRangeField("", '\b'), "");
}

// The start is checked before the end, so two empty fields report only the missing start. The
// comparison is numeric, so "00101" against "101" is accepted.
TEST(RangeDialogTest, Checks) {
    const struct {
        const char* start;
        const char* end;
        std::optional<Txt> error;
    } cases[] = {
        {"", "5", Txt::RangeStartMissing}, {"5", "", Txt::RangeEndMissing},
        {"", "", Txt::RangeStartMissing},  {"250", "101", Txt::RangeEndBeforeStart},
        {"101", "250", std::nullopt},      {"00101", "101", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto error = CheckIndexRange(c.start, c.end);
        EXPECT_EQ(error, c.error ? std::optional<std::string>(T(*c.error)) : std::nullopt)
            << c.start << "-" << c.end;
    }
}

// Rows 0–79 hold 00101–00180 and rows 80–94 hold 00201–00215. A bound with no exact song moves to
// the nearest song inside the range. For 150–205 that gives row 49 (00150) to row 84 (00205).
TEST(RangeRowsTest, ExactNumberElseTheNearestSongInside) {
    // 00101-00180 and 00201-00215.
    SongTable songs;
    // Numbers are zero-padded to five digits, as in the catalogue.
    auto add = [&](int n) {
        SongRow row;
        char number[8];
        std::snprintf(number, sizeof number, "%05d", n);
        row[SongNumber] = number;
        songs.Append(row);
    };
    for (int n = 101; n <= 180; ++n) add(n);
    for (int n = 201; n <= 215; ++n) add(n);
    const struct {
        const char* start;
        const char* end;
        std::optional<std::pair<std::size_t, std::size_t>> rows;
    } cases[] = {
        {"101", "250", std::pair<std::size_t, std::size_t>{0, 94}},  // 00101 .. 00215
        {"00105", "00110", std::pair<std::size_t, std::size_t>{4, 9}},
        {"150", "205", std::pair<std::size_t, std::size_t>{49, 84}},
        {"1", "101", std::pair<std::size_t, std::size_t>{0, 0}},
        {"216", "300", std::nullopt},  // above the last song
        {"1", "100", std::nullopt},    // below the first
        {"181", "200", std::nullopt},  // between two songs
    };
    for (const auto& c : cases) {
        const auto r = FindRangeRows(songs, c.start, c.end);
        ASSERT_EQ(r.has_value(), c.rows.has_value()) << c.start << "-" << c.end;
        if (r) {
            EXPECT_EQ(std::make_pair(r->first, r->last), *c.rows) << c.start << "-" << c.end;
        }
    }
    // An empty table yields no rows for any range.
    EXPECT_EQ(FindRangeRows(SongTable(), "1", "99999"), std::nullopt);
}

// A plain catalogue line: number, name, singer, classes, new mark, volume.
std::string Line(const std::string& number, const std::string& name, const std::string& singer,
                 char singerClass, char songClass, char newMark = ' ', char volume = ' ') {
    // The same fixed-width layout as the catalogue, plus the new-song mark and the volume
    // character, which sit in later fields.
    return Pad(number, 5) + ":" + Pad(name, 60) + ";" + Pad("", 10) + ";1 ;" + Pad(singer, 16) +
           "; ;" + singerClass + ";" + songClass + ";0 ;" + newMark + "; ; ; ; ; ;" + volume +
           "; ; ;";
}

class ExportTest : public ::testing::Test, protected test::CoreLibrary {
protected:
    // Each media file goes into the directory named by its first three characters. Its content is
    // "media " plus its name, so a copy can be traced back to its source.
    void Open(const std::vector<std::string>& lines, const std::vector<std::string>& media) {
        fs::create_directories(dir.path() / "000");
        test::WriteBytes(dir / "song.qj2", test::PlainFile(lines));
        for (const std::string& m : media) {
            fs::create_directories(dir.path() / m.substr(0, 3));
            test::WriteBytes(dir.path() / m.substr(0, 3) / m, "media " + m);
        }
        ASSERT_TRUE(OpenLibrary(lib));
        prompts.entries.clear();
    }

    test::TempDir out;
};

TEST_F(ExportTest, NewSongsKeepTheirNumbersAndAreScrambledByTheirLineInTheNewFile) {
    const std::string a = Line("00101", B("春風"), B("張三"), '1', '1', '*');
    const std::string b = Line("00102", B("秋月"), B("李四"), '2', '1');
    const std::string c = Line("00307", "Hello", B("王五"), '1', '4', '*', 'A');
    Open({a, b, c}, {"00101.mpg", "00102.mpg", "00307A0.vob"});
    const fs::path file = out / "new.txt";
    // The export copies media into numbered directories beside the catalogue file, creating only
    // 001 and 003.
    EXPECT_EQ(ExportNewSongs(lib, file).status, Status::Done);
    // 00307 is line 1 of the new file, and is scrambled as line 1.
    EXPECT_EQ(test::ReadBytes(file), test::ScrambledFile({a, c}));
    EXPECT_EQ(test::DirContents(out.path()),
              (std::map<std::string, std::string>{
                  {"001", "<dir>"}, {"003", "<dir>"}, {"new.txt", test::ScrambledFile({a, c})}}));
    EXPECT_EQ(test::DirContents(out.path() / "003"),
              (std::map<std::string, std::string>{{"00307A0.vob", "media 00307A0.vob"}}));
    EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{T(Txt::NewSongsExported)});
}

TEST_F(ExportTest, NoNewSongWritesAnEmptyCatalogue) {
    Open({Line("00101", "x", "y", '1', '1')}, {"00101.mpg"});
    // With no marked song the catalogue file is still written, but empty.
    EXPECT_EQ(ExportNewSongs(lib, out / "new.txt").status, Status::Done);
    EXPECT_EQ(test::ReadBytes(out / "new.txt"), "");
}

// 00101 has no media file. It is reported by the pattern searched, left out of the new catalogue,
// and the result is Partial.
TEST_F(ExportTest, AMissingMediaFileIsReportedAndTheRestExported) {
    const std::string a = Line("00101", "x", "y", '1', '1', '*');
    const std::string b = Line("00102", "z", "y", '1', '1', '*');
    Open({a, b}, {"00102.mpg"});
    EXPECT_EQ(ExportNewSongs(lib, out / "new.txt").status, Status::Partial);
    EXPECT_EQ(prompts.TextsOf(Kind::Error),
              std::vector<std::string>{T(Txt::NotFoundPrefix) +
                                       (dir.path() / "001" / "00101.*").string()});
    // Its line is scrambled as line 0 of the new file.
    EXPECT_EQ(test::ReadBytes(out / "new.txt"), test::ScrambledFile({b}));
}

// Descriptive names are name_singer_singer class_language plus the media extension. Class '6' with
// song class '4' becomes 雙人對唱 and 英語. The volume in 00105A0 does not appear in the name.
TEST_F(ExportTest, RangeUnderDescriptiveNames) {
    Open({Line("00105", B("春風"), B("張三"), '1', '1'),
          Line("00106", "Song", "Tom  Ann", '6', '4')},
         {"00105A0.mpg", "00106.dat"});
    prompts.folders.push_back(out.path() / "songs");
    EXPECT_EQ(ExportSongRange(lib, "101", "250").status, Status::Done);
    EXPECT_EQ(test::DirContents(out.path() / "songs"),
              (std::map<std::string, std::string>{
                  {"春風_張三_男歌手_國語.mpg", "media 00105A0.mpg"},
                  {"Song_Tom  Ann_雙人對唱_英語.dat", "media 00106.dat"}}));
    // The folder is asked for first, then the info message follows.
    EXPECT_EQ(prompts.entries,
              (std::vector<ScriptedPrompts::Entry>{{Kind::Folder, T(Txt::ChooseDirectory)},
                                                   {Kind::Info, T(Txt::RangeExported)}}));
}

TEST_F(ExportTest, ANameThatWouldLeaveTheFolderFailsThatSongOnly) {
    // A separator, a control character (a tab, which would also break the lines of messages),
    // a Windows separator. A name that only begins with ".." stays inside and is copied.
    const char* names[] = {"../../escape", "a\tb", "..", "x\\y"};
    // The songs are numbered 00101–00104 in the order of names, and 00105 "fine" is added last as
    // a control.
    std::vector<std::string> lines, media;
    int n = 101;
    for (const char* name : names) {
        const std::string number = "00" + std::to_string(n++);
        lines.push_back(Line(number, name, "s", '1', '1'));
        media.push_back(number + ".mpg");
    }
    lines.push_back(Line("00105", "fine", "s", '1', '1'));
    media.push_back("00105.mpg");
    Open(lines, media);
    // a/b does not exist yet. The export creates it, and nothing may appear outside it.
    const fs::path folder = out.path() / "a" / "b";
    prompts.folders.push_back(folder);
    EXPECT_EQ(ExportSongRange(lib, "101", "105").status, Status::Partial);
    // ".." alone becomes ".._s_男歌手_國語.mpg", a single name that stays inside the folder, so 00103
    // is copied.
    EXPECT_EQ(test::DirContents(folder),
              (std::map<std::string, std::string>{{".._s_男歌手_國語.mpg", "media 00103.mpg"},
                                                  {"fine_s_男歌手_國語.mpg", "media 00105.mpg"}}));
    EXPECT_EQ(test::DirContents(out.path()), (std::map<std::string, std::string>{{"a", "<dir>"}}));
    EXPECT_EQ(test::DirContents(out.path() / "a"),
              (std::map<std::string, std::string>{{"b", "<dir>"}}));
    const auto errors = prompts.TextsOf(Kind::Error);
    // Each of the three refused names gives two errors: the path it could not create, then the
    // unsafe-name reason.
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0],
              T(Txt::CannotCreatePrefix) + folder.string() + B("/../../escape_s_男歌手_國語.mpg"));
    EXPECT_EQ(errors[1], T(Txt::ExportUnsafeName));
}

// FileFault(n, error) makes the n-th file change fail with that errno. Failing the first copy
// gives Failed. Failing the second gives Partial, because one song was already copied.
TEST_F(ExportTest, ACopyThatFailsNamesItsCauseAndStopsWithoutDone) {
    Open({Line("00101", "a", "s", '1', '1', '*'), Line("00102", "b", "s", '1', '1', '*')},
         {"00101.mpg", "00102.mpg"});
    const fs::path folder = out.path() / "songs";
    fs::create_directories(folder);
    // Pre-creating 001 makes the range export and the new-song export count their changes alike,
    // so the same failingChange hits the same copy.
    fs::create_directories(out.path() / "001");  // the export of new songs makes no directory
    const struct {
        int failingChange;  // the copy of the first song is the first change
        int error;
        Status status;
        std::string cause;
    } cases[] = {
        {1, EROFS, Status::Failed, T(Txt::ExportReadOnly)},
        {2, ENOSPC, Status::Partial, T(Txt::ExportDiskFull)},
        {1, EIO, Status::Failed, T(Txt::FileCopyFailed) + " (Input/output error)"},
    };
    for (const auto& c : cases) {
        prompts.entries.clear();
        prompts.folders.push_back(folder);
        FileFault fault(c.failingChange, c.error);
        EXPECT_EQ(ExportSongRange(lib, "101", "102").status, c.status) << c.error;
        const auto errors = prompts.TextsOf(Kind::Error);
        // The first error names the file and the second its cause. No done message follows a
        // failure.
        ASSERT_EQ(errors.size(), 2u) << c.error;
        EXPECT_EQ(errors[1], c.cause);
        EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{}) << c.error;
        // The export of new songs stops the same way; the catalogue of what was copied is kept.
        prompts.entries.clear();
        // A new fault covers the second command, so its changes are counted from that command's
        // own first change.
        FileFault again(c.failingChange, c.error);
        EXPECT_EQ(ExportNewSongs(lib, out / "new.txt").status, c.status) << c.error;
        EXPECT_EQ(prompts.TextsOf(Kind::Error).at(1), c.cause);
        EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{}) << c.error;
    }
}

TEST_F(ExportTest, RangeWithoutSongsOrRefusedByTheDialog) {
    Open({Line("00101", "x", "y", '1', '1')}, {"00101.mpg"});
    // A range with no song is refused with a warning before any folder is asked for. An empty
    // start is refused by the dialog check.
    EXPECT_EQ(ExportSongRange(lib, "200", "300").status, Status::Refused);
    EXPECT_EQ(ExportSongRange(lib, "", "300").status, Status::Refused);
    EXPECT_EQ(prompts.entries,
              (std::vector<ScriptedPrompts::Entry>{{Kind::Warning, T(Txt::NothingInRange)},
                                                   {Kind::Error, T(Txt::RangeStartMissing)}}));
    // No folder chosen: nothing is said.
    prompts.entries.clear();
    // No folder is queued in the picker, so the export ends as Unchanged and says nothing.
    EXPECT_EQ(ExportSongRange(lib, "1", "300").status, Status::Unchanged);
    EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{});
}

}  // namespace
}  // namespace songdisk
